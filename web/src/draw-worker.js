// The playground's picture worker: lays out a DOT picture with Graphviz
// (@viz-js/viz) off the page's thread, so a slow picture never holds up a
// listing. It loads Graphviz alone; the front end has a worker of its own.
import { instance as vizInstance } from "@viz-js/viz";

// Pictures of more boxes than this are laid out with a cheaper search.
const LARGE_PICTURE = 300;

let viz = null;

function draw(msg) {
  const t0 = performance.now();
  // Large trees: one network-simplex pass for the ranks, and none for the
  // places across (nslimit 0 keeps the first placement that satisfies the
  // spacing, which leaves parents over their first child rather than centred).
  // Placement is most of dot's time on a tree: this halves it at 1,000 boxes.
  const graphAttributes = msg.boxes > LARGE_PICTURE ? { nslimit: 0, nslimit1: 1 } : {};
  const svg = viz.renderString(msg.dot, { format: "svg", engine: "dot", graphAttributes });
  return { svg, drawMs: performance.now() - t0 };
}

self.onmessage = async (event) => {
  const msg = event.data;
  try {
    if (viz === null) viz = await vizInstance();
    self.postMessage({ id: msg.id, ok: true, ...draw(msg) });
  } catch (err) {
    self.postMessage({ id: msg.id, ok: false, error: String((err && err.message) || err) });
  }
};
