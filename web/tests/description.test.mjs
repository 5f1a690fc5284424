// The module's description of itself (web/entry.cpp, daxo_describe) and
// the page's sources: the JS names the module's parts, columns and kinds only
// by the keys the description gives, and holds none of the front end's
// numbers, names or fixed texts, which it reads from the description.
//   node --test web/tests/description.test.mjs   (PLAYGROUND=path/to/daxo-playground.html)
import { test, before } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { root, html } from "./browser.mjs";

// web/build.sh leaves the module beside the page, in wasm/web/.
const wasmJs = path.join(path.dirname(html), "wasm", "web", "daxo-wasm.js");
const srcDir = path.join(root, "web", "src");

let description;
let module;

before(async () => {
  assert.ok(fs.existsSync(wasmJs), `no module at ${wasmJs} (bash web/build.sh)`);
  module = await createRequire(import.meta.url)(wasmJs)();
  const at = module._daxo_describe();
  assert.notEqual(at, 0);
  description = JSON.parse(new TextDecoder().decode(module.HEAPU8.subarray(at, module.HEAPU8.indexOf(0, at))));
});

// Every source of the page and its workers, without comments, and with the
// editor grammar's keyword list taken out: like the grammars in editors/, it
// is tied to the scanner's reserved words by editors/check_keywords.py.
function sources() {
  return fs
    .readdirSync(srcDir)
    .filter((f) => f.endsWith(".js"))
    .map((f) => {
      const text = fs
        .readFileSync(path.join(srcDir, f), "utf8")
        .replace(/\/\*[\s\S]*?\*\//g, "")
        .replace(/(^|[^:\\])\/\/[^\n]*/g, "$1")
        .replace(/\bKEYWORDS\s*=\s*\[[^\]]*\]/, "KEYWORDS = []");
      return { file: f, text };
    });
}

// The string literals of a source (quoted or template, without escapes read).
function literals(text) {
  return [...text.matchAll(/"((?:[^"\\\n]|\\.)*)"|'((?:[^'\\\n]|\\.)*)'|`((?:[^`\\]|\\.)*)`/g)].map((m) => m[1] ?? m[2] ?? m[3]);
}

test("the module describes each part, its form and a table's columns", () => {
  const parts = Object.entries(description.parts);
  assert.ok(parts.length > 0);
  const numbers = parts.map(([, p]) => p.number);
  assert.equal(new Set(numbers).size, numbers.length, "one number per part");
  for (const [name, p] of parts) {
    assert.ok(["stream", "table", "table-blocks", "json", "text"].includes(p.form), `${name}: form ${p.form}`);
    if (p.form === "table" || p.form === "table-blocks") {
      assert.ok(p.columns.length >= 2, `${name}: columns`);
      if (p.columns.includes("textEnd")) assert.equal(p.columns.at(-1), "textEnd", `${name}: the text's end comes last`);
      assert.equal(new Set(p.columns).size, p.columns.length, `${name}: columns named once`);
      // A type per column, wider ones first, so that each column's view is aligned.
      const bytes = { i32: 4, i16: 2, u8: 1 };
      assert.equal(p.types.length, p.columns.length, `${name}: a type per column`);
      assert.ok(p.types.every((t, k) => bytes[t] && (k === 0 || bytes[t] <= bytes[p.types[k - 1]])), `${name}: types ${p.types}`);
      if (p.columns.includes("textEnd")) assert.equal(p.types.at(-1), "i32", `${name}: the text's end in 32 bits`);
    } else {
      assert.equal(p.columns, undefined, `${name}: columns only for a table`);
    }
  }
  // Past the parts the module has, it hands back nothing.
  const past = Math.max(...numbers) + 1;
  assert.equal(module._daxo_part(past), 0);
  assert.equal(module._daxo_part_length(past), 0);
  assert.equal(module._daxo_part(-1), 0);
  for (const key of ["tokenKinds", "roles", "errorKinds", "traceKinds"]) assert.ok(description[key].length > 0, key);
  assert.ok(Number.isInteger(description.pieceLimit) && description.pieceLimit > 0);
  assert.match(description.sourceEnding, /^\.\w+$/);
  assert.ok(description.tokenKinds[description.endOfInput]);
});

// What of the front end's a source holds: the names the page shows or
// tells apart (the token kinds, the roles, the error kinds), the ending a
// file name is completed with, the piece length, a part by its number, a
// table's columns or the trace's kinds spelled out in a list of its own.
function copiesIn(file, text) {
  const names = new Set([...description.tokenKinds, ...description.roles, ...description.errorKinds]);
  const found = [];
  for (const lit of literals(text)) {
    if (names.has(lit)) found.push(`${file}: the name "${lit}"`);
    if (lit.includes(description.sourceEnding)) found.push(`${file}: the ending in "${lit}"`);
  }
  if (text.includes("\\" + description.sourceEnding)) found.push(`${file}: the ending in a pattern`);
  if (new RegExp(`(^|[^\\w.])${description.pieceLimit}(?![\\w.])`).test(text)) found.push(`${file}: the piece length`);
  if (/_daxo_part(_length|_ok)?\(\s*\d/.test(text)) found.push(`${file}: a part by number`);
  // The listing's own texts: the page reads no listing back (the compare view runs daxo-check's comparison).
  for (const t of ["DAXO COMPILATION", "Syntax tree:"]) if (text.includes(t)) found.push(`${file}: the listing's "${t}"`);
  for (const list of [...Object.values(description.parts).map((p) => p.columns || []), description.traceKinds]) {
    for (let k = 0; k + 1 < list.length; k++) {
      const pair = new RegExp(`["'\`]${list[k]}["'\`]\\s*,\\s*["'\`]${list[k + 1]}["'\`]`);
      if (pair.test(text)) found.push(`${file}: the list of "${list[k]}", "${list[k + 1]}", ...`);
    }
  }
  return found;
}

test("the page's JS holds none of the front end's numbers, names and fixed texts", () => {
  const src = sources();
  assert.ok(src.length > 5, "no sources found");
  assert.deepEqual(src.flatMap(({ file, text }) => copiesIn(file, text)), []);
});

test("the check finds each kind of copy", () => {
  const d = description;
  const samples = [
    `const k = "${d.tokenKinds[3]}";`,
    `const r = ['${d.roles[2]}'];`,
    `const e = \`${d.errorKinds[1]}\`;`,
    `const n = name + "${d.sourceEnding}";`,
    `const base = name.replace(/\\${d.sourceEnding}$/, "");`,
    `const PIECE = ${d.pieceLimit};`,
    `const p = m._daxo_part(1);`,
    `const FIELDS = ["${d.parts.tokens.columns[0]}", "${d.parts.tokens.columns[1]}"];`,
    `const KINDS = ["${d.traceKinds[0]}", "${d.traceKinds[1]}"];`,
  ];
  for (const s of samples) assert.ok(copiesIn("sample.js", s).length > 0, s);
  assert.deepEqual(copiesIn("clean.js", "const t = readPart(m, \"tokens\"); const n = PIECE + 1;"), []);
});

test("the page's way into the front end reads nothing back from the listing", () => {
  // It makes the tokens' displays and the tree's lines with the front end's
  // own functions; the listing only passes through it, to the page.
  const entry = fs.readFileSync(path.join(root, "web", "entry.cpp"), "utf8");
  for (const text of ["DAXO COMPILATION", "Syntax tree:"]) assert.ok(!entry.includes(text), `entry.cpp holds "${text}"`);
  assert.match(entry, /fillTokenDisplay\(/);
  assert.match(entry, /fillTreeLine\(/);
});
