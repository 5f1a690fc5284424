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
import { parseFragment, makeFragment, decodeForEditor, byteOfCharTable } from "./bytes.js";
import WORKER_SOURCE from "daxo-worker-source";
import EXAMPLES from "daxo-examples";

// Trees up to this many boxes are drawn as you type; larger ones on request.
const AUTO_DRAW_LIMIT = 1500;
// Rows of the tokens table and items of the errors list shown at most.
const TOKEN_ROWS_SHOWN = 5000;
const ERRORS_SHOWN = 500;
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
let svgText = null;

// ---- workers: one for the front end, one for pictures ----

function startWorker() {
  const url = URL.createObjectURL(new Blob([WORKER_SOURCE], { type: "text/javascript" }));
  return new Worker(url);
}

// A job queue of depth one: while a job runs, only the latest request waits.
function makeChannel(onResult) {
  const worker = startWorker();
  const channel = { busy: false, waiting: null, seq: 0 };
  worker.onmessage = (event) => {
    channel.busy = false;
    const waiting = channel.waiting;
    channel.waiting = null;
    if (waiting) send(waiting);
    onResult(event.data, channel.current);
  };
  worker.onerror = (event) => {
    setStatus("worker failed: " + (event.message || "unknown error"), true);
  };
  function send(job) {
    channel.busy = true;
    channel.current = job;
    worker.postMessage(job.message);
  }
  channel.post = (message, info) => {
    const job = { message: { ...message, id: ++channel.seq }, info };
    if (channel.busy) channel.waiting = job;
    else send(job);
  };
  return channel;
}

const front = makeChannel(onRunResult);
const painter = makeChannel(onDrawResult);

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
    wantDot: pictureWanted(),
    dotLimit: forceDraw ? Number.MAX_SAFE_INTEGER : AUTO_DRAW_LIMIT,
  };
  front.post(message, { requested: performance.now(), bytes: message.bytes, fromBytes: program.fromBytes });
}

function onRunResult(result, job) {
  if (!result.ok) {
    setStatus("the front end failed: " + result.error, true);
    return;
  }
  // A newer request is waiting: this one is already out of date.
  if (front.waiting) return;
  const decoded = decodeForEditor(job.info.bytes);
  last = {
    ...result,
    bytes: job.info.bytes,
    charOfByte: decoded.charOfByte,
    byteOfChar: byteOfCharTable(decoded.charOfByte, decoded.text.length),
  };
  last.tokenAt = new Map();
  const tokens = (result.tokens && result.tokens.tokens) || [];
  tokens.forEach((t, i) => {
    if (!last.tokenAt.has(t.start.offset)) last.tokenAt.set(t.start.offset, i);
  });
  showListing(result);
  showErrors();
  showDiagnostics();
  tokensDirty = true;
  if (!$("tab-tokens").hidden) showTokens();
  showOutline();
  const shown = performance.now();
  showPicture();
  followCursor(view.state);
  window.dispatchEvent(
    new CustomEvent("daxo-listing", { detail: { requested: job.info.requested, shown, runMs: result.runMs, nodes: result.nodeCount } }),
  );
}

function showListing(result) {
  let text;
  let note = "";
  try {
    text = utf8Strict.decode(result.listing);
  } catch {
    text = utf8Lossy.decode(result.listing);
    note = "(not valid UTF-8: shown with \uFFFD, the download has the exact bytes)";
  }
  if (!result.listingOk) note = "(the listing could not be made in full)";
  $("listing").textContent = text;
  $("listing-note").textContent = note;
}

// ---- positions ----

function charOf(offset) {
  const map = last.charOfByte;
  const b = Math.max(0, Math.min(offset, map.length - 1));
  return Math.min(map[b], view.state.doc.length);
}

// The editor range of the token that starts at byte offset, or an empty range there.
function tokenRange(offset) {
  const i = last.tokenAt.get(offset);
  const t = i === undefined ? null : last.tokens.tokens[i];
  const from = charOf(offset);
  const to = t ? charOf(t.end.offset) : from;
  return { from, to: Math.max(from, to), token: i };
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

function nodeLabel(n) {
  let s = n.kind;
  if (n.type !== undefined) s += " " + n.type;
  if (n.op !== undefined) s += " " + n.op;
  if (n.number !== undefined) s += " " + n.number;
  if (n.name !== undefined) s += " " + (n.name === null ? "(missing)" : n.name);
  if (n.text !== undefined) s += " " + (n.text === null ? "(missing)" : n.text);
  return s;
}

function boxRange(box) {
  if (box.missing || !box.node.at) {
    const parent = box.parent === undefined ? null : last.boxes[box.parent];
    return parent && !parent.missing && parent.node.at ? tokenRange(parent.node.at.offset) : { from: 0, to: 0 };
  }
  return tokenRange(box.node.at.offset);
}

// The outline: one entry per box, nested by role, collapsible.
function showOutline() {
  const root = document.createElement("ul");
  root.className = "outline";
  const lists = [root];
  const items = [];
  for (const box of last.boxes) {
    const li = document.createElement("li");
    const row = document.createElement("span");
    row.className = "outline-row" + (box.missing ? " missing" : "");
    row.dataset.box = box.index;
    if (box.role !== "root") {
      const role = document.createElement("i");
      role.textContent = box.role;
      row.append(role, " ");
    }
    const label = document.createElement("span");
    label.textContent = box.missing ? "missing" : nodeLabel(box.node);
    row.append(label);
    if (!box.missing && box.node.at) {
      const at = document.createElement("small");
      at.textContent = ` ${box.node.at.line}:${box.node.at.column}`;
      row.append(at);
    }
    li.append(row);
    linkToSource(row, () => boxRange(box));
    lists.length = box.depth + 1;
    lists[box.depth].append(li);
    const sub = document.createElement("ul");
    li.append(sub);
    lists[box.depth + 1] = sub;
    items[box.index] = li;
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
    toggle.addEventListener("click", (e) => {
      e.stopPropagation();
      const closed = li.classList.toggle("closed");
      toggle.textContent = closed ? "\u25B8" : "\u25BE";
      toggle.setAttribute("aria-label", closed ? "expand" : "collapse");
    });
    li.prepend(toggle);
  }
  $("outline").replaceChildren(root);
}

function showPicture() {
  const note = $("picture-note");
  if (!pictureWanted()) return;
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
  painter.post({ job: "draw", dot: last.dot }, { requested: performance.now(), result: last });
}

function onDrawResult(result, job) {
  if (painter.waiting) return;
  if (!result.ok) {
    $("picture-note").textContent = "the picture could not be drawn: " + result.error;
    return;
  }
  svgText = result.svg;
  const holder = $("picture");
  holder.innerHTML = result.svg;
  $("picture-note").textContent = `${job.info.result.nodeCount} boxes`;
  const boxes = job.info.result.boxes;
  for (const g of holder.querySelectorAll("g.node")) {
    const title = g.querySelector("title");
    const m = title && /^n(\d+)$/.exec(title.textContent);
    const box = m ? boxes[Number(m[1])] : undefined;
    if (!box) continue;
    g.dataset.box = box.index;
    linkToSource(g, () => (last && last.boxes === boxes ? boxRange(box) : { from: 0, to: 0 }));
  }
  markCurrentBoxes();
  window.dispatchEvent(
    new CustomEvent("daxo-picture", { detail: { requested: job.info.requested, shown: performance.now(), drawMs: result.drawMs } }),
  );
}

// ---- tokens and errors ----

let tokensDirty = true;

function showTokens() {
  tokensDirty = false;
  const tokens = (last.tokens && last.tokens.tokens) || [];
  const body = document.createElement("tbody");
  const shown = Math.min(tokens.length, TOKEN_ROWS_SHOWN);
  for (let i = 0; i < shown; i++) {
    const t = tokens[i];
    const tr = document.createElement("tr");
    tr.dataset.token = i;
    for (const cell of [String(i), `${t.start.line}:${t.start.column}`, t.kind, t.text]) {
      const td = document.createElement("td");
      td.textContent = cell;
      tr.append(td);
    }
    linkToSource(tr, () => tokenRange(t.start.offset));
    body.append(tr);
  }
  $("tokens").tBodies[0].replaceWith(body);
  $("tokens-note").textContent = shown < tokens.length ? `first ${shown} of ${tokens.length} tokens` : `${tokens.length} tokens`;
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
  const errors = (last.errors && last.errors.errors) || [];
  const list = document.createElement("ol");
  list.id = "errors";
  errors.slice(0, ERRORS_SHOWN).forEach((e) => {
    const li = document.createElement("li");
    li.className = "error " + e.kind;
    const where = document.createElement("b");
    where.textContent = `${e.at.line}:${e.at.column}`;
    li.append(where, " ", errorMessage(e));
    linkToSource(li, () => tokenRange(e.at.offset));
    list.append(li);
  });
  $("errors").replaceWith(list);
  $("error-count").textContent = errors.length ? `(${errors.length})` : "(none)";
}

function showDiagnostics() {
  const errors = (last.errors && last.errors.errors) || [];
  const diagnostics = errors.slice(0, ERRORS_SHOWN).map((e) => {
    const r = tokenRange(e.at.offset);
    return { from: r.from, to: r.to, severity: "error", message: errorMessage(e), source: e.kind };
  });
  view.dispatch(setDiagnostics(view.state, diagnostics));
}

// ---- the cursor: the token and the nodes under it ----

let currentToken = -1;

function followCursor(state) {
  if (!last || !last.tokens) return;
  const tokens = last.tokens.tokens;
  const head = state.selection.main.head;
  const byte = last.byteOfChar[Math.min(head, last.byteOfChar.length - 1)];
  // The last token starting at or before the cursor.
  let lo = 0;
  let hi = tokens.length - 1;
  let found = -1;
  while (lo <= hi) {
    const mid = (lo + hi) >> 1;
    if (tokens[mid].start.offset <= byte) {
      found = mid;
      lo = mid + 1;
    } else hi = mid - 1;
  }
  if (found >= 0 && tokens[found].end.offset < byte) found = -1;
  if (found === currentToken) return;
  currentToken = found;
  for (const el of document.querySelectorAll(".current")) el.classList.remove("current");
  if (found >= 0) {
    const row = document.querySelector(`#tokens tr[data-token="${found}"]`);
    if (row) {
      row.classList.add("current");
      row.scrollIntoView({ block: "nearest" });
    }
  }
  markCurrentBoxes();
}

function markCurrentBoxes() {
  for (const el of document.querySelectorAll("#picture .current, #outline .current")) el.classList.remove("current");
  if (!last || currentToken < 0) return;
  const offset = last.tokens.tokens[currentToken].start.offset;
  for (const box of last.boxes) {
    if (box.missing || !box.node.at || box.node.at.offset !== offset) continue;
    for (const el of document.querySelectorAll(`[data-box="${box.index}"]`)) {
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

function baseName() {
  const n = last ? last.file || program.name : program.name;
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
    if (tab.dataset.tab === "tokens" && tokensDirty) showTokens();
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
window.daxoPlayground = { view, program, get last() { return last; } };
