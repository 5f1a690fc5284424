// The picture of the tree: Graphviz's SVG in a pane that scrolls, with zoom
// (buttons, Ctrl and the wheel), fit to the pane, pan by dragging, and the
// boxes of the node under the cursor marked and scrolled into view.

const ZOOM_STEP = 1.25;
const ZOOM_MIN = 0.05;
const ZOOM_MAX = 8;
// A new picture is fitted to the pane, but not made smaller than this: at 1
// its 11-point texts are 11 CSS pixels high, as the page's small texts are,
// and stay readable projected; a larger tree then scrolls, the box marked
// (or the root) in the middle.
const READABLE_ZOOM = 1;

// pane: the scrolling element; holder: where the SVG goes inside it.
// onPoint(box or -1) on hover, onSelect(box) on click.
export function makePicture(pane, holder, { onPoint, onSelect, zoomIn, zoomOut, fit, reset }) {
  const p = { svg: null, width: 0, height: 0, zoom: 1, fitted: true, current: new Set(), byBox: new Map(), edgeTo: new Map() };
  // While the stepper replays the parse: the boxes by the event that made
  // them, and how many of them are drawn as made. A step changes the class
  // of the boxes made or unmade between the two events only.
  let made = null; // {madeAt, order (the boxes by madeAt), shown}

  function apply() {
    if (!p.svg) return;
    p.svg.setAttribute("width", String(p.width * p.zoom));
    p.svg.setAttribute("height", String(p.height * p.zoom));
  }

  function setZoom(z, fitted = false) {
    p.zoom = Math.max(ZOOM_MIN, Math.min(ZOOM_MAX, z));
    p.fitted = fitted;
    apply();
  }

  // The pane's size and the bar's height above the picture, kept from a
  // ResizeObserver: reading them after a new picture went in would make the
  // page lay it out at once (about 80 ms for 1,000 boxes) instead of in its frame.
  const room = { width: 0, height: 0, bar: 0 };
  new ResizeObserver(() => {
    room.width = pane.clientWidth;
    room.height = pane.clientHeight;
    room.bar = holder.offsetTop;
  }).observe(pane);

  // The zoom at which the whole picture fits the pane, at most 1.
  function fitZoom() {
    const w = room.width - 8;
    const h = room.height - room.bar - 8;
    if (!p.width || !p.height || w <= 0 || h <= 0) return 1;
    return Math.min(1, w / p.width, h / p.height);
  }

  p.show = (svgText) => {
    holder.innerHTML = svgText;
    p.svg = holder.querySelector("svg");
    p.byBox = new Map();
    p.edgeTo = new Map();
    if (!p.svg) return;
    p.svg.setAttribute("aria-hidden", "true");
    p.svg.setAttribute("focusable", "false");
    // Graphviz gives the size in points; the view box keeps the drawing's own units.
    const box = p.svg.viewBox.baseVal;
    p.width = box && box.width ? box.width : parseFloat(p.svg.getAttribute("width")) || 0;
    p.height = box && box.height ? box.height : parseFloat(p.svg.getAttribute("height")) || 0;
    for (const g of holder.querySelectorAll("g.node")) {
      const title = g.querySelector("title");
      const m = title && /^n(\d+)$/.exec(title.textContent);
      if (!m) continue;
      g.dataset.box = m[1];
      p.byBox.set(Number(m[1]), g);
    }
    // Each edge goes with the box it leads to ("n3->n7" to box 7).
    for (const g of holder.querySelectorAll("g.edge")) {
      const title = g.querySelector("title");
      const m = title && /->n(\d+)$/.exec(title.textContent);
      if (m) p.edgeTo.set(Number(m[1]), g);
    }
    // A new picture keeps the zoom the user chose; otherwise it fits the
    // pane, but is not made smaller than READABLE_ZOOM.
    if (p.fitted) setZoom(Math.max(READABLE_ZOOM, fitZoom()), true);
    else apply();
    p.markCurrent(p.current, false);
    // Larger than the pane, it opens at its root.
    const root = p.byBox.get(0);
    if (root && p.current.size === 0) requestAnimationFrame(() => root.isConnected && scrollTo(root, false));
    if (made) {
      const at = made.at;
      made.shown = 0;
      for (const g of p.byBox.values()) g.classList.add("unmade");
      for (const g of p.edgeTo.values()) g.classList.add("unmade");
      p.markMade(made.madeAt, at);
    }
  };

  p.clear = () => {
    holder.replaceChildren();
    p.svg = null;
    p.byBox = new Map();
    p.edgeTo = new Map();
  };

  function setUnmade(i, on) {
    p.byBox.get(i)?.classList.toggle("unmade", on);
    p.edgeTo.get(i)?.classList.toggle("unmade", on);
  }

  // Marks as not yet made the boxes made after event at (madeAt: by box,
  // the event that made it); null madeAt ends the marking.
  p.markMade = (madeAt, at) => {
    if (madeAt === null) {
      if (made) for (const i of p.byBox.keys()) setUnmade(i, false);
      made = null;
      return;
    }
    if (!made || made.madeAt !== madeAt) {
      const order = Int32Array.from(madeAt.keys()).sort((a, b) => madeAt[a] - madeAt[b]);
      made = { madeAt, order, shown: 0, at };
      for (const i of p.byBox.keys()) setUnmade(i, true);
    }
    // The boxes made by event at come first in order; shown of them are marked made.
    let lo = 0;
    let hi = made.order.length;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (madeAt[made.order[mid]] <= at) lo = mid + 1;
      else hi = mid;
    }
    for (let k = made.shown; k < lo; k++) setUnmade(made.order[k], false);
    for (let k = lo; k < made.shown; k++) setUnmade(made.order[k], true);
    made.shown = lo;
    made.at = at;
  };

  // Marks the boxes in set, and scrolls the first into view when asked.
  p.markCurrent = (set, scroll) => {
    for (const i of p.current) p.byBox.get(i)?.classList.remove("current");
    p.current = set;
    let first = null;
    for (const i of set) {
      const g = p.byBox.get(i);
      if (!g) continue;
      g.classList.add("current");
      first = first || g;
    }
    // Where a box lies needs the page's layout, which a new picture of
    // 1,000 boxes takes 60 ms to make: it is read in the next frame, when the
    // page lays out anyway.
    if (scroll && first) requestAnimationFrame(() => first.isConnected && scrollTo(first));
  };

  // Scrolls box g to the middle of the pane (or, not middle, to its top),
  // as far as the picture reaches: a box marked is looked for in the middle,
  // on a projected screen above all.
  function scrollTo(g, middle = true) {
    const r = g.getBoundingClientRect();
    const v = pane.getBoundingClientRect();
    const top = holder.offsetTop;
    pane.scrollLeft += r.left + r.width / 2 - (v.left + v.width / 2);
    pane.scrollTop += middle ? r.top + r.height / 2 - (v.top + top + (v.height - top) / 2) : r.top - (v.top + top + 8);
  }

  zoomIn.addEventListener("click", () => setZoom(p.zoom * ZOOM_STEP));
  zoomOut.addEventListener("click", () => setZoom(p.zoom / ZOOM_STEP));
  fit.addEventListener("click", () => setZoom(fitZoom(), true));
  reset.addEventListener("click", () => setZoom(1));
  pane.addEventListener(
    "wheel",
    (e) => {
      if (!e.ctrlKey || !p.svg) return;
      e.preventDefault();
      setZoom(p.zoom * (e.deltaY < 0 ? ZOOM_STEP : 1 / ZOOM_STEP));
    },
    { passive: false },
  );

  // Dragging the picture pans it; a press that does not move is a click.
  let drag = null;
  holder.addEventListener("pointerdown", (e) => {
    if (e.button !== 0) return;
    drag = { x: e.clientX, y: e.clientY, left: pane.scrollLeft, top: pane.scrollTop, moved: false };
  });
  window.addEventListener("pointermove", (e) => {
    if (!drag) return;
    const dx = e.clientX - drag.x;
    const dy = e.clientY - drag.y;
    if (!drag.moved && Math.abs(dx) + Math.abs(dy) < 4) return;
    drag.moved = true;
    holder.classList.add("panning");
    pane.scrollLeft = drag.left - dx;
    pane.scrollTop = drag.top - dy;
  });
  window.addEventListener("pointerup", () => {
    holder.classList.remove("panning");
    setTimeout(() => (drag = null), 0);
  });

  function boxOf(e) {
    const el = e.target.closest("[data-box]");
    return el ? Number(el.dataset.box) : -1;
  }
  holder.addEventListener("mouseover", (e) => onPoint(boxOf(e)));
  holder.addEventListener("mouseleave", () => onPoint(-1));
  holder.addEventListener("click", (e) => {
    if (drag && drag.moved) return;
    const i = boxOf(e);
    if (i >= 0) onSelect(i);
  });
  return p;
}
