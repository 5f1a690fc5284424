// The tables that web/entry.cpp makes, read as columns: 32-bit integers (the
// row count n, then a column of n for each field, the last field being where
// each row's text ends), then the texts' bytes; the module's description
// names the columns. Nothing deep or made of many small objects crosses from
// the worker to the page (structured cloning is slow for those), and a row's
// text is decoded only when it is shown.

import { decodeForEditor } from "./bytes.js";

// The table's columns under the names given, one name per field (the last
// is the text's end, textEnd), and its texts.
export function readTable(bytes, names) {
  const n = bytes.length >= 4 ? new DataView(bytes.buffer, bytes.byteOffset, 4).getInt32(0, true) : 0;
  const ints = new Int32Array(bytes.buffer, bytes.byteOffset, 1 + names.length * n);
  // Views of the bytes, not copies: a trace of millions of events is a few
  // hundred megabytes, and its copies were most of the stepper's memory.
  const table = { count: n, texts: bytes.subarray(4 * (1 + names.length * n)) };
  names.forEach((name, k) => (table[name] = ints.subarray(1 + k * n, 1 + (k + 1) * n)));
  return table;
}

// Row i's text; each byte that starts no valid UTF-8 sequence becomes U+FFFD.
export function rowText(table, i) {
  const from = i > 0 ? table.textEnd[i - 1] : 0;
  return decodeForEditor(table.texts.subarray(from, table.textEnd[i])).text;
}

// The buffers of the typed arrays of columns, each once, to transfer rather than copy.
export function buffersOf(...tables) {
  const out = new Set();
  for (const t of tables) {
    if (!t) continue;
    for (const v of Object.values(t)) if (ArrayBuffer.isView(v)) out.add(v.buffer);
  }
  return [...out];
}
