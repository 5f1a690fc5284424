// The playground's worker: runs the front end (WebAssembly built from the
// same sources as daxo) or draws a DOT picture with Graphviz (@viz-js/viz),
// off the page's thread so typing stays smooth. The page starts two of these
// from one script, one per job, so a slow picture never holds up a listing.
import createDaxo from "daxo-wasm";
import { instance as vizInstance } from "@viz-js/viz";
import { treeBoxes, tokenColumns, kindNamesOf, buffersOf } from "./tree.js";
import { utf8Change } from "./bytes.js";

// Numbers of the parts, as web/entry.cpp names them.
const PART_LISTING = 0;
const PART_TOKENS = 1;
const PART_ERRORS = 2;
const PART_TREE = 3;
const PART_DOT = 4;
const PART_KIND_NAMES = 5;

// Pictures of more boxes than this are laid out with a cheaper search.
const LARGE_PICTURE = 300;

let daxo = null; // the front end's module, once loaded
let kindNames = null; // the token kinds' names, by number
let viz = null;
// The listing of the last run, whose text the page shows unless that result
// was dropped: {id, bytes, length (in UTF-16 code units)}, or null when it
// was not valid UTF-8.
let lastListing = null;

async function frontEnd() {
  if (daxo === null) {
    daxo = await createDaxo();
    daxo._daxo_make_kind_names();
    kindNames = kindNamesOf(partJson(daxo, PART_KIND_NAMES));
  }
  return daxo;
}

function partBytes(m, part) {
  const ptr = m._daxo_part(part);
  const len = m._daxo_part_length(part);
  return ptr === 0 ? new Uint8Array(0) : m.HEAPU8.slice(ptr, ptr + len);
}

const utf8 = new TextDecoder("utf-8");
const utf8Strict = new TextDecoder("utf-8", { fatal: true });

function partJson(m, part) {
  const ptr = m._daxo_part(part);
  if (ptr === 0) return null;
  return JSON.parse(utf8.decode(m.HEAPU8.subarray(ptr, ptr + m._daxo_part_length(part))));
}

function toHeap(m, bytes) {
  const ptr = m._malloc(Math.max(bytes.length, 1));
  if (ptr === 0) return 0;
  m.HEAPU8.set(bytes, ptr);
  return ptr;
}

// One run over the bytes. The tree only when the page shows it, its DOT only
// when it is small enough to draw; errors past maxErrors are only counted.
async function run(msg) {
  const m = await frontEnd();
  const t0 = performance.now();
  const src = toHeap(m, msg.bytes);
  const name = toHeap(m, new TextEncoder().encode(msg.name + "\0"));
  if (src === 0 || name === 0) throw new Error("out of memory for the source");
  const status = m._daxo_run(src, msg.bytes.length, name, msg.wantTree ? 1 : 0);
  m._free(src);
  m._free(name);
  const nodeCount = m._daxo_node_count();
  let dot = null;
  if (msg.wantTree && nodeCount <= msg.dotLimit) {
    m._daxo_make_dot();
    dot = utf8.decode(partBytes(m, PART_DOT));
  }
  const tree = msg.wantTree ? partJson(m, PART_TREE) : null;
  const errorsDoc = partJson(m, PART_ERRORS);
  const errors = (errorsDoc && errorsDoc.errors) || [];
  const listing = partBytes(m, PART_LISTING);
  return {
    status,
    listing,
    listingChange: listingChange(msg.id, listing),
    listingOk: m._daxo_part_ok(PART_LISTING) === 1,
    tokens: tokenColumns(partBytes(m, PART_TOKENS), kindNames),
    errors: errors.slice(0, msg.maxErrors),
    errorCount: errors.length,
    file: tree ? tree.file : null,
    boxes: msg.wantTree ? treeBoxes(tree) : null,
    nodeCount,
    dot,
    runMs: performance.now() - t0,
  };
}

// The listing as a change to the last one, so that the page neither decodes
// nor compares the whole listing on every keystroke: {base (the run whose
// listing it changes), from, to, insert}, or null when the page must take the
// whole listing (the first run, or a listing that is not valid UTF-8).
function listingChange(id, bytes) {
  let change = null;
  if (lastListing !== null) change = utf8Change(lastListing.bytes, lastListing.length, bytes);
  let length = change ? change.length : -1;
  if (change === null) {
    try {
      length = utf8Strict.decode(bytes).length;
    } catch {
      length = -1;
    }
  }
  const base = lastListing !== null ? lastListing.id : -1;
  lastListing = length >= 0 ? { id, bytes: bytes.slice(), length } : null;
  return change && { base, from: change.from, to: change.to, insert: change.insert };
}

async function draw(msg) {
  if (viz === null) viz = await vizInstance();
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
    const result = msg.job === "run" ? await run(msg) : await draw(msg);
    const transfer = result.listing ? [result.listing.buffer, ...buffersOf(result.tokens, result.boxes)] : [];
    self.postMessage({ id: msg.id, ok: true, ...result }, transfer);
  } catch (err) {
    self.postMessage({ id: msg.id, ok: false, error: String((err && err.message) || err) });
  }
};
