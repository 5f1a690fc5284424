// The module's compare (web/entry.cpp, daxo_compare) when the module's
// memory is spent: a null answer, which the page shows as "out of memory
// for the comparison", and the module still at work afterwards; never an
// abort, which would end the module with the run.
//   node --test web/tests/compare-memory.test.mjs   (PLAYGROUND=path/to/daxo-playground.html)
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { html } from "./browser.mjs";

const wasmJs = path.join(path.dirname(html), "wasm", "web", "daxo-wasm.js");

// The bytes, ended by a zero byte, in the module's memory.
function put(m, text) {
  const bytes = new TextEncoder().encode(text);
  const at = m._malloc(bytes.length + 1);
  assert.notEqual(at, 0);
  m.HEAPU8.set(bytes, at);
  m.HEAPU8[at + bytes.length] = 0;
  return { at, length: bytes.length };
}

test("the compare with no memory left answers null, and compares again once there is", async () => {
  assert.ok(fs.existsSync(wasmJs), `no module at ${wasmJs} (bash web/build.sh)`);
  const m = await createRequire(import.meta.url)(wasmJs)();
  const expected = put(m, "\nDAXO COMPILATION: x.dxo\n   1: write 1\n");
  const got = put(m, "\nDAXO COMPILATION: x.dxo\n   1: write 2\n");
  const name = put(m, "x.dxo");
  const compare = () => m._daxo_compare(expected.at, expected.length, got.at, got.length, name.at);
  // Taken in smaller and smaller blocks, down to less than the compare's buffers.
  const held = [];
  for (let size = 1 << 28; size >= 1 << 16; size >>= 1) {
    for (let at = m._malloc(size); at !== 0; at = m._malloc(size)) held.push(at);
  }
  assert.ok(held.length > 0);
  assert.equal(compare(), 0);
  for (const at of held) m._free(at);
  const at = compare();
  assert.notEqual(at, 0);
  const c = JSON.parse(new TextDecoder().decode(m.HEAPU8.subarray(at, m.HEAPU8.indexOf(0, at))));
  assert.equal(c.same, false);
  assert.deepEqual([c.first.line, c.first.column, c.first.section], [3, 13, "echo"]);
});
