// The tree's views: the outline and the picture, the picture made once
// typing pauses, in a worker of its own.
import DRAW_WORKER_SOURCE from "daxo-draw-worker-source";
import { ROWS_LIMIT } from "./limits.js";
import { makeOutline } from "./outline.js";
import { makePicture } from "./picture.js";
import { baseName } from "./program.js";
import { treeWanted } from "./tabs.js";
import { $, setStatus, downloadButton, download } from "./ui.js";
import { workerChannel } from "./workers.js";

// The picture is made once typing has paused this long (ms).
const PICTURE_PAUSE = 400;

// session: last, the run shown, and lastEdit, the time of the last edit.
// positions and editor as made by makePositions and makeEditor; requestRun
// runs the program again, downloadListing downloads its listing, and
// onDrawn is called once a picture is shown.
export function makeTreePane(session, { positions, editor, requestRun, downloadListing, onDrawn }) {
  const { rangeOf, tokenRange } = positions;
  const { pointAt, selectRange } = editor;
  let forceDraw = false; // whether the picture is drawn whatever its size
  let svgText = null;
  let pictureTimer = 0;
  const painter = workerChannel(DRAW_WORKER_SOURCE, onDrawResult);

  // A box's source: its node's span (for a missing part, its parent's), or
  // the node's token when the span is unknown or empty.
  function boxRange(boxes, i) {
    if (boxes.at[i] < 0 && boxes.parent[i] >= 0) i = boxes.parent[i];
    if (boxes.spanStart[i] >= 0 && boxes.spanEnd[i] > boxes.spanStart[i]) return rangeOf(boxes.spanStart[i], boxes.spanEnd[i]);
    return boxes.at[i] >= 0 ? tokenRange(boxes.at[i]) : { from: 0, to: 0 };
  }

  const outline = makeOutline($("outline"), {
    onPoint: (i) => pointAt(i >= 0 && session.last && session.last.boxes ? boxRange(session.last.boxes, i) : null),
    onSelect: (i, byKeyboard) => session.last && session.last.boxes && selectRange(boxRange(session.last.boxes, i), byKeyboard),
  });

  const picture = makePicture($("picture-pane"), $("picture"), {
    onPoint: (i) => pointAt(i >= 0 && session.last && session.last.boxes ? boxRange(session.last.boxes, i) : null),
    onSelect: (i) => session.last && session.last.boxes && selectRange(boxRange(session.last.boxes, i)),
    zoomIn: $("zoom-in"),
    zoomOut: $("zoom-out"),
    fit: $("zoom-fit"),
    reset: $("zoom-reset"),
  });

  function showTree() {
    const last = session.last;
    const note = $("outline-note");
    if (!treeWanted()) return;
    if (!last.boxes) {
      outline.clear();
      picture.clear();
      svgText = null;
      const tooMany = last.nodeCount > ROWS_LIMIT;
      note.replaceChildren(tooMany ? `${last.nodeCount} boxes: too many to list here. ` : "");
      if (tooMany) note.append(downloadButton("Download the listing", "download-tree-limit", downloadListing), " It ends with the tree.");
      $("picture-note").textContent = tooMany ? "" : "";
      return;
    }
    note.textContent = `${last.boxes.count} boxes`;
    outline.show(last.boxes);
  }

  // The picture once typing has paused: Graphviz takes a few hundred ms for a
  // large tree, and a picture per keystroke would keep the machine busy.
  function schedulePicture() {
    clearTimeout(pictureTimer);
    if (!treeWanted() || !session.last.boxes) return;
    const wait = Math.max(0, session.lastEdit + PICTURE_PAUSE - performance.now());
    pictureTimer = setTimeout(showPicture, wait);
  }

  function showPicture() {
    const last = session.last;
    const note = $("picture-note");
    if (!treeWanted() || !last || !last.boxes) return;
    if (last.dot === null) {
      svgText = null;
      picture.clear();
      note.replaceChildren(`${last.nodeCount} boxes: too many to draw as you type. `);
      note.append(
        downloadButton("Draw it", "draw-anyway", () => {
          forceDraw = true;
          requestRun();
        }),
        " The outline has every node.",
      );
      return;
    }
    note.textContent = "drawing\u2026";
    painter.post({ job: "draw", dot: last.dot, boxes: last.nodeCount }, { requested: performance.now(), result: last });
  }

  function onDrawResult(result, job, stale) {
    // Out of date: a newer picture is coming, or the tree it shows is gone.
    if (stale || !session.last || job.info.result !== session.last) return;
    if (!result.ok) {
      $("picture-note").textContent = "the picture could not be drawn: " + result.error;
      return;
    }
    svgText = result.svg;
    picture.show(result.svg);
    $("picture-note").textContent = `${job.info.result.nodeCount} boxes`;
    onDrawn();
    window.dispatchEvent(
      new CustomEvent("daxo-picture", { detail: { requested: job.info.requested, shown: performance.now(), drawMs: result.drawMs } }),
    );
  }

  $("download-svg").addEventListener("click", () => {
    if (svgText !== null) download(svgText, baseName() + ".svg", "image/svg+xml");
    else setStatus("No picture to download: draw it first.", true);
  });

  return {
    outline,
    picture,
    show: showTree,
    schedulePicture,
    // Whether the picture is drawn whatever its size (after "Draw it"), until drawAsYouType.
    drawsAll: () => forceDraw,
    drawAsYouType: () => (forceDraw = false),
  };
}
