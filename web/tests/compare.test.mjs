// The compare view in headless Chromium: for a table of edited listings of
// a program (with its errors and tree), the view marks the edited line and
// column on both sides, in view, with the section; the link of a trace line
// selects its token in the editor; an opened file keeps its bytes (CR LF).
//   node --test web/tests/compare.test.mjs   (PLAYGROUND=path/to/daxo-playground.html)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launchStrict, pageUrl, openProgram, html } from "./browser.mjs";

// A program with a lexical and a syntax error, so every section shows.
const SOURCE = "{ compare }\nint x;\nread x write x;\nif 0 < x then write 'a' ! end\n";

let close;
let page;
let listing;

before(async () => {
  ({ close, page } = await launchStrict());
  await openProgram(page, pageUrl(html, "compare.dxo", Buffer.from(SOURCE)));
  listing = Buffer.from(await page.evaluate(() => Array.from(window.daxoPlayground.last.listing)));
});

after(async () => {
  if (close) await close();
});

const lines = () => listing.toString("latin1").split("\n").slice(0, -1);
const join = (ls) => Buffer.from(ls.join("\n") + "\n", "latin1");

// The place of the first byte where b departs from a, worked out from the bytes alone.
function firstDifference(a, b) {
  let i = 0;
  while (i < a.length && i < b.length && a[i] === b[i]) i++;
  let line = 1;
  let start = 0;
  for (let k = 0; k < i; k++) {
    if (a[k] === 10) {
      line++;
      start = k + 1;
    }
  }
  return { line, column: i - start + 1 };
}

// Which line the edit touches and the section it is in, read from the listing's layout.
function sectionOf(n) {
  const l = lines()[n - 1];
  if (n <= 2) return "banner";
  if (l === undefined) return null;
  if (l.startsWith("\t")) return "trace";
  if (/^ *\d+:/.test(l)) return "echo";
  return lines().indexOf("Syntax tree:") <= n ? "tree" : "error";
}

const EDITS = [
  ["a blank lost in a trace line", (ls) => ls.map((l, i) => (i === 5 ? l.replace("ID, name= x", "ID,name= x") : l))],
  ["an echo line dropped", (ls) => ls.filter((l, i) => i !== 6)],
  ["a byte changed in a report", (ls) => ls.map((l) => (l.startsWith(">>>") ? l.replace("line", "lime") : l))],
  ["CR LF on a tree line", (ls) => ls.map((l) => (l.trim().startsWith("Read") ? l + "\r" : l))],
  ["two lines swapped", (ls) => [...ls.slice(0, 8), ls[9], ls[8], ...ls.slice(10)]],
  ["cut after the trace", (ls) => ls.slice(0, ls.indexOf("Syntax tree:") - 1)],
  ["a line too many", (ls) => [...ls, "  extra"]],
];

for (const [name, edit] of EDITS) {
  test(`the compare view marks the place of the edit: ${name}`, async () => {
    const edited = join(edit(lines()));
    const want = firstDifference(listing, edited);
    const shown = await page.evaluate(async (bytes) => {
      await window.daxoCompare.load(Uint8Array.from(bytes));
      const side = (id) => {
        const pane = document.getElementById(id);
        const row = pane.querySelector(".cmp-diff");
        if (!row) return null;
        const col = row.querySelector(".cmp-col");
        const r = row.getBoundingClientRect();
        const p = pane.getBoundingClientRect();
        return { line: Number(row.dataset.line), column: col ? Number(col.dataset.column) : null, inView: r.top >= p.top && r.bottom <= p.bottom };
      };
      return {
        expected: side("compare-expected"),
        got: side("compare-got"),
        summary: document.getElementById("compare-summary").textContent,
        visible: !document.getElementById("compare").hidden,
      };
    }, Array.from(edited));
    assert.ok(shown.visible, "the compare pane shows");
    const section = sectionOf(want.line) || "tree";
    assert.match(shown.summary, new RegExp(`^line ${want.line}, column ${want.column}: differs in ${section}`));
    for (const [which, side] of [["daxo's", shown.expected], ["the edited", shown.got]]) {
      assert.ok(side, `${which} side marks a line`);
      assert.equal(side.line, want.line, `${which} side marks line ${want.line}`);
      assert.ok(side.inView, `${which} side has the marked line in view`);
      // Past the end of a listing there is no column to mark.
      if (side.column !== null) assert.equal(side.column, want.column, `${which} side marks column ${want.column}`);
    }
  });
}

test("the compare view reports the unedited listing the same", async () => {
  const summary = await page.evaluate(async (bytes) => {
    await window.daxoCompare.load(Uint8Array.from(bytes));
    return document.getElementById("compare-summary").textContent;
  }, Array.from(listing));
  assert.equal(summary, "The same as daxo's listing.");
});

test("the compare view links a trace line to its token in the source", async () => {
  const edited = join(lines().map((l, i) => (i === 5 ? l.replace("ID, name= x", "ID,name= x") : l)));
  const selected = await page.evaluate(async (bytes) => {
    await window.daxoCompare.load(Uint8Array.from(bytes));
    document.getElementById("compare-source").click();
    const { view } = window.daxoPlayground;
    const s = view.state.selection.main;
    return { text: view.state.doc.sliceString(s.from, s.to), line: view.state.doc.lineAt(s.from).number };
  }, Array.from(edited));
  assert.deepEqual(selected, { text: "x", line: 2 });
});

test("a listing opened from a file keeps its bytes", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "daxo-compare-"));
  const file = path.join(dir, "student.out");
  fs.writeFileSync(file, Buffer.from(listing.toString("latin1").replace(/\n/g, "\r\n"), "latin1"));
  const input = await page.$("#compare-file");
  await input.uploadFile(file);
  await page.waitForFunction(() => /line ending/.test(document.getElementById("compare-summary").textContent));
  const summary = await page.$eval("#compare-summary", (el) => el.textContent);
  fs.rmSync(dir, { recursive: true, force: true });
  assert.match(summary, /^line 1, column 1: differs in banner.*: line ending/);
});
