// The playground page: an editor on the left, daxo's listing in the middle,
// the tree (picture and outline) and the tokens on the right; on a narrow
// screen, one of them at a time under tabs. Every change runs the front end
// in a worker; the page shows the listing first and the rest after it, and
// the picture once typing pauses.
import { EditorState, StateEffect, StateField, EditorSelection, Compartment } from "@codemirror/state";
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
import { defaultKeymap, history, historyKeymap, selectAll } from "@codemirror/commands";
import { search, searchKeymap, openSearchPanel } from "@codemirror/search";
import { syntaxHighlighting, defaultHighlightStyle } from "@codemirror/language";
import { setDiagnostics, lintGutter } from "@codemirror/lint";
import { daxoLanguage } from "./daxo-language.js";
import { parseFragment, makeFragment, decodeForEditor, offsetMaps, charRange } from "./bytes.js";
import { rowText } from "./tables.js";
import { makeChannel } from "./channel.js";
import { makeOutline } from "./outline.js";
import { makePicture } from "./picture.js";
import { loadChoices, loadWork, saveChoice, saveWork } from "./storage.js";
import FRONT_WORKER_SOURCE from "daxo-front-worker-source";
import DRAW_WORKER_SOURCE from "daxo-draw-worker-source";
import EXAMPLES from "daxo-examples";
// The compare view builds its own pane and reads the page through window.daxoPlayground.
import "./compare.js";
import { makeStepper } from "./stepper.js";

// Trees up to this many boxes are drawn as you type; larger ones on request.
const AUTO_DRAW_LIMIT = 1500;
// Items of the errors list (and underlines) shown at most.
const ERRORS_SHOWN = 500;
// The tokens table draws only the rows in view, each this high (px).
const TOKEN_ROW_HEIGHT = 18;
// Past these sizes a view says so instead of drawing, and the download has it
// all. The listing pane shows the 13 MB listing of a 50,000-line program in
// about 0.5 s, the browser at 0.8 GB; the bound lies a little past it. The rows of
// the outline and the tokens table end before Chromium's limit on an
// element's height (about 33 million px), which a million rows approach.
const LISTING_LIMIT = 16 * 1024 * 1024;
const ROWS_LIMIT = 1000000;
// The picture is made once typing has paused this long (ms).
const PICTURE_PAUSE = 400;

const $ = (id) => document.getElementById(id);
const utf8Strict = new TextDecoder("utf-8", { fatal: true });
const utf8Lossy = new TextDecoder("utf-8");
const encoder = new TextEncoder();

// The program being run: the bytes as they came (from a link or a file) until
// the user edits, then the editor's text as UTF-8.
const program = { name: "sample.dxo", bytes: new Uint8Array(0), fromBytes: true, utf8: true };
// The last result, with the maps between its bytes and the editor's text.
let last = null;
let forceDraw = false;
let currentToken = -1; // the token under the editor's cursor, -1 for none
let currentBox = -1; // the innermost box whose node's span holds the cursor, -1 for none
let svgText = null;

// ---- workers: one for the front end, one for pictures ----

function startWorker(source) {
  const url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
  return new Worker(url);
}

function workerChannel(source, onResult) {
  return makeChannel(startWorker(source), onResult, (event) => {
    setStatus("worker failed: " + (event.message || "unknown error"), true);
  });
}

const front = workerChannel(FRONT_WORKER_SOURCE, onRunResult);
const painter = workerChannel(DRAW_WORKER_SOURCE, onDrawResult);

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
      keymap.of([...defaultKeymap, ...historyKeymap, ...searchKeymap]),
      search({ top: true }),
      EditorView.contentAttributes.of({ "aria-label": "Source" }),
      daxoLanguage,
      syntaxHighlighting(defaultHighlightStyle),
      lintGutter(),
      pointedField,
      // CR is a character of the source, as daxo reads it: lines end at LF only.
      EditorState.lineSeparator.of("\n"),
      EditorView.updateListener.of(onEditorUpdate),
      // A file dropped here opens as a program (see "drop" below), not as text put where it fell.
      EditorView.domEventHandlers({ drop: (e) => holdsFiles(e) && openDropped(e) }),
    ],
  }),
});

// The listing, read-only: CodeMirror draws only the lines in view, so a
// listing of megabytes costs no more to show than a short one. Its search
// reaches every line (the browser's find sees only the lines drawn), and
// Ctrl+A selects the whole listing.
const wrapListing = new Compartment();
const listingView = new EditorView({
  parent: $("listing"),
  state: EditorState.create({
    doc: "",
    extensions: [
      EditorState.readOnly.of(true),
      EditorState.lineSeparator.of("\n"),
      EditorState.tabSize.of(8),
      highlightSpecialChars(),
      drawSelection(),
      search({ top: true }),
      keymap.of([...searchKeymap, { key: "Mod-a", run: selectAll }]),
      wrapListing.of([]),
      // A tab stop of its own, so that the keyboard can scroll it.
      EditorView.contentAttributes.of({ "aria-label": "Listing", "aria-readonly": "true", tabindex: "0" }),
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
// The time of the last edit, for the picture's pause.
let lastEdit = 0;

// Called on every change to the program (the stepper's replay ends there).
const changeListeners = [];

function onEditorUpdate(update) {
  if (update.docChanged) for (const f of changeListeners) f();
  if (update.docChanged && !loading) {
    program.fromBytes = false;
    program.bytes = encoder.encode(update.state.doc.toString());
    lastEdit = performance.now();
    keepWork();
    requestRun();
  }
  if (update.selectionSet || update.docChanged) followCursor(update.state);
}

// Shows bytes in the editor and runs them as they are; and keeps them as the
// work, unless they came from a link (kept work stays until the link's
// program is edited).
function loadProgram(name, bytes, fromLink = false) {
  if (keepTimer) saveNow(); // what was typed before goes first
  linkOfWork = fromLink ? location.hash : "";
  program.name = name;
  program.bytes = bytes;
  program.fromBytes = true;
  $("file-name").value = name;
  const decoded = decodeForEditor(bytes);
  loading = true;
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: decoded.text }, selection: { anchor: 0 } });
  loading = false;
  program.utf8 = decoded.valid;
  setStatus(bytesNotice());
  forceDraw = false;
  if (!fromLink) keepWork();
  requestRun();
}

// ---- work kept in the browser ----

// What the status says of the program itself: that its bytes are run as they
// are, until an edit makes them the editor's text.
function bytesNotice() {
  return program.fromBytes && !program.utf8 ? "The file is not valid UTF-8: it runs on its bytes until you edit it." : "";
}

// Saved as you type, a moment after the last key, so that a keystroke does
// not wait for the storage.
let keepTimer = 0;
let keepProblem = null; // the last warning that the work could not be kept
let linkOfWork = ""; // the link in the address the program came from, until an edit of it is kept
function keepWork() {
  clearTimeout(keepTimer);
  keepTimer = setTimeout(saveNow, 200);
}
function saveNow() {
  clearTimeout(keepTimer);
  keepTimer = 0;
  const problem = saveWork(program.name, program.bytes, linkOfWork);
  if (problem) {
    keepProblem = [bytesNotice(), problem].filter(Boolean).join(" ");
    setStatus(keepProblem, true);
    return;
  }
  // Kept now: a warning that it was not is no longer true.
  if ($("status").textContent === keepProblem) setStatus(bytesNotice());
  if (linkOfWork !== "") {
    if (location.hash === linkOfWork) leaveLink();
    linkOfWork = "";
  }
}
// Leaving the page (reload, close) does not wait for the pause. The address
// cannot change any more then: the work kept names the link it came from,
// and wins over that link when the page opens again.
window.addEventListener("pagehide", () => {
  if (keepTimer) saveNow();
});

// A share link's program is shown once: once an edit of it is kept, the
// link leaves the address, so that a reload brings back the edited work, not
// the link. Where nothing can be kept, the link stays: a reload then brings
// back at least the program it holds.
function leaveLink() {
  if (location.hash === "") return;
  window.history.replaceState(null, "", location.pathname + location.search);
}

// ---- running ----

// Whether the tree's views are on screen (the Tree tab, and on a narrow
// screen the Tree pane).
function treeWanted() {
  return !$("tab-tree").hidden && (!narrow.matches || document.body.dataset.pane === "tree");
}

// The stepper's request for the trace, until its run's views are shown:
// {job, resolve}; an edit before then ends it with null.
let traceWanted = null;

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
    dotLimit: forceDraw ? Number.MAX_SAFE_INTEGER : AUTO_DRAW_LIMIT,
    maxErrors: ERRORS_SHOWN,
    listingLimit: LISTING_LIMIT,
  };
  return front.post(message, { requested: performance.now(), bytes: message.bytes, fromBytes: program.fromBytes });
}

// The program run again with its trace: resolves, once every view shows
// that run, with {result (as the page keeps it), trace}, or null when an edit came first.
function requestTrace() {
  const job = requestRun(true);
  return new Promise((resolve) => (traceWanted = { job, resolve }));
}

// What is drawn after the listing, in the next task, so that the listing
// reaches the screen first.
let laterTimer = 0;
let viewsFor = null; // the result the errors, tokens and tree show

function onRunResult(result, job, stale) {
  // A newer request is waiting: this one is already out of date.
  const traced = traceWanted && traceWanted.job === job;
  if (stale || !result.ok) {
    if (traced) endTraceWait(null);
    if (!stale) setStatus("the front end failed: " + result.error, true);
    return;
  }
  const { trace, ...run } = result;
  last = { ...run, id: job.message.id, bytes: job.info.bytes, ...offsetMaps(job.info.bytes) };
  // First what a keystroke changes under the eyes: the listing and the marks.
  showListing(result, job.message.id);
  showDiagnostics();
  const shown = performance.now();
  window.dispatchEvent(
    new CustomEvent("daxo-listing", { detail: { requested: job.info.requested, shown, runMs: result.runMs, nodes: result.nodeCount } }),
  );
  clearTimeout(laterTimer);
  const shownLast = last;
  laterTimer = setTimeout(() => {
    if (last !== shownLast) return;
    showErrors();
    showTokens();
    showTree();
    followCursor(view.state, true);
    viewsFor = shownLast;
    window.dispatchEvent(new CustomEvent("daxo-views", { detail: { requested: job.info.requested, shown: performance.now() } }));
    schedulePicture();
    if (traced && traceWanted && traceWanted.job === job) endTraceWait({ result: shownLast, trace });
  }, 0);
}

// The run whose listing the pane shows.
let shownListing = -1;
// While the stepper holds the pane, it shows the listing as far as written.
let listingHeld = false;

function holdListing(on) {
  listingHeld = on;
  shownListing = -1;
  if (!on && last) showListing(last, last.id);
}

function showListing(result, id) {
  if (listingHeld) return;
  let note = "";
  const limit = $("listing-limit");
  if (result.listingSize > LISTING_LIMIT) {
    const whole = result.listingKept === result.listingSize;
    limit.replaceChildren(
      whole
        ? `The listing is ${megabytes(result.listingSize)}: too large to show here. `
        : `The listing is ${megabytes(result.listingSize)}: too large to show or keep here (daxo writes it in full). `,
      downloadButton(whole ? "Download the listing" : `Download its first ${megabytes(result.listingKept)}`, "download-listing-limit", downloadListing),
    );
    limit.hidden = false;
    if (shownListing !== -2) setListingText("");
    shownListing = -2;
    $("listing-note").textContent = "";
    return;
  }
  limit.hidden = true;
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

function megabytes(n) {
  return (n / (1024 * 1024)).toFixed(1) + " MiB";
}

function downloadButton(text, id, onClick) {
  const button = document.createElement("button");
  button.type = "button";
  button.id = id;
  button.textContent = text;
  button.addEventListener("click", onClick);
  return button;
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

// ---- the listing's tools: search, copy, wrap ----

$("search-listing").addEventListener("click", () => {
  openSearchPanel(listingView);
});

$("copy-listing").addEventListener("click", async () => {
  if (!last) return;
  if (last.listingSize > LISTING_LIMIT) {
    setStatus("The listing is too large to copy: download it.", true);
    return;
  }
  const text = utf8Lossy.decode(last.listing);
  try {
    await navigator.clipboard.writeText(text);
    setStatus(`The listing is copied (${text.length} characters).`);
  } catch {
    // No clipboard for this page: select it all, for Ctrl+C.
    listingView.focus();
    selectAll(listingView);
    setStatus("The listing is selected: press Ctrl+C to copy it.");
  }
});

// Wrapping is a choice kept across reloads, where the browser keeps anything.
function wrapLines(on) {
  $("wrap-listing").checked = on;
  listingView.dispatch({ effects: wrapListing.reconfigure(on ? EditorView.lineWrapping : []) });
}
$("wrap-listing").addEventListener("change", (e) => {
  wrapLines(e.target.checked);
  saveChoice("wrap", e.target.checked);
});
wrapLines(loadChoices().wrap === true);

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

// The editor range of bytes start..end: whole characters, so not empty
// unless end <= start, even for a byte inside a character.
function rangeOf(start, end) {
  const r = charRange(last.charOfByte, start, end);
  const n = view.state.doc.length;
  return { from: Math.min(r.from, n), to: Math.min(r.to, n) };
}

// The editor range of the token that starts at byte offset, or an empty range there.
function tokenRange(offset) {
  const i = tokenFrom(offset);
  const found = i < last.tokens.count && last.tokens.start[i] === offset;
  const r = found ? rangeOf(offset, last.tokens.end[i]) : rangeOf(offset, offset);
  return { from: r.from, to: r.to, token: found ? i : -1 };
}

function pointAt(range) {
  view.dispatch({ effects: setPointed.of(range) });
}

// Selects range in the editor; the mouse moves the focus there, the keyboard
// keeps it where it is.
function selectRange(range, keepFocus = false) {
  view.dispatch({
    selection: EditorSelection.single(range.from, range.to),
    effects: [EditorView.scrollIntoView(range.from, { y: "center" }), setPointed.of(null)],
  });
  if (!keepFocus) view.focus();
}

// ---- the tree: outline and picture ----

// A box's source: its node's span (for a missing part, its parent's), or
// the node's token when the span is unknown or empty.
function boxRange(boxes, i) {
  if (boxes.at[i] < 0 && boxes.parent[i] >= 0) i = boxes.parent[i];
  if (boxes.spanStart[i] >= 0 && boxes.spanEnd[i] > boxes.spanStart[i]) return rangeOf(boxes.spanStart[i], boxes.spanEnd[i]);
  return boxes.at[i] >= 0 ? tokenRange(boxes.at[i]) : { from: 0, to: 0 };
}

const outline = makeOutline($("outline"), {
  onPoint: (i) => pointAt(i >= 0 && last && last.boxes ? boxRange(last.boxes, i) : null),
  onSelect: (i, byKeyboard) => last && last.boxes && selectRange(boxRange(last.boxes, i), byKeyboard),
});

const picture = makePicture($("picture-pane"), $("picture"), {
  onPoint: (i) => pointAt(i >= 0 && last && last.boxes ? boxRange(last.boxes, i) : null),
  onSelect: (i) => last && last.boxes && selectRange(boxRange(last.boxes, i)),
  zoomIn: $("zoom-in"),
  zoomOut: $("zoom-out"),
  fit: $("zoom-fit"),
  reset: $("zoom-reset"),
});

function showTree() {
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
let pictureTimer = 0;
function schedulePicture() {
  clearTimeout(pictureTimer);
  if (!treeWanted() || !last.boxes) return;
  const wait = Math.max(0, lastEdit + PICTURE_PAUSE - performance.now());
  pictureTimer = setTimeout(showPicture, wait);
}

function showPicture() {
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
  if (stale || !last || job.info.result !== last) return;
  if (!result.ok) {
    $("picture-note").textContent = "the picture could not be drawn: " + result.error;
    return;
  }
  svgText = result.svg;
  picture.show(result.svg);
  $("picture-note").textContent = `${job.info.result.nodeCount} boxes`;
  markCurrentBoxes(false);
  window.dispatchEvent(
    new CustomEvent("daxo-picture", { detail: { requested: job.info.requested, shown: performance.now(), drawMs: result.drawMs } }),
  );
}

// ---- tokens ----

// The tokens table draws the rows in view only, so a long program costs no
// more than a short one; spacer rows keep the scroll height. The rows are
// kept and only their cells' texts change, and the pane's scroll place and
// height are kept from its events, so that drawing the table after a
// keystroke forces no layout of the page. The table has the keyboard's focus
// as a whole and names its active row (aria-activedescendant).
const tokensScroll = $("tokens-scroll");
const tokensPane = { top: 0, height: 0, head: 0 };
const tokenRows = [];
const tokensBody = document.createElement("tbody");
const spacerAbove = spacer();
const spacerBelow = spacer();
tokensBody.append(spacerAbove, spacerBelow);
$("tokens").tBodies[0].replaceWith(tokensBody);
let activeToken = -1; // the row the keyboard is on

function showTokens() {
  const n = last.tokens.count;
  const tooMany = n > ROWS_LIMIT;
  $("tokens-note").textContent = tooMany ? `${n} tokens: too many to list here (the listing's trace has them all).` : `${n} tokens`;
  if ($("tab-tokens").hidden) return;
  const shownRows = tooMany ? 0 : n;
  $("tokens").setAttribute("aria-rowcount", String(shownRows + 1));
  const first = Math.min(shownRows, Math.max(0, Math.floor(tokensPane.top / TOKEN_ROW_HEIGHT) - 5));
  const count = Math.ceil(tokensPane.height / TOKEN_ROW_HEIGHT) + 10;
  const end = Math.min(shownRows, first + count);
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
    tr.id = "token-" + i;
    tr.setAttribute("aria-rowindex", String(i + 2));
    const mark = (i === currentToken ? "current" : "") + (i === activeToken ? " active" : "");
    if (tr.className !== mark) tr.className = mark;
    const cells = [String(i), `${t.line[i]}:${t.column[i]}`, t.kindNames[t.kind[i]], rowText(t, i)];
    for (let c = 0; c < 4; c++) {
      const td = tr.cells[c];
      if (td.textContent !== cells[c]) td.textContent = cells[c];
    }
  });
  setSpacer(spacerAbove, first);
  setSpacer(spacerBelow, shownRows - end);
  if (activeToken >= first && activeToken < end) $("tokens").setAttribute("aria-activedescendant", "token-" + activeToken);
  else $("tokens").removeAttribute("aria-activedescendant");
}

function spacer() {
  const tr = document.createElement("tr");
  tr.className = "spacer";
  tr.setAttribute("aria-hidden", "true");
  return tr;
}

function setSpacer(tr, rows) {
  const height = rows * TOKEN_ROW_HEIGHT + "px";
  if (tr.style.height !== height) tr.style.height = height;
}

tokensScroll.addEventListener(
  "scroll",
  (e) => {
    tokensPane.top = e.target.scrollTop;
    if (last) showTokens();
  },
  { passive: true },
);
new ResizeObserver(() => {
  tokensPane.top = tokensScroll.scrollTop;
  tokensPane.height = tokensScroll.clientHeight;
  tokensPane.head = $("tokens").tHead.offsetHeight;
  if (last) showTokens();
}).observe(tokensScroll);
$("tokens").addEventListener("mouseover", (e) => {
  const tr = e.target.closest("tr[data-token]");
  pointAt(tr && last ? tokenRange(last.tokens.start[Number(tr.dataset.token)]) : null);
});
$("tokens").addEventListener("mouseleave", () => pointAt(null));
$("tokens").addEventListener("click", (e) => {
  const tr = e.target.closest("tr[data-token]");
  if (!tr || !last) return;
  activeToken = Number(tr.dataset.token);
  selectRange(tokenRange(last.tokens.start[activeToken]));
});
$("tokens").addEventListener("focus", () => {
  if (last && activeToken < 0 && last.tokens.count > 0) moveToToken(currentToken >= 0 ? currentToken : 0);
});
$("tokens").addEventListener("keydown", (e) => {
  if (!last || last.tokens.count === 0) return;
  const n = last.tokens.count;
  const page = Math.max(1, Math.floor((tokensPane.height - tokensPane.head) / TOKEN_ROW_HEIGHT) - 1);
  const at = Math.max(0, activeToken);
  const moves = { ArrowDown: at + 1, ArrowUp: at - 1, PageDown: at + page, PageUp: at - page, Home: 0, End: n - 1 };
  if (e.key in moves) moveToToken(Math.max(0, Math.min(n - 1, moves[e.key])));
  else if (e.key === "Enter" || e.key === " ") selectRange(tokenRange(last.tokens.start[at]), true);
  else return;
  e.preventDefault();
});

function moveToToken(i) {
  activeToken = i;
  revealToken(i);
}

// Keeps token i in view of the table and draws it.
function revealToken(i) {
  if ($("tab-tokens").hidden || i < 0) return;
  const top = i * TOKEN_ROW_HEIGHT;
  const { top: scrolled, height, head } = tokensPane;
  if (top < scrolled || top + TOKEN_ROW_HEIGHT > scrolled + height - head) {
    tokensScroll.scrollTop = Math.max(0, top - height / 2);
    tokensPane.top = tokensScroll.scrollTop;
  }
  showTokens();
}

// ---- errors: worded by the front end's error writer, as daxo-dump --errors=text words them ----

const ERROR_KINDS = ["lexical", "syntax", "memory"];

// While the stepper replays the parse: how many of the errors had been
// reported at its step (the list and the underlines show only those); null otherwise.
let errorsSoFar = null;

function limitErrors(count) {
  if (count === errorsSoFar) return;
  errorsSoFar = count;
  if (!last) return;
  showErrorLimit();
  showDiagnostics(true);
}

// Hides the errors not yet reported, and says how many are shown.
function showErrorLimit() {
  const errors = last.errors;
  const n = last.errorCount;
  const items = $("errors").children;
  const shown = errorsSoFar === null ? errors.count : Math.min(errorsSoFar, errors.count);
  for (let i = 0; i < items.length; i++) items[i].hidden = i >= shown;
  let count = n === 0 ? "(none)" : n > errors.count ? `(${n}, first ${errors.count} shown)` : `(${n})`;
  if (errorsSoFar !== null) count = `(${Math.min(errorsSoFar, n)} so far, of ${n}: the rest are hidden while stepping)`;
  $("error-count").textContent = count;
}

function showErrors() {
  const errors = last.errors;
  const list = document.createElement("ol");
  list.id = "errors";
  list.setAttribute("aria-labelledby", "errors-title");
  for (let i = 0; i < errors.count; i++) {
    const li = document.createElement("li");
    const item = document.createElement("button");
    item.type = "button";
    item.className = "error " + (ERROR_KINDS[errors.kind[i]] || "");
    const where = document.createElement("b");
    where.textContent = `${errors.line[i]}:${errors.column[i]}`;
    item.append(where, " ", rowText(errors, i));
    const offset = errors.offset[i];
    item.addEventListener("mouseenter", () => last && pointAt(tokenRange(offset)));
    item.addEventListener("mouseleave", () => pointAt(null));
    item.addEventListener("focus", () => last && pointAt(tokenRange(offset)));
    item.addEventListener("blur", () => pointAt(null));
    // A click moves to the editor; Enter or Space from the keyboard keeps the focus on the list.
    item.addEventListener("click", (e) => last && selectRange(tokenRange(offset), e.detail === 0));
    li.append(item);
    list.append(li);
  }
  list.addEventListener("keydown", (e) => {
    const item = e.target.closest("button");
    if (!item || (e.key !== "ArrowDown" && e.key !== "ArrowUp")) return;
    const li = e.key === "ArrowDown" ? item.parentElement.nextElementSibling : item.parentElement.previousElementSibling;
    if (li) li.firstChild.focus();
    e.preventDefault();
  });
  $("errors").replaceWith(list);
  showErrorLimit();
}

// Whether the editor underlines any error now.
let diagnosticsShown = false;

function showDiagnostics(force = false) {
  const errors = last.errors;
  const shown = errorsSoFar === null ? errors.count : Math.min(errorsSoFar, errors.count);
  // None before and none now: nothing to tell the editor.
  if (!diagnosticsShown && shown === 0 && !force) return;
  diagnosticsShown = shown > 0;
  const diagnostics = [];
  for (let i = 0; i < shown; i++) {
    const r = tokenRange(errors.offset[i]);
    diagnostics.push({ from: r.from, to: r.to, severity: "error", message: rowText(errors, i), source: ERROR_KINDS[errors.kind[i]] });
  }
  view.dispatch(setDiagnostics(view.state, diagnostics));
}

// ---- the cursor: the token and the nodes under it ----

function followCursor(state, redraw = false) {
  if (!last) return;
  const head = state.selection.main.head;
  const byte = last.byteOfChar[Math.min(head, last.byteOfChar.length - 1)];
  // The last token starting at or before the cursor, if the cursor is in it or at its end.
  let found = tokenFrom(byte + 1) - 1;
  if (found >= 0 && last.tokens.end[found] < byte) found = -1;
  const node = innermostBox(byte);
  if (found === currentToken && node === currentBox && !redraw) return;
  const moved = found !== currentToken || node !== currentBox;
  currentToken = found;
  currentBox = node;
  revealToken(found);
  markCurrentBoxes(moved);
}

// The innermost box whose node's span holds the byte (its end included), or -1.
function innermostBox(byte) {
  const boxes = last && last.boxes;
  let best = -1;
  if (!boxes) return best;
  for (let i = 0; i < boxes.count; i++) {
    if (boxes.missing[i] || boxes.spanStart[i] < 0 || boxes.spanStart[i] > byte || boxes.spanEnd[i] < byte) continue;
    if (best < 0 || boxes.depth[i] > boxes.depth[best]) best = i;
  }
  return best;
}

// Marks the innermost box around the cursor, in the outline and the picture,
// and brings it into view when the cursor moved.
function markCurrentBoxes(scroll) {
  const set = new Set();
  if (last && last.boxes && currentBox >= 0 && currentBox < last.boxes.count) set.add(currentBox);
  if (last && last.boxes) outline.markCurrent(set);
  picture.markCurrent(set, scroll);
  if (scroll && set.size) outline.reveal(set.values().next().value, true);
}

// The stepper's step: the lookahead's row marked in the tokens table, the
// boxes of the node made last marked in the outline and the picture, and
// those of the nodes not yet made at the event told apart (nodeMadeAt: by
// node id, the event that made it); the cursor marks its own again once it
// moves, or when the stepper ends (endStep).
let stepBoxes = null; // {nodeMadeAt, boxes, madeAt: by box, boxOf: by node id}
function showStep(token, node, at, nodeMadeAt) {
  if (!last) return;
  currentToken = token;
  revealToken(token);
  const boxes = last.boxes;
  const set = new Set();
  if (boxes) {
    if (!stepBoxes || stepBoxes.nodeMadeAt !== nodeMadeAt || stepBoxes.boxes !== boxes) stepBoxes = boxesByMaking(boxes, nodeMadeAt);
    const b = node >= 0 && node < stepBoxes.boxOf.length ? stepBoxes.boxOf[node] : -1;
    if (b >= 0) set.add(b);
    outline.markMade({ madeAt: stepBoxes.madeAt, at });
    picture.markMade(stepBoxes.madeAt, at);
  }
  currentBox = set.size ? set.values().next().value : -1;
  if (boxes) outline.markCurrent(set);
  picture.markCurrent(set, set.size > 0);
}

// Each box's making: its node's event, or for the mark of a missing part its
// parent's; never made, past every event.
function boxesByMaking(boxes, nodeMadeAt) {
  const NEVER = 0x7fffffff;
  const madeAt = new Int32Array(boxes.count);
  const boxOf = new Int32Array(nodeMadeAt.length).fill(-1);
  for (let i = 0; i < boxes.count; i++) {
    const n = boxes.node[i];
    if (n >= 0 && n < nodeMadeAt.length) {
      boxOf[n] = i;
      madeAt[i] = nodeMadeAt[n] >= 0 ? nodeMadeAt[n] : NEVER;
    } else {
      // Boxes come in pre-order: the parent's making is known.
      madeAt[i] = boxes.parent[i] >= 0 ? madeAt[boxes.parent[i]] : NEVER;
    }
  }
  return { nodeMadeAt, boxes, madeAt, boxOf };
}

function endStep() {
  stepBoxes = null;
  outline.markMade(null);
  picture.markMade(null);
  followCursor(view.state, true);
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

// The listing, or as much of it as the page keeps, named so.
function downloadListing() {
  if (!last) return;
  const part = last.listingKept < last.listingSize ? `.first-${megabytes(last.listingKept).replace(" ", "")}` : "";
  download(last.listing, baseName() + part + ".out", "application/octet-stream");
}

$("file-name").addEventListener("change", (e) => {
  program.name = e.target.value.trim() || "program.dxo";
  keepWork();
  requestRun();
});

async function openFile(file) {
  loadProgram(file.name, new Uint8Array(await file.arrayBuffer()));
  leaveLink();
}

$("open-button").addEventListener("click", () => $("open-file").click());
$("open-file").addEventListener("change", async (e) => {
  const file = e.target.files[0];
  if (!file) return;
  await openFile(file);
  e.target.value = "";
});

// A file dropped on the page opens as Open… opens it, its bytes as they are:
// the editor would put its text, decoded, where it fell, and the browser
// would leave the page for it. The compare view takes the files dropped on it.
function holdsFiles(e) {
  return e.dataTransfer !== null && [...e.dataTransfer.types].includes("Files");
}
document.addEventListener("dragover", (e) => {
  if (holdsFiles(e)) e.preventDefault();
});
function openDropped(e) {
  e.preventDefault();
  if (e.dataTransfer.files.length > 0) openFile(e.dataTransfer.files[0]);
  return true;
}
document.addEventListener("drop", (e) => {
  if (holdsFiles(e) && !e.defaultPrevented) openDropped(e);
});

for (const ex of EXAMPLES) {
  const option = document.createElement("option");
  option.value = ex.name;
  option.textContent = ex.name;
  $("examples").append(option);
}
$("examples").addEventListener("change", (e) => {
  const ex = EXAMPLES.find((x) => x.name === e.target.value);
  if (ex) {
    loadProgram(ex.name, Uint8Array.from(atob(ex.base64), (c) => c.charCodeAt(0)));
    leaveLink();
  }
  e.target.value = "";
});

async function copyText(text, done) {
  try {
    await navigator.clipboard.writeText(text);
    setStatus(done);
  } catch {
    setStatus("Select the text in the field above and copy it.");
  }
}

$("share").addEventListener("click", () => {
  if (keepTimer) saveNow(); // kept as it stands, before the link names it
  const fragment = makeFragment(program.name, program.bytes);
  window.history.replaceState(null, "", fragment);
  linkOfWork = location.hash;
  $("share-box").hidden = false;
  const field = $("share-link");
  field.value = location.href;
  field.select();
  // A file:// address names a file on this machine: the link opens the
  // program only where the page lies at the same place.
  const local = location.protocol === "file:";
  $("share-note").textContent = local
    ? "This page was opened from a file: the link opens only where the page lies at the same place. Elsewhere, open the page and paste the fragment (from # on) after its address."
    : "";
  copyText(location.href, local ? "The link is copied; it opens only where the page lies at the same place." : "The link is copied and in the address bar.");
});
$("copy-fragment").addEventListener("click", () => {
  const fragment = makeFragment(program.name, program.bytes);
  $("share-link").value = fragment;
  $("share-link").select();
  copyText(fragment, "The fragment is copied: paste it after the page's address.");
});

$("download-listing").addEventListener("click", downloadListing);
$("download-svg").addEventListener("click", () => {
  if (svgText !== null) download(svgText, baseName() + ".svg", "image/svg+xml");
  else setStatus("No picture to download: draw it first.", true);
});

// ---- tabs: Tree and Tokens; on a narrow screen, one pane at a time (the compare view among them) ----

const narrow = window.matchMedia("(max-width: 899px)");

function selectTab(name) {
  for (const t of document.querySelectorAll("#tabs button")) {
    const on = t.dataset.tab === name;
    t.setAttribute("aria-selected", String(on));
    t.tabIndex = on ? 0 : -1;
    $("tab-" + t.dataset.tab).hidden = !on;
  }
  if (!last) return;
  if (name === "tokens") {
    showTokens();
    revealToken(currentToken);
  }
  if (name === "tree") requestRun();
}

function selectPane(name) {
  document.body.dataset.pane = name;
  for (const t of document.querySelectorAll("#pane-tabs button")) {
    const on = t.dataset.pane === name;
    t.setAttribute("aria-selected", String(on));
    t.tabIndex = on ? 0 : -1;
  }
  if (name === "tree" || name === "tokens") selectTab(name);
  if (name === "listing") listingView.requestMeasure();
  if (name === "editor") view.requestMeasure();
  // The compare view (compare.js) opens with its tab.
  window.dispatchEvent(new CustomEvent("daxo-pane", { detail: { pane: name } }));
}

// Arrows move between the tabs of a tab list, as tab lists do.
function tabKeys(list, select, key) {
  list.addEventListener("keydown", (e) => {
    const tabs = [...list.querySelectorAll("button")];
    const at = tabs.indexOf(e.target);
    if (at < 0 || (e.key !== "ArrowRight" && e.key !== "ArrowLeft")) return;
    const next = tabs[(at + (e.key === "ArrowRight" ? 1 : tabs.length - 1)) % tabs.length];
    next.focus();
    select(next.dataset[key]);
    e.preventDefault();
  });
}

for (const tab of document.querySelectorAll("#tabs button")) tab.addEventListener("click", () => selectTab(tab.dataset.tab));
for (const tab of document.querySelectorAll("#pane-tabs button")) tab.addEventListener("click", () => selectPane(tab.dataset.pane));
tabKeys($("tabs"), selectTab, "tab");
tabKeys($("pane-tabs"), selectPane, "pane");
for (const t of document.querySelectorAll("#pane-tabs button")) t.tabIndex = t.getAttribute("aria-selected") === "true" ? 0 : -1;
// The pane a narrow screen would show for element, or null outside the panes.
function paneOf(element) {
  if (!(element instanceof Element)) return null;
  if (element.closest("#errors-pane")) return "errors";
  if (element.closest("#left")) return "editor";
  if (element.closest("#middle")) return "listing";
  if (element.closest("#right")) return $("tab-tokens").hidden ? "tree" : "tokens";
  if (element.closest("#compare")) return "compare";
  return null;
}

// The browser drops the focus of an element that leaves the screen before
// the page hears of the new width, so the last one focused is kept.
let lastFocused = null;
document.addEventListener("focusin", (e) => (lastFocused = e.target));

narrow.addEventListener("change", () => {
  // Narrowed, an open compare view (compare.js) keeps the screen as its tab.
  // Otherwise the focus must not be lost with a pane gone from the screen:
  // its pane is shown and it is focused again; with the compare view, its tab takes the focus.
  if (narrow.matches && document.body.classList.contains("daxo-comparing")) selectPane("compare");
  const focused = document.activeElement;
  const lost = !focused || focused === document.body || focused.getClientRects().length === 0;
  if (narrow.matches && lost && lastFocused && lastFocused.isConnected) {
    const pane = paneOf(lastFocused);
    if (pane && document.body.dataset.pane !== "compare") selectPane(pane);
    if (lastFocused.getClientRects().length > 0) lastFocused.focus({ preventScroll: true });
    else document.querySelector(`#pane-tabs button[data-pane=${document.body.dataset.pane}]`).focus();
  }
  if (last) requestRun();
});

// ---- start: the program of the link, the work kept, or the sample ----

function openFromFragment() {
  const f = parseFragment(location.hash);
  if (f && f.error) {
    setStatus("Cannot open the link: " + f.error, true);
    return false;
  }
  if (!f) return false;
  if (keepTimer) saveNow(); // what was typed before the link came
  const kept = loadWork();
  if (kept && kept.link === location.hash) {
    loadProgram(kept.name, kept.bytes); // the link's program, edited
    leaveLink();
    return true;
  }
  loadProgram(f.name, f.bytes, true);
  return true;
}

window.addEventListener("hashchange", openFromFragment);
if (!openFromFragment()) {
  const kept = loadWork();
  if (kept) {
    loadProgram(kept.name, kept.bytes);
  } else {
    const sample = EXAMPLES.find((x) => x.name === "sample.dxo") || EXAMPLES[0];
    if (sample) loadProgram(sample.name, Uint8Array.from(atob(sample.base64), (c) => c.charCodeAt(0)));
  }
}

// For the browser tests, the benchmark and the page's other views.
window.daxoPlayground = {
  view,
  listingView,
  program,
  get last() {
    return last;
  },
  listingText: () => listingView.state.doc.toString(),
  // Every view shows the run of the program as it stands, and none is coming.
  settled: () => last !== null && viewsFor === last && front.idle() && program.bytes.length === last.bytes.length && program.bytes.every((b, i) => b === last.bytes[i]),
  selectPane,
  selectTab,
  charOf,
  rangeOf,
  requestTrace,
  limitErrors,
  holdListing,
  onChange: (f) => changeListeners.push(f),
  showStep,
  endStep,
  listingLimit: LISTING_LIMIT,
  megabytes,
};

// The stepper, beside the listing.
const stepper = makeStepper(window.daxoPlayground);
document.querySelector("#middle .pane-head").append(stepper.button);
$("listing").before(stepper.panel);
window.daxoPlayground.stepper = stepper;
