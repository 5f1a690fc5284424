// A worker started from a bundled source, behind a channel of depth one.
import { makeChannel } from "./channel.js";
import { setStatus } from "./ui.js";

function startWorker(source) {
  const url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
  return new Worker(url);
}

export function workerChannel(source, onResult) {
  return makeChannel(startWorker(source), onResult, (event) => {
    setStatus("worker failed: " + (event.message || "unknown error"), true);
  });
}
