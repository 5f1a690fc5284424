// A job queue of depth one between the page and a worker: while a job runs,
// only the latest request waits, and the ones it replaced are never sent.
// Each result is handed on with the job it belongs to, and marked stale when
// a newer job was already waiting for the worker, so that the page draws
// only the newest.

// worker: anything with postMessage and settable onmessage and onerror (a
// Worker, or a fake in the tests). onResult(data, job, stale) gets each
// result; job is {message, info} as posted (message with its id). With
// restart, a result marked retire (a worker whose memory grew past what it
// should keep) ends that worker, and restart() gives the one for the next
// job: a worker's freed memory goes back only when its isolate collects it,
// which an idle worker may not do for minutes.
export function makeChannel(worker, onResult, onError, restart = null) {
  const channel = { busy: null, waiting: null, seq: 0 };
  function send(job) {
    channel.busy = job;
    worker.postMessage(job.message);
  }
  function attach(w) {
    worker = w;
    worker.onmessage = onMessage;
    worker.onerror = onWorkerError;
  }
  function onMessage(event) {
    const job = channel.busy;
    const waiting = channel.waiting;
    channel.busy = null;
    channel.waiting = null;
    if (restart && event.data && event.data.retire) {
      worker.terminate();
      attach(restart());
    }
    if (waiting) send(waiting);
    // A reply to no job we sent (it cannot happen with one job at a time) is dropped.
    if (!job || (event.data && event.data.id !== job.message.id)) return;
    onResult(event.data, job, waiting !== null);
  }
  function onWorkerError(event) {
    channel.busy = null;
    channel.waiting = null;
    if (onError) onError(event);
  }
  attach(worker);
  channel.post = (message, info) => {
    const job = { message: { ...message, id: ++channel.seq }, info };
    if (channel.busy) channel.waiting = job;
    else send(job);
    return job;
  };
  // Whether a job is running or waiting.
  channel.idle = () => channel.busy === null && channel.waiting === null;
  return channel;
}
