// A worker started from a bundled source, behind a channel of depth one; a
// worker that retires (see makeChannel) is replaced by a fresh one.
import { makeChannel } from "./channel.js";
import { setStatus } from "./ui.js";

export function workerChannel(source, onResult) {
  const url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
  const onError = (event) => setStatus("worker failed: " + (event.message || "unknown error"), true);
  return makeChannel(new Worker(url), onResult, onError, () => new Worker(url));
}
