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

// session.last is written here alone: the last result, with the maps between
// its bytes and the editor's text. drawsAll says whether the picture is to
// be drawn whatever its size; first(result, id) shows what a keystroke
// changes under the eyes, later() the other views, and schedulePicture()
// asks for the picture once the views are told shown.
export function makeRunner(session, { drawsAll, first, later, schedulePicture }) {
  const front = workerChannel(FRONT_WORKER_SOURCE, onRunResult);
  let laterTimer = 0;
  let viewsFor = null; // the result the errors, tokens and tree show

  function requestRun() {
    const message = {
      job: "run",
      bytes: program.bytes.slice(),
      name: program.name,
      wantTree: treeWanted(),
      boxLimit: ROWS_LIMIT,
      dotLimit: drawsAll() ? Number.MAX_SAFE_INTEGER : AUTO_DRAW_LIMIT,
      maxErrors: ERRORS_SHOWN,
      listingLimit: LISTING_LIMIT,
    };
    front.post(message, { requested: performance.now(), bytes: message.bytes, fromBytes: program.fromBytes });
  }

  function onRunResult(result, job, stale) {
    // A newer request is waiting: this one is already out of date.
    if (stale) return;
    if (!result.ok) {
      setStatus("the front end failed: " + result.error, true);
      return;
    }
    session.last = { ...result, id: job.message.id, bytes: job.info.bytes, ...offsetMaps(job.info.bytes) };
    first(result, job.message.id);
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
    }, 0);
  }

  return {
    request: requestRun,
    // Every view shows the run of the program as it stands, and none is coming.
    settled() {
      const last = session.last;
      return (
        last !== null &&
        viewsFor === last &&
        front.idle() &&
        program.bytes.length === last.bytes.length &&
        program.bytes.every((b, i) => b === last.bytes[i])
      );
    },
  };
}
