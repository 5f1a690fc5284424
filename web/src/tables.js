// The tables that web/entry.cpp makes, read as columns: the row count n (a
// 32-bit integer), then a column of n integers for each field, of the type
// the module's description gives it (the last field of a table with texts
// being where each row's text ends), then the texts' bytes; the description
// names the columns. Nothing deep or made of many small objects crosses from
// the worker to the page (structured cloning is slow for those), and a row's
// text is decoded only when it is shown.

import { decodeForEditor } from "./bytes.js";

const ARRAYS = { i32: Int32Array, i16: Int16Array, u8: Uint8Array };

// The table's columns under the names given, one name per field (with texts
// the last is the text's end, textEnd), of the types given, and its texts.
export function readTable(bytes, names, types) {
  if (bytes.length < 4) bytes = new Uint8Array(4); // a table not made reads as none
  const n = new DataView(bytes.buffer, bytes.byteOffset, 4).getInt32(0, true);
  // Views of the bytes, not copies: a trace of millions of events is a few
  // hundred megabytes, and its copies were most of the stepper's memory.
  const table = { count: n };
  let at = bytes.byteOffset + 4;
  names.forEach((name, k) => {
    const Column = ARRAYS[types[k]];
    table[name] = new Column(bytes.buffer, at, n);
    at += n * Column.BYTES_PER_ELEMENT;
  });
  table.texts = bytes.subarray(at - bytes.byteOffset);
  return table;
}

// A table handed out in blocks (each a table of the same columns, its bytes
// valid only during add): each block's columns copied, and at the end the
// columns whole, each made once the blocks' copies of it are let go, so
// that at most one column is held twice.
export function tableCollector(names, types) {
  let blocks = [];
  let count = 0;
  return {
    add(bytes) {
      const block = readTable(bytes, names, types);
      count += block.count;
      blocks.push(names.map((name) => block[name].slice()));
    },
    result() {
      const table = { count, texts: new Uint8Array(0) };
      names.forEach((name, k) => {
        const column = new ARRAYS[types[k]](count);
        let at = 0;
        for (const b of blocks) {
          column.set(b[k], at);
          at += b[k].length;
          b[k] = null;
        }
        table[name] = column;
      });
      blocks = [];
      return table;
    },
  };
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
