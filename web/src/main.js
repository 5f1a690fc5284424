// The playground page: an editor on the left, daxo's listing in the middle,
// the tree (picture and outline) and the tokens on the right. Every change
// runs the front end in a worker; the page only shows what comes back.
import { EditorState, StateEffect, StateField, EditorSelection } from "@codemirror/state";
import {
  EditorView,
  Decoration,
  keymap,
  lineNumbers,
  highlightActiveLine,
  highlightActiveLineGutter,
  highlightSpecialChars,
  drawSelection,
} from "@codemirror/view";
import { defaultKeymap, history, historyKeymap } from "@codemirror/commands";
import { syntaxHighlighting, defaultHighlightStyle } from "@codemirror/language";
import { setDiagnostics, lintGutter } from "@codemirror/lint";
import { daxoLanguage } from "./daxo-language.js";
import { parseFragment, makeFragment, decodeForEditor, offsetMaps } from "./bytes.js";
import { ROLES, tokenText } from "./tree.js";
import { makeChannel } from "./channel.js";
import WORKER_SOURCE from "daxo-worker-source";
import EXAMPLES from "daxo-examples";

// Trees up to this many boxes are drawn as you type; larger ones on request.
const AUTO_DRAW_LIMIT = 1500;
// Items of the errors list (and underlines) shown at most.
const ERRORS_SHOWN = 500;
// The tokens table draws only the rows in view, each this high (px).
const TOKEN_ROW_HEIGHT = 18;
// What the errors list shows for an expected token kind.
const KIND_DISPLAY = {
  ID: "a name",
  INTLIT: "an integer",
  FLOATLIT: "a float",
  STRLIT: "a string",
  EOF: "the end of the file",
  ERROR: "an error token",
};

const $ = (id) => document.getElementById(id);
const utf8Strict = new TextDecoder("utf-8", { fatal: true });
const utf8Lossy = new TextDecoder("utf-8");
const encoder = new TextEncoder();

// The program being run: the bytes as they came (from a link or a file) until
// the user edits, then the editor's text as UTF-8.
const program = { name: "sample.dxo", bytes: new Uint8Array(0), fromBytes: true };
// The last result, with the maps between its bytes and the editor's text.
let last = null;
let forceDraw = false;
let currentToken = -1; // the token under the editor's cursor, -1 for none
let svgText = null;

// ---- workers: one for the front end, one for pictures ----

function startWorker() {
  const url = URL.createObjectURL(new Blob([WORKER_SOURCE], { type: "text/javascript" }));
  return new Worker(url);
}

function workerChannel(onResult) {
  return makeChannel(startWorker(), onResult, (event) => {
    setStatus("worker failed: " + (event.message || "unknown error"), true);
  });
}

const front = workerChannel(onRunResult);
const painter = workerChannel(onDrawResult);

// ---- the editor ----

const setPointed = StateEffect.define();
const pointedMark = Decoration.mark({ class: "cm-daxo-pointed" });
const pointedField = StateField.define({
  create: () => Decoration.none,
  update(value, tr) {
    value = value.map(tr.changes);
    for (const e of tr.effects) {
      if (e.is(setPointed)) {
        value = e.value && e.value.to > e.value.from ? Decoration.set([pointedMark.range(e.value.from, e.value.to)]) : Decoration.none;
      }
    }
    return value;
  },
  provide: (f) => EditorView.decorations.from(f),
});

const view = new EditorView({
  parent: $("editor"),
  state: EditorState.create({
    doc: "",
    extensions: [
      lineNumbers(),
      highlightActiveLineGutter(),
      highlightSpecialChars(),
      history(),
      drawSelection(),
      highlightActiveLine(),
      keymap.of([...defaultKeymap, ...historyKeymap]),
      daxoLanguage,
      syntaxHighlighting(defaultHighlightStyle),
      lintGutter(),
      pointedField,
      // CR is a character of the source, as daxo reads it: lines end at LF only.
      EditorState.lineSeparator.of("\n"),
      EditorView.updateListener.of(onEditorUpdate),
    ],
  }),
});

// The listing, read-only: CodeMirror draws only the lines in view, so a
// listing of megabytes costs no more to show than a short one.
const listingView = new EditorView({
  parent: $("listing"),
  state: EditorState.create({
    doc: "",
    extensions: [
      EditorState.readOnly.of(true),
      EditorView.editable.of(false),
      EditorState.lineSeparator.of("\n"),
      EditorState.tabSize.of(8),
      highlightSpecialChars(),
      EditorView.contentAttributes.of({ "aria-label": "Listing", tabindex: "0" }),
    ],
  }),
});

// Replaces the listing's text by changing only what differs, so the view
// keeps its place as you type.
function setListingText(text) {
  const doc = listingView.state.doc;
  const old = doc.length < 4 * 1024 * 1024 ? doc.toString() : null;
  let from = 0;
  let oldEnd = doc.length;
  let newEnd = text.length;
  if (old !== null) {
    const max = Math.min(old.length, text.length);
    while (from < max && old.charCodeAt(from) === text.charCodeAt(from)) from++;
    while (oldEnd > from && newEnd > from && old.charCodeAt(oldEnd - 1) === text.charCodeAt(newEnd - 1)) {
      oldEnd--;
      newEnd--;
    }
  }
  if (from === oldEnd && from === newEnd) return;
  listingView.dispatch({ changes: { from, to: oldEnd, insert: text.slice(from, newEnd) } });
}

let loading = false;

function onEditorUpdate(update) {
  if (update.docChanged && !loading) {
    program.fromBytes = false;
    program.bytes = encoder.encode(update.state.doc.toString());
    requestRun();
  }
  if (update.selectionSet || update.docChanged) followCursor(update.state);
}

// Shows bytes in the editor and runs them as they are.
function loadProgram(name, bytes) {
  program.name = name;
  program.bytes = bytes;
  program.fromBytes = true;
  $("file-name").value = name;
  const decoded = decodeForEditor(bytes);
  loading = true;
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: decoded.text }, selection: { anchor: 0 } });
  loading = false;
  setStatus(decoded.valid ? "" : "The file is not valid UTF-8: it runs on its bytes until you edit it.");
  requestRun();
}

// ---- running ----

function pictureWanted() {
  return !$("tab-tree").hidden;
}

function requestRun() {
  const message = {
    job: "run",
    bytes: program.bytes.slice(),
    name: program.name,
    wantTree: pictureWanted(),
    dotLimit: forceDraw ? Number.MAX_SAFE_INTEGER : AUTO_DRAW_LIMIT,
    maxErrors: ERRORS_SHOWN,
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
  last = { ...result, bytes: job.info.bytes, ...offsetMaps(job.info.bytes) };
  // The picture first: Graphviz lays it out in its own worker while this
  // thread shows the rest.
  showPicture();
  showListing(result, job.message.id);
  showErrors();
  showDiagnostics();
  showTokens();
  // The outline and picture are made only while their tab shows; showing it runs again.
  if (pictureWanted() && last.boxes) showOutline();
  const shown = performance.now();
  followCursor(view.state);
  window.dispatchEvent(
    new CustomEvent("daxo-listing", { detail: { requested: job.info.requested, shown, runMs: result.runMs, nodes: result.nodeCount } }),
  );
}

// The run whose listing the pane shows.
let shownListing = -1;

function showListing(result, id) {
  let note = "";
  const change = result.listingChange;
  if (change && change.base === shownListing) {
    if (change.to > change.from || change.insert !== "") {
      listingView.dispatch({ changes: { from: change.from, to: change.to, insert: change.insert } });
    }
  } else {
    note = showWholeListing(result.listing);
  }
  shownListing = id;
  if (!result.listingOk) note = "(the listing could not be made in full)";
  $("listing-note").textContent = note;
}

// Decodes the whole listing and shows it; returns the note it needs.
function showWholeListing(listing) {
  let text;
  let note = "";
  try {
    text = utf8Strict.decode(listing);
  } catch {
    text = utf8Lossy.decode(listing);
    note = "(not valid UTF-8: shown with \uFFFD, the download has the exact bytes)";
  }
  setListingText(text);
  return note;
}

// ---- positions ----

function charOf(offset) {
  const map = last.charOfByte;
  const b = Math.max(0, Math.min(offset, map.length - 1));
  return Math.min(map[b], view.state.doc.length);
}

// The first token starting at or after byte offset (binary search: tokens come in source order).
function tokenFrom(offset) {
  const start = last.tokens.start;
  let lo = 0;
  let hi = last.tokens.count;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (start[mid] < offset) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// The editor range of the token that starts at byte offset, or an empty range there.
function tokenRange(offset) {
  const i = tokenFrom(offset);
  const found = i < last.tokens.count && last.tokens.start[i] === offset;
  const from = charOf(offset);
  const to = found ? charOf(last.tokens.end[i]) : from;
  return { from, to: Math.max(from, to), token: found ? i : -1 };
}

function pointAt(range) {
  view.dispatch({ effects: setPointed.of(range) });
}

function selectRange(range) {
  view.dispatch({
    selection: EditorSelection.single(range.from, range.to),
    effects: [EditorView.scrollIntoView(range.from, { y: "center" }), setPointed.of(null)],
  });
  view.focus();
}

// Hover highlights the source of an item; a click selects it.
function linkToSource(el, rangeOf) {
  el.addEventListener("mouseenter", () => last && pointAt(rangeOf()));
  el.addEventListener("mouseleave", () => pointAt(null));
  el.addEventListener("click", () => last && selectRange(rangeOf()));
}

// ---- the tree ----

// A box's source: its node's token; for a missing part, its parent's.
function boxRange(boxes, i) {
  if (boxes.at[i] < 0 && boxes.parent[i] >= 0) i = boxes.parent[i];
  return boxes.at[i] >= 0 ? tokenRange(boxes.at[i]) : { from: 0, to: 0 };
}

// The outline as drawn: its rows by box, and the shape they were drawn for.
let outlineRows = [];
let outlineShape = null;

function sameShape(a, b) {
  if (!a || a.count !== b.count) return false;
  for (let i = 0; i < b.count; i++) {
    if (a.depth[i] !== b.depth[i] || a.role[i] !== b.role[i] || a.missing[i] !== b.missing[i]) return false;
    if (a.at[i] < 0 !== b.at[i] < 0) return false;
  }
  return true;
}

// The outline: one entry per box, nested by role, collapsible. A tree of the
// same shape as the one drawn (as after most keystrokes) only changes the
// texts that differ, which keeps the page's layout work small and the folds
// as they were.
function showOutline() {
  const boxes = last.boxes;
  if (sameShape(outlineShape, boxes)) {
    for (let i = 0; i < boxes.count; i++) {
      const row = outlineRows[i];
      const label = row.querySelector(":scope > span");
      if (label.textContent !== boxes.label[i]) label.textContent = boxes.label[i];
      const at = row.querySelector(":scope > small");
      const place = ` ${boxes.line[i]}:${boxes.column[i]}`;
      if (at && at.textContent !== place) at.textContent = place;
    }
    outlineShape = boxes;
    return;
  }
  outlineRows = [];
  const root = document.createElement("ul");
  root.className = "outline";
  const lists = [root];
  const items = [];
  for (let i = 0; i < boxes.count; i++) {
    const li = document.createElement("li");
    const row = document.createElement("span");
    row.className = "outline-row" + (boxes.missing[i] ? " missing" : "");
    row.dataset.box = i;
    if (boxes.role[i] !== 0) {
      const role = document.createElement("i");
      role.textContent = ROLES[boxes.role[i]];
      row.append(role, " ");
    }
    const label = document.createElement("span");
    label.textContent = boxes.label[i];
    row.append(label);
    if (boxes.at[i] >= 0) {
      const at = document.createElement("small");
      at.textContent = ` ${boxes.line[i]}:${boxes.column[i]}`;
      row.append(at);
    }
    li.append(row);
    outlineRows.push(row);
    const depth = boxes.depth[i];
    lists.length = depth + 1;
    lists[depth].append(li);
    const sub = document.createElement("ul");
    li.append(sub);
    lists[depth + 1] = sub;
    items.push(li);
  }
  // Entries with parts get a toggle; empty lists go.
  for (const li of items) {
    const sub = li.lastChild;
    if (!sub.firstChild) {
      sub.remove();
      continue;
    }
    const toggle = document.createElement("button");
    toggle.type = "button";
    toggle.className = "toggle";
    toggle.textContent = "\u25BE";
    toggle.setAttribute("aria-label", "collapse");
    li.prepend(toggle);
  }
  $("outline").replaceChildren(root);
  outlineShape = boxes;
}

// One set of listeners for all rows: hover marks a box's source, a click
// selects it, a toggle folds its parts.
function boxOfEvent(e) {
  const el = e.target.closest("[data-box]");
  return el && last && last.boxes ? Number(el.dataset.box) : -1;
}
for (const id of ["outline", "picture"]) {
  const pane = $(id);
  pane.addEventListener("mouseover", (e) => {
    const i = boxOfEvent(e);
    pointAt(i >= 0 ? boxRange(last.boxes, i) : null);
  });
  pane.addEventListener("mouseleave", () => pointAt(null));
  pane.addEventListener("click", (e) => {
    const toggle = e.target.closest(".toggle");
    if (toggle) {
      const closed = toggle.parentElement.classList.toggle("closed");
      toggle.textContent = closed ? "\u25B8" : "\u25BE";
      toggle.setAttribute("aria-label", closed ? "expand" : "collapse");
      return;
    }
    const i = boxOfEvent(e);
    if (i >= 0) selectRange(boxRange(last.boxes, i));
  });
}

function showPicture() {
  const note = $("picture-note");
  if (!pictureWanted() || !last.boxes) return;
  if (last.dot === null) {
    svgText = null;
    $("picture").replaceChildren();
    note.replaceChildren(`${last.nodeCount} boxes: too many to draw as you type. `);
    const draw = document.createElement("button");
    draw.type = "button";
    draw.id = "draw-anyway";
    draw.textContent = "Draw it";
    draw.addEventListener("click", () => {
      forceDraw = true;
      requestRun();
    });
    note.append(draw, " The outline beside has every node.");
    return;
  }
  note.textContent = "drawing\u2026";
  painter.post({ job: "draw", dot: last.dot, boxes: last.nodeCount }, { requested: performance.now(), result: last });
}

function onDrawResult(result, job, stale) {
  // Out of date: a newer picture is coming, or the tree it shows is gone.
  if (stale || !last || job.info.result !== last) return;
  if (!result.ok) {
    $("picture-note").textContent = "the picture could not be drawn: " + result.error;
    return;
  }
  svgText = result.svg;
  const holder = $("picture");
  holder.innerHTML = result.svg;
  $("picture-note").textContent = `${job.info.result.nodeCount} boxes`;
  for (const g of holder.querySelectorAll("g.node")) {
    const title = g.querySelector("title");
    const m = title && /^n(\d+)$/.exec(title.textContent);
    if (m) g.dataset.box = m[1];
  }
  markCurrentBoxes();
  window.dispatchEvent(
    new CustomEvent("daxo-picture", { detail: { requested: job.info.requested, shown: performance.now(), drawMs: result.drawMs } }),
  );
}

// ---- tokens and errors ----

// The tokens table draws the rows in view only, so a long program costs no
// more than a short one; spacer rows keep the scroll height. The rows are
// kept and only their cells' texts change, and the pane's scroll place and
// height are kept from its events, so that drawing the table after a
// keystroke forces no layout of the page.
const tokensPane = { top: 0, height: 0, head: 0 };
const tokenRows = [];
const tokensBody = document.createElement("tbody");
const spacerAbove = spacer();
const spacerBelow = spacer();
tokensBody.append(spacerAbove, spacerBelow);
$("tokens").tBodies[0].replaceWith(tokensBody);

function showTokens() {
  const pane = $("tab-tokens");
  const n = last.tokens.count;
  $("tokens-note").textContent = `${n} tokens`;
  if (pane.hidden) return;
  const first = Math.min(n, Math.max(0, Math.floor(tokensPane.top / TOKEN_ROW_HEIGHT) - 5));
  const count = Math.ceil(tokensPane.height / TOKEN_ROW_HEIGHT) + 10;
  const end = Math.min(n, first + count);
  while (tokenRows.length < end - first) {
    const tr = document.createElement("tr");
    for (let c = 0; c < 4; c++) tr.append(document.createElement("td"));
    tokenRows.push(tr);
  }
  while (tokenRows.length > end - first) tokenRows.pop().remove();
  const t = last.tokens;
  tokenRows.forEach((tr, k) => {
    const i = first + k;
    if (!tr.isConnected) spacerBelow.before(tr);
    tr.dataset.token = i;
    const mark = i === currentToken ? "current" : "";
    if (tr.className !== mark) tr.className = mark;
    const cells = [String(i), `${t.line[i]}:${t.column[i]}`, t.kindNames[t.kind[i]], tokenText(t, i)];
    for (let c = 0; c < 4; c++) {
      const td = tr.cells[c];
      if (td.textContent !== cells[c]) td.textContent = cells[c];
    }
  });
  setSpacer(spacerAbove, first);
  setSpacer(spacerBelow, n - end);
}

function spacer() {
  const tr = document.createElement("tr");
  tr.className = "spacer";
  return tr;
}

function setSpacer(tr, rows) {
  const height = rows * TOKEN_ROW_HEIGHT + "px";
  if (tr.style.height !== height) tr.style.height = height;
}

$("tab-tokens").addEventListener(
  "scroll",
  (e) => {
    tokensPane.top = e.target.scrollTop;
    if (last) showTokens();
  },
  { passive: true },
);
new ResizeObserver(() => {
  const pane = $("tab-tokens");
  tokensPane.top = pane.scrollTop;
  tokensPane.height = pane.clientHeight;
  tokensPane.head = $("tokens").tHead.offsetHeight;
  if (last) showTokens();
}).observe($("tab-tokens"));
$("tokens").addEventListener("mouseover", (e) => {
  const tr = e.target.closest("tr[data-token]");
  pointAt(tr && last ? tokenRange(last.tokens.start[Number(tr.dataset.token)]) : null);
});
$("tokens").addEventListener("mouseleave", () => pointAt(null));
$("tokens").addEventListener("click", (e) => {
  const tr = e.target.closest("tr[data-token]");
  if (tr && last) selectRange(tokenRange(last.tokens.start[Number(tr.dataset.token)]));
});

// Keeps token i in view of the table and marks it.
function revealToken(i) {
  const pane = $("tab-tokens");
  if (pane.hidden || i < 0) return;
  const top = i * TOKEN_ROW_HEIGHT;
  const { top: scrolled, height, head } = tokensPane;
  if (top < scrolled || top + TOKEN_ROW_HEIGHT > scrolled + height - head) {
    pane.scrollTop = Math.max(0, top - height / 2);
    tokensPane.top = pane.scrollTop;
  }
  showTokens();
}

function expectedText(list) {
  return list.map((k) => KIND_DISPLAY[k] || `"${tokenFixedText(k)}"`).join(", ");
}

// The text of a fixed token kind, from its name (IF, SEMI, ...).
const FIXED_TEXT = {
  ASSIGN: ":=", EQ: "=", LT: "<", GT: ">", LE: "<=", GE: ">=", PLUS: "+", MINUS: "-", STAR: "*", SLASH: "/",
  LPAREN: "(", RPAREN: ")", SEMI: ";", COMMA: ",", QUOTE: "'",
};
function tokenFixedText(kind) {
  return FIXED_TEXT[kind] || kind.toLowerCase();
}

function errorMessage(e) {
  let s = e.message;
  if (e.found && e.found.kind !== "EOF") s += ` (found ${e.found.text === "" ? e.found.kind : `"${e.found.text}"`})`;
  if (e.expected.length) s += `; expected ${expectedText(e.expected)}`;
  return s;
}

function showErrors() {
  const errors = last.errors;
  const list = document.createElement("ol");
  list.id = "errors";
  errors.forEach((e) => {
    const li = document.createElement("li");
    li.className = "error " + e.kind;
    const where = document.createElement("b");
    where.textContent = `${e.at.line}:${e.at.column}`;
    li.append(where, " ", errorMessage(e));
    linkToSource(li, () => tokenRange(e.at.offset));
    list.append(li);
  });
  $("errors").replaceWith(list);
  const n = last.errorCount;
  $("error-count").textContent = n === 0 ? "(none)" : n > errors.length ? `(${n}, first ${errors.length} shown)` : `(${n})`;
}

// Whether the editor underlines any error now.
let diagnosticsShown = false;

function showDiagnostics() {
  // None before and none now: nothing to tell the editor.
  if (!diagnosticsShown && last.errors.length === 0) return;
  diagnosticsShown = last.errors.length > 0;
  const diagnostics = last.errors.map((e) => {
    const r = tokenRange(e.at.offset);
    return { from: r.from, to: r.to, severity: "error", message: errorMessage(e), source: e.kind };
  });
  view.dispatch(setDiagnostics(view.state, diagnostics));
}

// ---- the cursor: the token and the nodes under it ----

function followCursor(state) {
  if (!last) return;
  const head = state.selection.main.head;
  const byte = last.byteOfChar[Math.min(head, last.byteOfChar.length - 1)];
  // The last token starting at or before the cursor, if the cursor is in it or at its end.
  let found = tokenFrom(byte + 1) - 1;
  if (found >= 0 && last.tokens.end[found] < byte) found = -1;
  if (found === currentToken) return;
  currentToken = found;
  for (const el of document.querySelectorAll("#tokens .current")) el.classList.remove("current");
  revealToken(found);
  markCurrentBoxes();
}

function markCurrentBoxes() {
  for (const el of document.querySelectorAll("#picture .current, #outline .current")) el.classList.remove("current");
  if (!last || !last.boxes || currentToken < 0) return;
  const offset = last.tokens.start[currentToken];
  const boxes = last.boxes;
  for (let i = 0; i < boxes.count; i++) {
    if (boxes.at[i] !== offset) continue;
    for (const el of document.querySelectorAll(`[data-box="${i}"]`)) {
      el.classList.add("current");
      if (el.classList.contains("outline-row")) el.scrollIntoView({ block: "nearest" });
    }
  }
}

// ---- the bar: file name, open, examples, share, downloads ----

function setStatus(text, bad = false) {
  const s = $("status");
  s.textContent = text;
  s.classList.toggle("bad", bad);
}

// The name as the banner shows it: daxo appends ".dxo" to a name with no ".".
function completedName(name) {
  return name.includes(".") ? name : name + ".dxo";
}

function baseName() {
  const n = completedName(program.name);
  return (n.split("/").pop() || "program").replace(/\.dxo$/, "");
}

function download(bytes, fileName, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const a = document.createElement("a");
  a.href = url;
  a.download = fileName;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

$("file-name").addEventListener("change", (e) => {
  program.name = e.target.value.trim() || "program.dxo";
  requestRun();
});

$("open-file").addEventListener("change", async (e) => {
  const file = e.target.files[0];
  if (!file) return;
  loadProgram(file.name, new Uint8Array(await file.arrayBuffer()));
  e.target.value = "";
});

for (const ex of EXAMPLES) {
  const option = document.createElement("option");
  option.value = ex.name;
  option.textContent = ex.name;
  $("examples").append(option);
}
$("examples").addEventListener("change", (e) => {
  const ex = EXAMPLES.find((x) => x.name === e.target.value);
  if (ex) loadProgram(ex.name, Uint8Array.from(atob(ex.base64), (c) => c.charCodeAt(0)));
  e.target.value = "";
});

$("share").addEventListener("click", () => {
  const fragment = makeFragment(program.name, program.bytes);
  window.history.replaceState(null, "", fragment);
  const field = $("share-link");
  field.value = location.href;
  field.hidden = false;
  field.select();
  if (navigator.clipboard) navigator.clipboard.writeText(location.href).catch(() => {});
  setStatus("The link to this program is in the address bar.");
});

$("download-listing").addEventListener("click", () => {
  if (last) download(last.listing, baseName() + ".out", "application/octet-stream");
});
$("download-svg").addEventListener("click", () => {
  if (svgText !== null) download(svgText, baseName() + ".svg", "image/svg+xml");
  else setStatus("No picture to download: draw it first.", true);
});

for (const tab of document.querySelectorAll("#tabs button")) {
  tab.addEventListener("click", () => {
    for (const t of document.querySelectorAll("#tabs button")) {
      const on = t === tab;
      t.setAttribute("aria-selected", String(on));
      $("tab-" + t.dataset.tab).hidden = !on;
    }
    if (!last) return;
    if (tab.dataset.tab === "tokens") {
      showTokens();
      revealToken(currentToken);
    }
    if (tab.dataset.tab === "tree") requestRun();
  });
}

// ---- start: the program of the fragment, or the sample ----

function openFromFragment() {
  const f = parseFragment(location.hash);
  if (f && f.error) {
    setStatus("Cannot open the link: " + f.error, true);
    return false;
  }
  if (!f) return false;
  forceDraw = false;
  loadProgram(f.name, f.bytes);
  return true;
}

window.addEventListener("hashchange", openFromFragment);
if (!openFromFragment()) {
  const sample = EXAMPLES.find((x) => x.name === "sample.dxo") || EXAMPLES[0];
  if (sample) loadProgram(sample.name, Uint8Array.from(atob(sample.base64), (c) => c.charCodeAt(0)));
}

// For the browser tests and the benchmark.
window.daxoPlayground = {
  view,
  listingView,
  program,
  get last() {
    return last;
  },
  listingText: () => listingView.state.doc.toString(),
};
