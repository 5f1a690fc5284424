// Running the front end: every change posts the program to the front end's
// worker; the page shows the listing first, and the rest in the next task,
// so that the listing reaches the screen first.
import FRONT_WORKER_SOURCE from "daxo-front-worker-source";
import { offsetMaps } from "./bytes.js";
import { AUTO_DRAW_LIMIT, ERRORS_SHOWN, LISTING_LIMIT, ROWS_LIMIT } from "./limits.js";
import { program } from "./program.js";
import { treeWanted } from "./tabs.js";
import { setStatus } from "./ui.js";
import { workerChannel } from "./workers.js";

function sameBytes(a, b) {
  return a.length === b.length && a.every((x, i) => x === b[i]);
}

// session.last is written here alone: the last result, with the maps between
// its bytes and the editor's text. drawsAll says whether the picture is to
// be drawn whatever its size; first(result, id) shows what a keystroke
// changes under the eyes, later() the other views, and schedulePicture()
// asks for the picture once the views are told shown.
export function makeRunner(session, { drawsAll, first, later, schedulePicture }) {
  const front = workerChannel(FRONT_WORKER_SOURCE, onRunResult);
  let laterTimer = 0;
  let viewsFor = null; // the result the errors, tokens and tree show
  // The stepper's request for the trace, until its run's views are shown:
  // {job, resolve}; a newer request before then ends it with null.
  let traceWanted = null;
  // The resolve of requestListing's promise, until a run that keeps its listing is shown.
  let listingWanted = null;

  function endTraceWait(result) {
    const w = traceWanted;
    traceWanted = null;
    if (w) w.resolve(result);
  }

  // With trace, the run also records the trace of the parse, which the
  // stepper steps through beside this very run's listing and tables.
  function requestRun(trace = false) {
    endTraceWait(null);
    const message = {
      job: "run",
      trace,
      bytes: program.bytes.slice(),
      name: program.name,
      wantTree: trace || treeWanted(),
      boxLimit: ROWS_LIMIT,
      dotLimit: drawsAll() ? Number.MAX_SAFE_INTEGER : AUTO_DRAW_LIMIT,
      maxErrors: ERRORS_SHOWN,
      listingLimit: LISTING_LIMIT,
      keepListing: listingWanted !== null,
      compare: session.compare,
    };
    return front.post(message, { requested: performance.now(), bytes: message.bytes, fromBytes: program.fromBytes });
  }

  // The program run again, its listing kept whatever its size (a run keeps
  // none past the page's bound): resolves with the result, as session.last
  // holds it, of the first run made since, which is of the program as it
  // then stands.
  function requestListing() {
    const wanted = new Promise((resolve) => (listingWanted = resolve));
    requestRun();
    return wanted;
  }

  // The program run again with its trace: resolves, once every view shows
  // that run, with {result (as session.last holds it), trace}, or with null
  // when another request came first.
  function requestTrace() {
    const job = requestRun(true);
    return new Promise((resolve) => (traceWanted = { job, resolve }));
  }

  function onRunResult(result, job, stale) {
    const traced = traceWanted !== null && traceWanted.job === job;
    // A newer request is waiting: this one is already out of date.
    if (stale || !result.ok) {
      if (traced) endTraceWait(null);
      if (!stale) setStatus("the front end failed: " + result.error, true);
      return;
    }
    const { trace, ...run } = result;
    let resolve = null;
    if (job.message.keepListing && listingWanted !== null) {
      resolve = listingWanted;
      listingWanted = null;
      // The program shown, run again for its listing alone: the views (and
      // a stepper replaying that run) stay as they are.
      const last = session.last;
      if (!traced && last !== null && sameBytes(last.bytes, job.info.bytes)) {
        last.listing = run.listing;
        last.listingKept = run.listingKept;
        resolve(last);
        return;
      }
    }
    session.last = { ...run, id: job.message.id, bytes: job.info.bytes, ...offsetMaps(job.info.bytes) };
    if (resolve) resolve(session.last);
    first(run, job.message.id);
    const shown = performance.now();
    window.dispatchEvent(
      new CustomEvent("daxo-listing", { detail: { requested: job.info.requested, shown, runMs: result.runMs, nodes: result.nodeCount } }),
    );
    clearTimeout(laterTimer);
    const shownLast = session.last;
    laterTimer = setTimeout(() => {
      if (session.last !== shownLast) return;
      later();
      viewsFor = shownLast;
      window.dispatchEvent(new CustomEvent("daxo-views", { detail: { requested: job.info.requested, shown: performance.now() } }));
      schedulePicture();
      if (traced && traceWanted !== null && traceWanted.job === job) endTraceWait({ result: shownLast, trace });
    }, 0);
  }

  return {
    request: () => requestRun(),
    requestTrace,
    requestListing,
    // Every view shows the run of the program as it stands, and none is coming.
    settled() {
      const last = session.last;
      return (
        last !== null &&
        viewsFor === last &&
        front.idle() &&
        sameBytes(program.bytes, last.bytes)
      );
    },
  };
}
