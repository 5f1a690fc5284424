// The compare view: a listing pasted, opened or dropped is shown beside
// daxo's listing of the program in the editor, scrolled to the first
// difference, the line and column marked, and linked to the source line and
// token it comes from. It builds its own button, pane and style, and reads
// the page through window.daxoPlayground and its "daxo-listing" events. On a
// narrow screen it is the Compare tab's pane ("daxo-pane" events say which
// pane shows); its place among the panes is in style.css.
import { EditorSelection } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { latin, pieceRange } from "./listing-compare.js";
import { narrow } from "./tabs.js";
import DESCRIPTION from "daxo-description";

// Lines shown on each side of the difference.
const CONTEXT_LINES = 200;

const STYLE = `
#compare { flex-direction: column; min-width: 0; overflow: hidden; }
#compare[hidden] { display: none; }
#compare .cmp-bar { display: flex; gap: 0.5em; align-items: center; flex-wrap: wrap; padding: 0.3em 0; }
#compare textarea { flex: 1; min-width: 12em; height: 4.4em; font: 12px monospace; }
#compare .cmp-bar button, #compare-source { font: 12px system-ui, sans-serif; padding: 1px 8px; border: 1px solid var(--button-line); border-radius: 3px; background: var(--panel); color: var(--text); cursor: pointer; }
#compare .cmp-drop { outline: 2px dashed #36c; }
#compare-summary { margin: 0.3em 0; font: 13px monospace; }
#compare-summary #compare-source { font: inherit; padding: 0 2px; border: 0; background: none; color: var(--link); text-decoration: underline; }
#compare .cmp-columns { display: flex; flex: 1; gap: 0.5em; min-height: 0; }
#compare .cmp-side { flex: 1; min-height: 0; overflow: auto; border: 1px solid var(--line); font: 12px/1.4 monospace; white-space: pre; }
#compare .cmp-side h3 { position: sticky; top: 0; left: 0; margin: 0; padding: 0.2em 0.4em; background: var(--head); font-size: 12px; }
/* A row is as wide as its line, so that a long line's mark is not cut at the
   side's edge; its text's tab stops count from the text, as the listing's do. */
#compare .cmp-row { padding: 0 0.4em; width: max-content; min-width: 100%; }
#compare .cmp-text { display: inline-block; tab-size: 8; }
#compare .cmp-gap { background: var(--notice); color: var(--text); font-style: italic; }
#compare .cmp-side:focus-visible { outline-offset: -2px; }
#compare .cmp-num { display: inline-block; min-width: 4em; color: var(--muted); user-select: none; }
#compare .cmp-diff { background: var(--diff); cursor: pointer; }
#compare .cmp-col { background: #c62828; color: #fff; }
#compare .cmp-end { color: var(--muted); font-style: italic; }
`;

const $ = (id) => document.getElementById(id);
// The listing given (bytes), its number (id), the comparison shown, and
// those waiting for the comparison of the listing given.
const state = { bytes: null, id: 0, result: null, waiting: [] };
let paneBefore = "editor";

function element(tag, props = {}, children = []) {
  const el = Object.assign(document.createElement(tag), props);
  for (const c of children) el.append(c);
  return el;
}

function build() {
  document.head.append(element("style", { textContent: STYLE }));
  const open = element("button", { id: "compare-open", type: "button", textContent: "Compare…",
    title: "Compare a listing with daxo's" });
  $("bar").insertBefore(open, $("status"));
  const input = element("textarea", { id: "compare-input", spellcheck: false,
    placeholder: "Paste a listing, or drop or open its file", title: "Pasting turns CR LF into LF; a file keeps its bytes" });
  const file = element("input", { id: "compare-file", type: "file", hidden: true });
  const pane = element("section", { id: "compare", hidden: true }, [
    element("h2", { textContent: "Compare with daxo's listing" }),
    element("div", { className: "cmp-bar" }, [
      input,
      // A button, not a label around the hidden input, so that the keyboard reaches it.
      element("button", { id: "compare-open-file", type: "button", textContent: "Open…" }),
      file,
      element("button", { id: "compare-close", type: "button", textContent: "Close" }),
    ]),
    element("p", { id: "compare-summary" }),
    // Each side scrolls on its own, so each takes the focus (arrows scroll it).
    element("div", { className: "cmp-columns" }, [
      side("compare-expected", "daxo's listing"),
      side("compare-got", "Your listing"),
    ]),
  ]);
  $("panes").append(pane);

  open.addEventListener("click", () => {
    if (narrow.matches) window.daxoPlayground.selectPane("compare");
    else show(true);
    input.focus();
  });
  $("compare-open-file").addEventListener("click", () => file.click());
  $("compare-close").addEventListener("click", () => {
    show(false);
    if (narrow.matches && document.body.dataset.pane === "compare") {
      window.daxoPlayground.selectPane(paneBefore);
      document.querySelector(`#pane-tabs button[data-pane=${paneBefore}]`).focus();
    } else {
      open.focus();
    }
  });
  // On a narrow screen the view is open exactly while the Compare tab is
  // selected: the tab opens it, and another tab closes it (the listing
  // given stays, for the tab to show again). The pane shown before it is
  // where Close goes back to.
  window.addEventListener("daxo-pane", (e) => {
    if (e.detail.pane === "compare") {
      show(true);
    } else {
      paneBefore = e.detail.pane;
      if (narrow.matches) show(false);
    }
  });
  // So the layout is the same whichever way the width was reached: widened,
  // the view shows in the right-hand column only if its tab was on screen;
  // narrowed, an open view keeps the screen as the Compare tab (main.js sees
  // to that, with the focus), and a closed one does not leave its tab selected.
  narrow.addEventListener("change", () => {
    if (narrow.matches && pane.hidden && document.body.dataset.pane === "compare") {
      window.daxoPlayground.selectPane(paneBefore);
    }
  });
  input.addEventListener("input", () => load(new TextEncoder().encode(input.value)));
  file.addEventListener("change", async () => {
    if (file.files.length > 0) load(new Uint8Array(await file.files[0].arrayBuffer()));
    file.value = "";
  });
  pane.addEventListener("dragover", (e) => {
    e.preventDefault();
    pane.classList.add("cmp-drop");
  });
  pane.addEventListener("dragleave", () => pane.classList.remove("cmp-drop"));
  pane.addEventListener("drop", async (e) => {
    e.preventDefault();
    pane.classList.remove("cmp-drop");
    const f = e.dataTransfer.files[0];
    if (f) load(new Uint8Array(await f.arrayBuffer()));
  });
  // Drawn again only while on screen: on a narrow screen it may be open under another tab.
  window.addEventListener("daxo-listing", () => {
    if (!pane.hidden && pane.getClientRects().length > 0) render();
  });
}

function side(id, label) {
  const el = element("div", { id, className: "cmp-side", tabIndex: 0 });
  el.setAttribute("role", "region");
  el.setAttribute("aria-label", label);
  return el;
}

// The compare pane takes the place of the right-hand pane while it shows
// (on a narrow screen, of every other pane while its tab is selected).
function show(on) {
  $("compare").hidden = !on;
  document.body.classList.toggle("daxo-comparing", on);
  if (on) {
    // The runs made while it was closed compared nothing.
    if (!window.daxoPlayground.last || !window.daxoPlayground.last.comparison) compareWith(state.bytes || new Uint8Array(0));
    render();
  } else {
    window.daxoPlayground.compareWith(null);
  }
}

// Asks for daxo-check's comparison of the listing with daxo's, which comes
// with the next run of the program (and every run after it while the view
// is open).
function compareWith(bytes) {
  state.bytes = bytes;
  state.id++;
  window.daxoPlayground.compareWith(bytes, state.id);
}

// Resolves once the comparison of the listing given is shown.
function load(bytes) {
  const shown = new Promise((resolve) => state.waiting.push(resolve));
  compareWith(bytes);
  if ($("compare").hidden) show(true);
  else render();
  return shown;
}

// A byte as the marked line shows it: blanks, tabs, CRs and zero bytes visible.
function visible(ch) {
  switch (ch) {
    case " ":
      return "\u00b7";
    case "\t":
      return "\u2192";
    case "\r":
      return "\u240d";
    case "\0":
      return "\u2400";
    default:
      return ch;
  }
}

function rowFor(n, text, marked, column, terminated) {
  const line = element("span", { className: "cmp-text" });
  const row = element("div", { className: "cmp-row" }, [element("span", { className: "cmp-num", textContent: String(n) }), line]);
  row.dataset.line = String(n);
  if (!marked) {
    line.append(text);
    return row;
  }
  row.classList.add("cmp-diff");
  const at = column - 1;
  const shown = (s) => [...s].map(visible).join("");
  const col = element("span", { className: "cmp-col" });
  col.dataset.column = String(column);
  col.textContent = at < text.length ? visible(text[at]) : terminated ? "\u21b5" : " ";
  line.append(shown(text.slice(0, at)), col, shown(text.slice(at + 1)));
  if (at < text.length) line.append(terminated ? "\u21b5" : "");
  return row;
}

// Lines that must agree for the two listings to meet again after a difference.
const MEET_LINES = 4;
// Lines of a gap its note quotes; a longer gap says how many more it has.
const GAP_QUOTED = 4;

// Whether, from line `at` (1-based) on, one side lacks lines that the other
// has: {side: "got" (yours lacks them) or "expected" (daxo's lacks them),
// lines: those lines}, or null when the two only differ there. The nearest
// place where they meet again decides, any number of lines on: k lines
// missing, k extra, or k lines changed on both sides (no gap). Each k costs
// at most 3 * MEET_LINES comparisons, so the search is linear in the lines.
function gapAt(eLines, gLines, at) {
  const i = at - 1;
  // Whether a from line i + skipA goes on as b does from line i + skipB.
  const meets = (a, b, skipA, skipB) => {
    const ia = i + skipA;
    const ib = i + skipB;
    if (ia > a.length || ib > b.length) return false;
    const n = Math.min(MEET_LINES, Math.max(a.length - ia, b.length - ib));
    for (let j = 0; j < n; j++) if (a[ia + j] !== b[ib + j]) return false;
    return true;
  };
  const longest = Math.max(eLines.length, gLines.length) - i;
  for (let k = 1; k <= longest; k++) {
    if (meets(eLines, gLines, k, 0)) return { side: "got", lines: eLines.slice(i, i + k) };
    if (meets(gLines, eLines, k, 0)) return { side: "expected", lines: gLines.slice(i, i + k) };
    if (meets(eLines, gLines, k, k)) return null;
  }
  return null;
}

function gapRow(gap) {
  const what = gap.side === "got" ? "missing here" : "extra here";
  const said = gap.lines.map((l) => l.trim()).filter((l) => l !== "");
  const more = said.length - GAP_QUOTED;
  const quoted = more > 0 ? [...said.slice(0, GAP_QUOTED), `and ${more} more`] : said;
  const count = more > 0 ? `, ${gap.lines.length} lines` : "";
  const text = quoted.join(" / ") || (gap.lines.length > 1 ? `${gap.lines.length} empty lines` : "an empty line");
  const row = element("div", { className: "cmp-row cmp-gap", textContent: `(${what}${count}: ${text})` });
  row.setAttribute("role", "note");
  return row;
}

function linesOf(bytes) {
  const text = latin(bytes);
  const lines = text.split("\n");
  const terminatedLast = text.endsWith("\n");
  if (terminatedLast) lines.pop();
  return { lines, terminatedLast };
}

// One side: the lines around the difference, the differing one marked, and
// before it the lines the other side has there and this one lacks ("missing
// here" on yours, "extra here" on daxo's).
function renderSide(el, title, bytes, first, gap) {
  el.replaceChildren(element("h3", { textContent: title }));
  const { lines, terminatedLast } = linesOf(bytes);
  const at = first ? first.line : 1;
  const from = Math.max(1, at - CONTEXT_LINES);
  const to = Math.min(lines.length, at + CONTEXT_LINES);
  let marked = null;
  for (let n = from; n <= to; n++) {
    const terminated = n < lines.length || terminatedLast;
    const row = rowFor(n, lines[n - 1], first !== null && n === first.line, first ? first.column : 0, terminated);
    if (first !== null && n === first.line) {
      marked = row;
      if (gap) el.append(gapRow(gap));
    }
    el.append(row);
  }
  if (first !== null && first.line > lines.length) {
    if (gap) el.append(gapRow(gap));
    marked = element("div", { className: "cmp-row cmp-diff cmp-end", textContent: "(the listing has ended)" });
    marked.dataset.line = String(first.line);
    el.append(marked);
  }
  return marked;
}

// The editor range of what a listing line comes from: its token, for a
// trace line and a report (the token that revealed it); its piece of
// source, for an echo line.
function sourceRange(place) {
  const p = window.daxoPlayground;
  const last = p && p.last;
  if (!last || !place) return null;
  const charOf = p.charOf;
  const token = place.section === "trace" ? place.tokenIndex : place.section === "error" ? place.lastToken : -1;
  if (token >= 0 && token < last.tokens.count) {
    return { from: charOf(last.tokens.start[token]), to: charOf(last.tokens.end[token]) };
  }
  if (place.section === "echo" && place.sourceLine > 0) {
    const r = pieceRange(last.bytes, place.sourceLine, DESCRIPTION.pieceLimit);
    if (r) return { from: charOf(r.from), to: charOf(r.to) };
  }
  return null;
}

function goToSource(place) {
  const range = sourceRange(place);
  if (!range) return;
  const p = window.daxoPlayground;
  const view = p.view;
  // On a narrow screen the editor is a pane of its own.
  if (narrow.matches) p.selectPane("editor");
  view.dispatch({
    selection: EditorSelection.single(range.from, Math.max(range.from, range.to)),
    effects: EditorView.scrollIntoView(range.from, { y: "center" }),
  });
  view.focus();
}

function summaryOf(result) {
  const summary = $("compare-summary");
  summary.replaceChildren();
  if (result.same) {
    summary.textContent = "The same as daxo's listing.";
    return;
  }
  const f = result.first;
  const place = f.expected || f.got;
  summary.append(`line ${f.line}, column ${f.column}: differs in ${f.section}`);
  const about = [];
  if (f.sourceLine >= 0) about.push(`source line ${f.sourceLine}`);
  if (f.expected && f.expected.token !== null) about.push(`token "${f.expected.token}"`);
  if (about.length > 0) {
    const link = element("button", { id: "compare-source", type: "button", textContent: about.join(", "), title: "Show it in the source" });
    link.addEventListener("click", () => goToSource(place));
    summary.append(" (", link, ")");
  }
  summary.append(`: ${f.kind}. Sections: ` +
    Object.entries(result.sections).map(([s, same]) => `${s} ${same ? "same" : "differs"}`).join(", "));
}

function render() {
  const p = window.daxoPlayground;
  const last = p && p.last;
  if (!last) return;
  // A listing past the page's size bound arrives as a Blob, not as bytes.
  if (!(last.listing instanceof Uint8Array)) {
    $("compare-summary").textContent = "daxo's listing of this program is too large to compare here.";
    return;
  }
  const result = last.comparison;
  if (!result || result.id !== state.id) {
    $("compare-summary").textContent = "Comparing\u2026";
    return;
  }
  const got = state.bytes;
  state.result = result;
  summaryOf(result);
  const first = result.first;
  const gap = first ? gapAt(linesOf(last.listing).lines, linesOf(got).lines, first.line) : null;
  const e = renderSide($("compare-expected"), "daxo", last.listing, first, gap && gap.side === "expected" ? gap : null);
  const g = renderSide($("compare-got"), "yours", got, first, gap && gap.side === "got" ? gap : null);
  if (e && first.expected) e.addEventListener("click", () => goToSource(first.expected));
  for (const row of [e, g]) if (row) row.scrollIntoView({ block: "center" });
  for (const resolve of state.waiting.splice(0)) resolve();
}

build();

// For the browser tests.
window.daxoCompare = {
  load,
  get result() {
    return state.result;
  },
  // The listing whose comparison is shown, once it is the one given last (else null).
  get shown() {
    return state.result && state.result.id === state.id ? state.bytes : null;
  },
};
