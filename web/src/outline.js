// The outline: the tree as a flat list of rows, one per box, indented by
// padding and folded by hiding the rows under a closed box. Only the rows in
// view are in the page (each OUTLINE_ROW_HEIGHT high, with a spacer keeping
// the scroll height), so a tree of any depth or size costs the page a
// screenful of elements: nested lists, one level per tree level, crashed
// Chromium at about 2,000 levels.
//
// It is a tree for the keyboard and screen readers: the list has the focus
// and names its active row (aria-activedescendant); arrows move, Left and
// Right fold and unfold, Home and End go to the ends, Enter selects the
// row's source.
import { rowText } from "./tables.js";

export const OUTLINE_ROW_HEIGHT = 20;

// Box i's row as its parts: the role before it, the label, the place after it,
// each parted by a blank.
export function rowParts(b, i) {
  return {
    role: b.role[i] !== 0 ? b.roleNames[b.role[i]] + " " : "",
    label: b.missing[i] ? "missing" : rowText(b, i),
    place: b.at[i] >= 0 ? ` ${b.line[i]}:${b.column[i]}` : "",
  };
}
const EXTRA_ROWS = 10; // drawn above and below the view

// list: the scrolling element with role tree. onPoint(box or -1) on hover,
// onSelect(box, byKeyboard) on click or Enter.
export function makeOutline(list, { onPoint, onSelect }) {
  const pane = list;
  const o = {
    boxes: null,
    closed: new Set(), // boxes folded
    visible: new Int32Array(0), // the boxes shown, in order
    rowOf: new Int32Array(0), // each box's place in visible, -1 when folded away
    end: new Int32Array(0), // past the last box under each box
    active: -1, // the box with the keyboard's focus
    current: new Set(), // boxes made at the token under the cursor
    made: null, // while the stepper replays the parse: {madeAt (by box, the event that made it), at (the event shown)}
    rows: [],
    top: 0,
    height: 0,
  };
  const spacer = document.createElement("div");
  spacer.className = "outline-spacer";
  spacer.setAttribute("aria-hidden", "true");
  const body = document.createElement("div");
  body.className = "outline-rows";
  body.setAttribute("role", "group");
  list.replaceChildren(spacer, body);

  // Where each box's subtree ends (boxes come in pre-order).
  function subtreeEnds(boxes) {
    const end = new Int32Array(boxes.count);
    const open = [];
    for (let i = 0; i < boxes.count; i++) {
      while (open.length && boxes.depth[open[open.length - 1]] >= boxes.depth[i]) end[open.pop()] = i;
      open.push(i);
    }
    for (const i of open) end[i] = boxes.count;
    return end;
  }

  function layout() {
    const b = o.boxes;
    const visible = new Int32Array(b.count);
    o.rowOf = new Int32Array(b.count).fill(-1);
    let n = 0;
    for (let i = 0; i < b.count; ) {
      o.rowOf[i] = n;
      visible[n++] = i;
      i = o.closed.has(i) ? o.end[i] : i + 1;
    }
    o.visible = visible.subarray(0, n);
    spacer.style.height = n * OUTLINE_ROW_HEIGHT + "px";
  }

  function drawRow(el, i) {
    const b = o.boxes;
    const hasParts = o.end[i] > i + 1;
    el.id = "box-" + i;
    el.dataset.box = i;
    el.setAttribute("aria-level", String(b.depth[i] + 1));
    if (hasParts) el.setAttribute("aria-expanded", String(!o.closed.has(i)));
    else el.removeAttribute("aria-expanded");
    el.setAttribute("aria-selected", String(i === o.active));
    el.className = "outline-row" + (b.missing[i] ? " missing" : "") + (o.current.has(i) ? " current" : "") + (o.made && !(o.made.madeAt[i] <= o.made.at) ? " unmade" : "") + (i === o.active ? " active" : "");
    el.style.paddingLeft = 4 + b.depth[i] * 14 + "px";
    const toggle = hasParts ? (o.closed.has(i) ? "\u25B8" : "\u25BE") : "";
    const { role, label, place } = rowParts(b, i);
    const [t, r, l, p] = el.children;
    if (t.textContent !== toggle) t.textContent = toggle;
    if (r.textContent !== role) r.textContent = role;
    if (l.textContent !== label) l.textContent = label;
    if (p.textContent !== place) p.textContent = place;
  }

  function newRow() {
    const el = document.createElement("div");
    el.setAttribute("role", "treeitem");
    const toggle = document.createElement("span");
    toggle.className = "toggle";
    toggle.setAttribute("aria-hidden", "true");
    const role = document.createElement("i");
    const label = document.createElement("span");
    label.className = "label";
    const place = document.createElement("small");
    el.append(toggle, role, label, place);
    return el;
  }

  // Draws the rows in view.
  o.draw = () => {
    if (!o.boxes) return;
    const n = o.visible.length;
    const first = Math.min(n, Math.max(0, Math.floor(o.top / OUTLINE_ROW_HEIGHT) - EXTRA_ROWS));
    const end = Math.min(n, first + Math.ceil(o.height / OUTLINE_ROW_HEIGHT) + 2 * EXTRA_ROWS);
    while (o.rows.length < end - first) {
      const el = newRow();
      body.append(el);
      o.rows.push(el);
    }
    while (o.rows.length > end - first) o.rows.pop().remove();
    body.style.transform = `translateY(${first * OUTLINE_ROW_HEIGHT}px)`;
    o.rows.forEach((el, k) => drawRow(el, o.visible[first + k]));
    if (o.active >= 0 && o.rowOf[o.active] >= 0) list.setAttribute("aria-activedescendant", "box-" + o.active);
    else list.removeAttribute("aria-activedescendant");
  };

  // A new tree. Folds stay where the tree keeps its number of boxes (as after
  // most keystrokes); otherwise they go.
  o.show = (boxes) => {
    if (!o.boxes || o.boxes.count !== boxes.count) {
      o.closed.clear();
      o.active = -1;
    }
    o.boxes = boxes;
    o.end = subtreeEnds(boxes);
    layout();
    o.draw();
  };

  o.clear = () => {
    o.boxes = null;
    o.visible = new Int32Array(0);
    spacer.style.height = "0px";
    for (const el of o.rows) el.remove();
    o.rows = [];
    list.removeAttribute("aria-activedescendant");
  };

  o.toggle = (i, open = o.closed.has(i)) => {
    if (o.end[i] <= i + 1) return;
    if (open) o.closed.delete(i);
    else o.closed.add(i);
    layout();
    o.draw();
  };

  // Unfolds the boxes above i and scrolls it into view.
  o.reveal = (i, center = false) => {
    const b = o.boxes;
    if (!b || i < 0 || i >= b.count) return;
    let changed = false;
    for (let p = b.parent[i]; p >= 0; p = b.parent[p]) changed = o.closed.delete(p) || changed;
    if (changed) layout();
    const top = o.rowOf[i] * OUTLINE_ROW_HEIGHT;
    if (top < pane.scrollTop || top + OUTLINE_ROW_HEIGHT > pane.scrollTop + o.height) {
      pane.scrollTop = center ? Math.max(0, top - o.height / 2) : top < pane.scrollTop ? top : top + OUTLINE_ROW_HEIGHT - o.height;
      o.top = pane.scrollTop;
    }
    o.draw();
  };

  o.setActive = (i) => {
    o.active = i;
    o.reveal(i);
  };

  o.markCurrent = (set) => {
    o.current = set;
    o.draw();
  };

  // Rows of boxes not yet made at the stepper's event are marked so (only the
  // rows in view are drawn, so a step costs a screenful); null ends it.
  o.markMade = (made) => {
    o.made = made;
    o.draw();
  };

  pane.addEventListener(
    "scroll",
    () => {
      o.top = pane.scrollTop;
      o.draw();
    },
    { passive: true },
  );
  new ResizeObserver(() => {
    o.top = pane.scrollTop;
    o.height = pane.clientHeight;
    o.draw();
  }).observe(pane);

  function boxOf(e) {
    const el = e.target.closest("[data-box]");
    return el && o.boxes ? Number(el.dataset.box) : -1;
  }
  list.addEventListener("mouseover", (e) => onPoint(boxOf(e)));
  list.addEventListener("mouseleave", () => onPoint(-1));
  list.addEventListener("click", (e) => {
    const i = boxOf(e);
    if (i < 0) return;
    o.active = i;
    if (e.target.closest(".toggle")) o.toggle(i);
    else onSelect(i, false);
    o.draw();
  });
  list.addEventListener("focus", () => {
    if (o.boxes && o.active < 0 && o.visible.length) o.setActive(o.visible[0]);
  });
  list.addEventListener("keydown", (e) => {
    const b = o.boxes;
    if (!b || o.visible.length === 0) return;
    const row = o.active >= 0 && o.rowOf[o.active] >= 0 ? o.rowOf[o.active] : 0;
    const page = Math.max(1, Math.floor(o.height / OUTLINE_ROW_HEIGHT) - 1);
    const go = (r) => o.setActive(o.visible[Math.max(0, Math.min(o.visible.length - 1, r))]);
    const i = o.visible[row];
    switch (e.key) {
      case "ArrowDown": go(row + 1); break;
      case "ArrowUp": go(row - 1); break;
      case "PageDown": go(row + page); break;
      case "PageUp": go(row - page); break;
      case "Home": go(0); break;
      case "End": go(o.visible.length - 1); break;
      case "ArrowRight":
        if (o.end[i] > i + 1 && o.closed.has(i)) o.toggle(i, true);
        else if (o.end[i] > i + 1) go(row + 1);
        break;
      case "ArrowLeft":
        if (o.end[i] > i + 1 && !o.closed.has(i)) o.toggle(i, false);
        else if (b.parent[i] >= 0) o.setActive(b.parent[i]);
        break;
      case "Enter":
      case " ":
        onSelect(i, true);
        break;
      default:
        return;
    }
    e.preventDefault();
  });
  return o;
}
