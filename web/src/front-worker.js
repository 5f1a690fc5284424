// The playground's front-end worker: runs the front end (WebAssembly built
// from the same sources as daxo) off the page's thread, so typing stays
// smooth. It loads the front end alone; pictures have a worker of their own.
import createDaxo from "daxo-wasm";
import DESCRIPTION from "daxo-description";
import { readTable, tableCollector, buffersOf } from "./tables.js";
import { utf8Change } from "./bytes.js";

// The module's memory past which this worker retires after a run (bytes).
const MEMORY_KEPT = 256 * 1024 * 1024;
// The most of a listing kept for its download: a chain of 100,000 "+" lists
// 20 GB, which no page can hold; daxo writes such a listing in full.
const LISTING_KEPT = 256 * 1024 * 1024;

let daxo = null; // the front end's module, once loaded
// The listing of the last run, whose text the page shows unless that result
// was dropped: {id, bytes, length (in UTF-16 code units)}, or null when it
// was not valid UTF-8.
let lastListing = null;

async function frontEnd() {
  if (daxo === null) daxo = await createDaxo();
  return daxo;
}

// The listing as the module writes it out, a block at a time: the bytes, or
// past limit a Blob, which the browser may keep on disk, so that a listing
// the page will not show stays in neither this worker nor the page. Unless
// kept past limit, a listing past it is only measured: the page shows no
// such listing, and its download runs the program again to get it (the
// Blobs of 1 MiB of random bytes, once edited, took 170 MB a run in the
// browser's own process, two or three runs at a time until collected).
function listingCollector(limit, keepPastLimit) {
  let blocks = [];
  let held = 0;
  let size = 0;
  let measureOnly = false;
  const parts = [];
  return {
    add(ptr, length) {
      size += length;
      if (measureOnly) return;
      if (size > limit && !keepPastLimit) {
        measureOnly = true;
        blocks = [];
        return;
      }
      // Past LISTING_KEPT only counted.
      if (size - length >= LISTING_KEPT) return;
      length = Math.min(length, LISTING_KEPT - (size - length));
      blocks.push(daxo.HEAPU8.slice(ptr, ptr + length));
      held += length;
      if (held > limit) {
        parts.push(new Blob(blocks));
        blocks = [];
        held = 0;
      }
    },
    size: () => size,
    kept: () => Math.min(size, LISTING_KEPT),
    result() {
      if (measureOnly) return null;
      if (parts.length) return new Blob([...parts, ...blocks]);
      const bytes = new Uint8Array(size);
      let at = 0;
      for (const b of blocks) {
        bytes.set(b, at);
        at += b.length;
      }
      return bytes;
    },
  };
}

// The bytes of the part the module describes under name.
function partBytes(m, name) {
  const part = DESCRIPTION.parts[name].number;
  const ptr = m._daxo_part(part);
  const len = m._daxo_part_length(part);
  return ptr === 0 ? new Uint8Array(0) : m.HEAPU8.slice(ptr, ptr + len);
}

const utf8 = new TextDecoder("utf-8");
const utf8Strict = new TextDecoder("utf-8", { fatal: true });

// The part named, read as its form says: a table's columns, a JSON
// document (null when the part is empty) or a text.
function readPart(m, name) {
  const d = DESCRIPTION.parts[name];
  const bytes = partBytes(m, name);
  if (d.form === "table") return readTable(bytes, d.columns, d.types);
  if (d.form === "json") return bytes.length > 0 ? JSON.parse(utf8.decode(bytes)) : null;
  return utf8.decode(bytes);
}

function toHeap(m, bytes) {
  const ptr = m._malloc(Math.max(bytes.length, 1));
  if (ptr === 0) return 0;
  m.HEAPU8.set(bytes, ptr);
  return ptr;
}

// One run over the bytes. The tree's boxes only when the page shows them and
// there are at most boxLimit, its DOT only when it is small enough to draw;
// errors past maxErrors are only counted. With msg.trace, the same run also
// records the trace of the parse (for the stepper): its events and the
// rules' productions.
async function run(msg) {
  const m = await frontEnd();
  const t0 = performance.now();
  const src = toHeap(m, msg.bytes);
  const name = toHeap(m, new TextEncoder().encode(msg.name + "\0"));
  if (src === 0 || name === 0) throw new Error("out of memory for the source");
  const out = listingCollector(msg.listingLimit, msg.keepListing);
  m.daxoListingOut = out.add;
  const trace = DESCRIPTION.parts.trace;
  const events = msg.trace ? tableCollector(trace.columns, trace.types) : null;
  m.daxoTraceOut = (ptr, length) => events.add(m.HEAPU8.subarray(ptr, ptr + length));
  let status = (msg.trace ? m._daxo_trace : m._daxo_run)(src, msg.bytes.length, name, msg.maxErrors);
  m._free(src);
  m._free(name);
  const nodeCount = m._daxo_node_count();
  const wantBoxes = msg.wantTree && nodeCount <= msg.boxLimit;
  if (wantBoxes) status |= m._daxo_make_boxes();
  let dot = null;
  if (wantBoxes && nodeCount <= msg.dotLimit) {
    m._daxo_make_dot();
    dot = readPart(m, "dot");
  }
  const listingSize = out.size();
  const listing = out.result();
  const tokens = readPart(m, "tokens");
  tokens.kindNames = DESCRIPTION.tokenKinds;
  tokens.kindWords = DESCRIPTION.tokenWords;
  const boxes = wantBoxes ? readPart(m, "boxes") : null;
  if (boxes) boxes.roleNames = DESCRIPTION.roles;
  const result = {
    status,
    listing,
    listingSize,
    listingKept: out.kept(),
    listingChange: listingSize <= msg.listingLimit ? listingChange(msg.id, listing) : forgetListing(),
    listingOk: m._daxo_listing_ok() === 1,
    tokens,
    errors: readPart(m, "errors"),
    causes: readPart(m, "causes"),
    errorCount: m._daxo_error_count(),
    boxes,
    nodeCount,
    dot,
    trace: msg.trace ? { events: events.result(), rules: readPart(m, "rules").rules } : null,
    comparison: msg.compare && listing instanceof Uint8Array ? compare(m, listing, msg.compare, msg.name) : null,
    runMs: performance.now() - t0,
    // The module's memory grows to what the largest run needed and never
    // shrinks: after a run that took more than MEMORY_KEPT, the page ends
    // this worker and a fresh one takes the next run (it starts in about 0.1 s).
    retire: m.HEAPU8.length > MEMORY_KEPT,
  };
  if (result.retire) daxo = null;
  return result;
}

// daxo-check's comparison of the listing given ({bytes, id}) with daxo's,
// made by the module; with the id it answers.
function compare(m, listing, given, fileName) {
  const expected = toHeap(m, listing);
  const got = toHeap(m, given.bytes);
  const name = toHeap(m, new TextEncoder().encode(fileName + "\0"));
  const at = expected && got && name ? m._daxo_compare(expected, listing.length, got, given.bytes.length, name) : 0;
  for (const p of [expected, got, name]) if (p) m._free(p);
  if (at === 0) throw new Error("out of memory for the comparison");
  return { ...JSON.parse(utf8.decode(m.HEAPU8.subarray(at, m.HEAPU8.indexOf(0, at)))), id: given.id };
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

// A listing the page does not show is no base for the next change.
function forgetListing() {
  lastListing = null;
  return null;
}

self.onmessage = async (event) => {
  const msg = event.data;
  try {
    const result = await run(msg);
    const transfer = buffersOf(result, result.tokens, result.errors, result.causes, result.boxes, result.trace && result.trace.events);
    self.postMessage({ id: msg.id, ok: true, ...result }, transfer);
  } catch (err) {
    self.postMessage({ id: msg.id, ok: false, error: String((err && err.message) || err) });
  }
};
