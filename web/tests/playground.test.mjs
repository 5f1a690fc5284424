// The playground in headless Chromium: the listing byte for byte for every
// golden listing and example, the picture's boxes and roles, errors in the
// editor, the links between tree and source, the share link, opening a file,
// and no request of any kind.
//   node --test web/tests/playground.test.mjs   (PLAYGROUND=path/to/daxo-playground.html, DAXO=path/to/daxo)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launchStrict, pageUrl, openProgram, waitForPicture, root, html, daxo, daxoDump } from "./browser.mjs";
import { ERRORS_SHOWN } from "../src/limits.js";

let browser;
let close;
let page;
let cdp;

before(async () => {
  ({ browser, close, page } = await launchStrict());
  cdp = await browser.target().createCDPSession();
});

after(async () => {
  if (close) await close();
});

// Clicks the button and returns the bytes of the file it downloads.
async function downloadFrom(selector) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "daxo-download-"));
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: dir, eventsEnabled: true });
  let name = null;
  const done = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("no download from " + selector)), 20000);
    const onBegin = (e) => (name = e.suggestedFilename);
    const onProgress = (e) => {
      if (e.state === "completed" || e.state === "canceled") {
        clearTimeout(timer);
        cdp.off("Browser.downloadWillBegin", onBegin);
        cdp.off("Browser.downloadProgress", onProgress);
        e.state === "completed" ? resolve() : reject(new Error("download canceled"));
      }
    };
    cdp.on("Browser.downloadWillBegin", onBegin);
    cdp.on("Browser.downloadProgress", onProgress);
  });
  await page.click(selector);
  await done;
  const bytes = fs.readFileSync(path.join(dir, name));
  fs.rmSync(dir, { recursive: true, force: true });
  return { name, bytes };
}

// The text of the listing pane (an editor that draws only the lines in view).
function listingPane(p) {
  return p.evaluate(() => window.daxoPlayground.listingText());
}

function utf8OrNull(bytes) {
  try {
    return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    return null;
  }
}

// ---- the listing, byte for byte ----

const cases = [];
for (const dir of ["tests/listings", "examples"]) {
  for (const f of fs.readdirSync(path.join(root, dir)).sort()) {
    if (f.endsWith(".dxo")) cases.push({ dir, name: f });
  }
}

test("every golden listing and example, byte for byte", async (t) => {
  assert.ok(cases.length > 0, "no programs found");
  for (const c of cases) {
    await t.test(`${c.dir}/${c.name}`, async () => {
      const source = fs.readFileSync(path.join(root, c.dir, c.name));
      const expected = fs.readFileSync(path.join(root, c.dir, c.name.replace(/\.dxo$/, ".out")));
      await openProgram(page, pageUrl(html, c.name, source));
      const { name, bytes } = await downloadFrom("#download-listing");
      assert.equal(name, c.name.replace(/\.dxo$/, ".out"));
      assert.ok(Buffer.compare(bytes, expected) === 0, `downloaded listing differs (${bytes.length} bytes, expected ${expected.length})`);
      const text = utf8OrNull(expected);
      const pane = await listingPane(page);
      if (text !== null) assert.ok(pane === text, "the listing pane differs from the listing");
      else assert.match(await page.$eval("#listing-note", (e) => e.textContent), /not valid UTF-8/);
      // And the pane draws it: its second line is the banner.
      const drawn = await page.$$eval("#listing .cm-line", (ls) => ls.slice(0, 2).map((l) => l.textContent));
      assert.equal(drawn[1], "DAXO COMPILATION: " + c.name);
    });
  }
});

// Bytes no golden file holds, against daxo itself: the name completed, a CR
// line end, a lone 0xFF after a name, a zero byte in a comment, no newline.
const byteCases = [
  { name: "prog", bytes: Buffer.from("read x\r\nwrite x\r\n") },
  { name: "odd.txt", bytes: Buffer.from([0x78, 0xff, 0x3a, 0x3d, 0x31, 0x0a, 0x7b, 0x00, 0x7d, 0x0d, 0x77]) },
  { name: "utf8.dxo", bytes: Buffer.from("write '\u00e9t\u00e9 \u{1F600}';\nx := 'a\u00e9") },
  { name: "empty.dxo", bytes: Buffer.alloc(0) },
];

test("bytes run exactly as daxo runs them", { skip: !fs.existsSync(daxo) && `no daxo at ${daxo}` }, async (t) => {
  for (const c of byteCases) {
    await t.test(c.name, async () => {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), "daxo-bytes-"));
      const file = c.name.includes(".") ? c.name : c.name + ".dxo";
      fs.writeFileSync(path.join(dir, file), c.bytes);
      const expected = execFileSync(daxo, [c.name], { cwd: dir });
      fs.rmSync(dir, { recursive: true, force: true });
      await openProgram(page, pageUrl(html, c.name, c.bytes));
      const { bytes } = await downloadFrom("#download-listing");
      assert.ok(Buffer.compare(bytes, expected) === 0, `listing differs:\n${bytes}\n---\n${expected}`);
    });
  }
});

// ---- the picture ----

// The tree lines of daxo's listing for source, without their indentation.
function treeLines(source) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "daxo-tree-"));
  fs.writeFileSync(path.join(dir, "tree.dxo"), source);
  const listing = execFileSync(daxo, ["tree.dxo"], { cwd: dir }).toString("utf8");
  fs.rmSync(dir, { recursive: true, force: true });
  return listing.slice(listing.lastIndexOf("\nSyntax tree:\n") + 14).split("\n").filter((l) => l !== "").map((l) => l.trimStart());
}

// Programs with every kind of node among them, missing parts and all. The
// picture's boxes and the outline's rows say what the listing's tree line
// says for each node; a missing part is a box of its own.
const pictures = [
  {
    source: "int x;\nread x;\nif 0 < x then write x end\n",
    roles: ["body", "names", "body", "body", "condition", "left", "right", "then", "value"],
  },
  { source: "repeat x := x + 1 until x > 9", roles: ["body", "body", "value", "left", "right", "condition", "left", "right"] },
  {
    source: "if true then write 1 else write 'a' end; do read y while y",
    roles: ["body", "condition", "then", "value", "else", "value", "body", "body", "condition"],
  },
  // write with no expression: its value is a missing part, drawn as such.
  { source: "write ;", roles: ["body", "value"], missing: 1 },
  { source: "bool b; string s; float f, g; double d;\nb := false; s := 'it''s'; f := 3.14 * (f - 2) / g; d := d >= 1; d := d <= 2; d := d = 3\n" },
  // Four parts left missing (the listing shows where the parser went on).
  { source: "x := ; if then end; repeat until", missing: 4 },
];

test("the picture's and the outline's texts are the listing's tree lines, with the roles on the edges", { skip: !fs.existsSync(daxo) && `no daxo at ${daxo}` }, async (t) => {
  for (const p of pictures) {
    await t.test(JSON.stringify(p.source), async () => {
      await openProgram(page, pageUrl(html, "tree.dxo", Buffer.from(p.source)));
      await waitForPicture(page);
      // Boxes in the order of their DOT names (n0, n1, ...), which is pre-order;
      // edges in the order of the box they lead to.
      const drawn = await page.$$eval("#picture g.node", (gs) =>
        gs
          .map((g) => [Number(g.querySelector("title").textContent.slice(1)), g.querySelector("text").textContent])
          .sort((a, b) => a[0] - b[0])
          .map((x) => x[1]),
      );
      const edges = await page.$$eval("#picture g.edge", (gs) =>
        gs
          .map((g) => [Number(/n(\d+)$/.exec(g.querySelector("title").textContent)[1]), g.querySelector("text")?.textContent])
          .sort((a, b) => a[0] - b[0])
          .map((x) => x[1]),
      );
      const rows = await page.$$eval("#outline .outline-row", (rs) => rs.map((r) => [r.querySelector("i").textContent, r.querySelector(".label").textContent]));
      assert.equal(drawn.filter((d) => d === "missing").length, p.missing || 0);
      assert.deepEqual(drawn.filter((d) => d !== "missing"), treeLines(p.source));
      assert.deepEqual(rows.map((r) => r[1]), drawn, "the outline's rows are the picture's boxes");
      // The role before each row but the root's is the role on the edge into its box.
      assert.deepEqual(rows.slice(1).map((r) => r[0].trim()), edges);
      if (p.roles) assert.deepEqual(edges, p.roles);
    });
  }
});

// The tokens table: each token as the listing's trace line shows it. Where
// a case gives none, the displays are read from daxo's own listing at the
// places its trace events give: each token's trace line ends where the
// listing stood at its "token" event, and (where no display holds a tab)
// starts at the last tab before that.
const lastLine = "{ a line longer than a piece, cut in a name } write " + "x".repeat(220) + "abcdefgh; write 1";
const traceCases = [
  { source: "int x;\nread x;\nif 0 < x then write 'a' else x := 3.5 end\n" },
  { source: "x := 'abc\n{ open\nwrite 1\n" },
  { source: "read 5 ;; @ y\n" },
  { source: "write x", traces: ["reserved word: write", "ID, name= x", "EOF"] },
  // Pieces of long lines have the next trace or echo on their line.
  { source: fs.readFileSync(path.join(root, "tests", "listings", "scan_pieces.dxo"), "latin1") },
  { source: "write 1;\n" + lastLine },
  { source: lastLine + "\nwrite 2\n" },
  // The last line, without a newline, holds what reads as a trace: its echo
  // and the first token's trace are on one listing line.
  { source: "write 1;\n'a\t2: b'", traces: ["reserved word: write", "INT, val= 1", ";", "STR,name= 'a\t2: b'", "EOF"] },
  { source: "'\t1: x' {\t1: y}", traces: ["STR,name= '\t1: x'", "EOF"] },
  { source: "x\t1: y" },
  // After a report's blanks, on one line with a last echo.
  { source: "x := 1 y := '\t1: z'", traces: ["ID, name= x", ":=", "INT, val= 1", "ID, name= y", ":=", "STR,name= '\t1: z'", "EOF"] },
];

// Each token's display as daxo's listing of source traces it (see above).
function tracedDisplays(source) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "daxo-trace-"));
  fs.writeFileSync(path.join(dir, "t.dxo"), Buffer.from(source, "latin1"));
  const listing = execFileSync(daxo, ["t.dxo"], { cwd: dir });
  const dump = path.join(path.dirname(daxo), "dump", "daxo-dump");
  let json;
  try {
    json = execFileSync(dump, ["--trace=json", "t.dxo"], { cwd: dir, maxBuffer: 1 << 28 });
  } catch (e) {
    json = e.stdout; // exit 1: the source has errors
  }
  const trace = JSON.parse(json.toString("utf8"));
  fs.rmSync(dir, { recursive: true, force: true });
  return trace.events
    .filter((e) => e.kind === "token")
    .map((e) => {
      const line = listing.subarray(0, e.listing - 1); // without its newline
      const tab = line.lastIndexOf("\t");
      return line.subarray(tab).toString("latin1").replace(/^\t\d+: /, "");
    });
}

test("the tokens table shows each token as the listing's trace shows it", { skip: !fs.existsSync(daxo) && `no daxo at ${daxo}` }, async (t) => {
  for (const c of traceCases) {
    await t.test(JSON.stringify(c.source.slice(0, 60)), async () => {
      const expected = c.traces || tracedDisplays(c.source);
      await openProgram(page, pageUrl(html, "t.dxo", Buffer.from(c.source, "latin1")));
      await page.click("#tabs button[data-tab=tokens]");
      await page.waitForFunction((n) => document.querySelectorAll("#tokens tr[data-token]").length === n, {}, expected.length);
      const shown = await page.$$eval("#tokens tr[data-token]", (rows) => rows.map((r) => r.cells[3].textContent));
      assert.deepEqual(shown, expected);
      await page.click("#tabs button[data-tab=tree]");
    });
  }
});

test("the picture downloads as SVG", async () => {
  await openProgram(page, pageUrl(html, "loops.dxo", fs.readFileSync(path.join(root, "examples", "loops.dxo"))));
  await waitForPicture(page);
  const { name, bytes } = await downloadFrom("#download-svg");
  assert.equal(name, "loops.svg");
  const svg = bytes.toString("utf8");
  assert.match(svg, /<svg[\s>]/);
  assert.equal((svg.match(/class="node"/g) || []).length, await page.$$eval("#picture g.node", (g) => g.length));
});

// ---- errors ----

// daxo-dump's error messages for source, with their places.
function dumpErrors(source) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "daxo-err-"));
  fs.writeFileSync(path.join(dir, "err.dxo"), source);
  let out = "";
  try {
    out = execFileSync(daxoDump, ["--errors=text", "err.dxo"], { cwd: dir }).toString("utf8");
  } catch (e) {
    out = e.stdout.toString("utf8"); // exit 1: the source has errors
  }
  fs.rmSync(dir, { recursive: true, force: true });
  // Each report as the page's row words it: the code, the place and the
  // message, then the note of what it follows from, if any.
  const rows = [];
  for (const l of out.split("\n")) {
    const error = /^err\.dxo:(\d+):(\d+): error\[([A-Z]+\d+)\]: (.*)$/.exec(l);
    const note = /^err\.dxo:\d+:\d+: note: (.*)$/.exec(l);
    if (error) rows.push(`${error[3]} ${error[1]}:${error[2]} ${error[4]}`);
    else if (note && rows.length) rows[rows.length - 1] += ` ${note[1]}`;
  }
  return rows;
}

const errorCases = [
  // A missing ";": reported at "write", which is underlined at column 8.
  { source: "read x write x\n", line: 1, column: 8, text: "write" },
  { source: "int x;\nx := (1 + 2;\n", line: 2, column: 12, text: ";" },
  // At the end of the file: the error says it found the end of the input.
  { source: "if x then", line: 1, column: 10, text: "", last: "found the end" },
  { source: "x := 'abc\n{ open", line: 1, column: 6, text: "'abc" },
];

test("errors are underlined at their columns and worded as daxo-dump words them", { skip: !fs.existsSync(daxoDump) && `no daxo-dump at ${daxoDump}` }, async (t) => {
  for (const c of errorCases) {
    await t.test(JSON.stringify(c.source), async () => {
      await openProgram(page, pageUrl(html, "err.dxo", Buffer.from(c.source)));
      await page.waitForFunction(() => document.querySelectorAll("#errors li").length > 0);
      const listed = await page.$$eval("#errors li", (lis) => lis.map((li) => li.textContent));
      const expected = dumpErrors(c.source);
      assert.ok(expected.length > 0);
      assert.deepEqual(listed, expected);
      assert.match(listed[0], new RegExp(`^[A-Z]+\\d+ ${c.line}:${c.column} `));
      if (c.last) assert.match(listed[listed.length - 1], /unexpected end of input/);
      if (c.text === "") return;
      await page.waitForSelector(".cm-lintRange-error");
      const marks = await page.$$eval(".cm-lintRange-error", (els) =>
        els.map((el) => {
          const line = el.closest(".cm-line");
          const r = document.createRange();
          r.setStart(line, 0);
          r.setEndBefore(el);
          const lines = [...document.querySelectorAll(".cm-content .cm-line")];
          return { text: el.textContent, column: r.toString().length + 1, line: lines.indexOf(line) + 1 };
        }),
      );
      assert.deepEqual(marks[0], { text: c.text, column: c.column, line: c.line });
      // Hovering the underline shows the message.
      const mark = await page.$(".cm-lintRange-error");
      await mark.hover();
      await page.waitForSelector(".cm-tooltip-lint", { timeout: 5000 });
      const tip = await page.$eval(".cm-tooltip-lint", (e) => e.textContent);
      const message = listed[0].slice(listed[0].indexOf(" ", listed[0].indexOf(" ") + 1) + 1);
      assert.ok(tip.includes(message.split(" this follows from ")[0]), tip);
    });
  }
});

test("past the errors the page lists, every error is counted, and the error tokens show their errors", { skip: !fs.existsSync(daxoDump) && `no daxo-dump at ${daxoDump}` }, async () => {
  const source = "x := @ 1;\n".repeat(300);
  const expected = dumpErrors(source);
  assert.ok(expected.length > ERRORS_SHOWN, `${expected.length} errors`);
  await openProgram(page, pageUrl(html, "err.dxo", Buffer.from(source)));
  await page.waitForFunction(() => document.querySelectorAll("#errors li").length > 0);
  const listed = await page.$$eval("#errors li", (lis) => lis.map((li) => li.textContent));
  assert.deepEqual(listed, expected.slice(0, ERRORS_SHOWN));
  assert.equal(await page.$eval("#error-count", (e) => e.textContent), `(${expected.length}, first ${ERRORS_SHOWN} shown)`);
  // The tokens table at its end, far past the errors listed.
  const displays = tracedDisplays(source);
  await page.click("#tabs button[data-tab=tokens]");
  await page.$eval("#tokens-scroll", (e) => (e.scrollTop = e.scrollHeight));
  await page.waitForFunction((n) => document.querySelector(`#tokens tr[data-token="${n - 1}"]`), {}, displays.length);
  const rows = await page.$$eval("#tokens tr[data-token]", (trs) => trs.map((r) => [Number(r.dataset.token), r.cells[3].textContent]));
  assert.ok(rows.length > 10 && rows.some(([, text]) => /^ERROR /.test(text)), JSON.stringify(rows.slice(-3)));
  for (const [i, text] of rows) assert.equal(text, displays[i], `token ${i}`);
  await page.click("#tabs button[data-tab=tree]");
});

// ---- tree and source, both ways ----

function selectedText() {
  return page.evaluate(() => {
    const { view } = window.daxoPlayground;
    const s = view.state.selection.main;
    return view.state.sliceDoc(s.from, s.to);
  });
}

test("clicking a node selects its span; the cursor marks token and node", async () => {
  const source = "int x;\nread x;\nif 0 < x then write x end\n";
  await openProgram(page, pageUrl(html, "link.dxo", Buffer.from(source)));
  await waitForPicture(page);
  for (const [label, token] of [["If", "if 0 < x then write x end"], ["Op: <", "0 < x"], ["Const: Integer: 0", "0"], ["Read: x", "read x"]]) {
    const boxes = await page.$$("#picture g.node");
    let clicked = false;
    for (const g of boxes) {
      const text = await g.$eval("text", (t) => t.textContent);
      if (text !== label) continue;
      await g.click();
      clicked = true;
      break;
    }
    assert.ok(clicked, "no box " + label);
    assert.equal(await selectedText(), token, "clicking " + label);
  }
  // The cursor on the "<" of line 3: its token row and the node made there.
  await page.click("#tabs button[data-tab=tokens]");
  await page.evaluate(() => {
    const { view } = window.daxoPlayground;
    const pos = view.state.doc.line(3).from + 5;
    view.dispatch({ selection: { anchor: pos } });
  });
  const row = await page.$eval("#tokens tr.current", (tr) => [...tr.cells].map((c) => c.textContent));
  assert.deepEqual(row.slice(1), ["3:6", "LT", "<"]);
  await page.click("#tabs button[data-tab=tree]");
  // The outline is drawn again when its tab shows, so the mark is read once it
  // has settled on what is expected, or after 5 s as it stands then.
  const want = ["condition Op: < 3:6"];
  const current = await page.evaluate(async (expected) => {
    let seen = [];
    for (let i = 0; i < 100; i++) {
      // The row's text after its fold mark.
      seen = [...document.querySelectorAll("#outline .outline-row.current")].map((r) => [...r.children].slice(1).map((c) => c.textContent).join(""));
      if (seen.join("\n") === expected.join("\n")) break;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return seen;
  }, want);
  assert.deepEqual(current, want);
  // Hovering an error in the list marks its source.
  await openProgram(page, pageUrl(html, "e.dxo", Buffer.from("read 5\n")));
  await page.hover("#errors li");
  assert.equal(await page.$eval(".cm-daxo-pointed", (e) => e.textContent), "5");
});

// ---- links, editing, files ----

test("a share link carries the edited program, as UTF-8", async () => {
  await openProgram(page, pageUrl(html, "bytes.dxo", Buffer.from([0x77, 0x72, 0x69, 0x74, 0x65, 0x20, 0x31, 0xff])));
  const before = await page.evaluate(() => Array.from(window.daxoPlayground.program.bytes));
  assert.deepEqual(before.slice(-1), [0xff]);
  await page.click(".cm-content");
  await page.keyboard.press("End");
  await page.keyboard.type(";\nread \u00e9");
  await page.waitForFunction(() => window.daxoPlayground.listingText().includes("read"));
  await page.click("#share");
  const hash = await page.evaluate(() => location.hash);
  const m = /^#file=bytes\.dxo&src=([A-Za-z0-9_-]*)$/.exec(hash);
  assert.ok(m, hash);
  const text = await page.evaluate(() => window.daxoPlayground.view.state.doc.toString());
  assert.deepEqual(Buffer.from(m[1], "base64url"), Buffer.from(text, "utf8"));
  assert.ok(text.endsWith("\ufffd;\nread \u00e9"));
  // The link opens the same program with the same listing.
  const listing = await listingPane(page);
  await openProgram(page, pageUrl(html) + hash);
  assert.equal(await listingPane(page), listing);
  assert.equal(await page.$eval("#file-name", (e) => e.value), "bytes.dxo");
});

// Typing changes the listing and the outline in place (the listing as a
// change to the last one, the outline's texts in rows of the same shape):
// after each edit both must equal those of the edited program opened afresh.
const edits = [
  { at: "end of line 1", keys: "y", source: "int x;\nread x;\nwrite x + 1\n" },
  { at: "end of line 2", keys: " { \u00e9t\u00e9 \u{1F600} }", source: "int x;\nread x;\nwrite x + 1\n" },
  { at: "end of line 3", keys: "Backspace", source: "int x;\nread x;\nwrite x + 1\n" },
  { at: "end of line 1", keys: "\nx := 'd\u00e9j\u00e0';", source: "int x;\nwrite x\n" },
];

test("typing keeps the listing and the outline equal to a fresh run", { skip: !fs.existsSync(daxo) && `no daxo at ${daxo}` }, async (t) => {
  const rows = () => page.$$eval("#outline .outline-row", (rs) => rs.map((r) => r.textContent));
  for (const e of edits) {
    await t.test(`${JSON.stringify(e.keys)} at the ${e.at}`, async () => {
      await openProgram(page, pageUrl(html, "typed.dxo", Buffer.from(e.source)));
      await waitForPicture(page);
      const line = Number(/line (\d+)/.exec(e.at)[1]);
      await page.evaluate((line) => {
        const { view } = window.daxoPlayground;
        view.dispatch({ selection: { anchor: view.state.doc.line(line).to } });
        view.focus();
      }, line);
      if (e.keys === "Backspace") await page.keyboard.press("Backspace");
      else await page.keyboard.type(e.keys);
      const text = await page.evaluate(() => window.daxoPlayground.view.state.doc.toString());
      // The page has caught up when its last run was of the editor's text.
      await page.waitForFunction(
        (text) => {
          const p = window.daxoPlayground;
          return p.last && new TextDecoder().decode(p.last.bytes) === text;
        },
        {},
        text,
      );
      await page.waitForFunction(() => window.daxoPlayground.settled());
      const pane = await listingPane(page);
      const typedRows = await rows();
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), "daxo-typed-"));
      fs.writeFileSync(path.join(dir, "typed.dxo"), text);
      const expected = execFileSync(daxo, ["typed.dxo"], { cwd: dir }).toString("utf8");
      fs.rmSync(dir, { recursive: true, force: true });
      assert.ok(pane === expected, `listing pane after typing differs:\n${pane}\n---\n${expected}`);
      await openProgram(page, pageUrl(html, "typed.dxo", Buffer.from(text)));
      assert.deepEqual(typedRows, await rows());
    });
  }
});

test("a file opened from disk runs on its bytes", async () => {
  const file = path.join(root, "tests", "listings", "scan_illegal.dxo");
  await openProgram(page, pageUrl(html));
  const input = await page.$("#open-file");
  const next = page.evaluate(
    () => new Promise((resolve) => window.addEventListener("daxo-listing", () => resolve(), { once: true })),
  );
  await input.uploadFile(file);
  await next;
  const { bytes } = await downloadFrom("#download-listing");
  assert.ok(Buffer.compare(bytes, fs.readFileSync(file.replace(/\.dxo$/, ".out"))) === 0);
  assert.equal(await page.$eval("#file-name", (e) => e.value), "scan_illegal.dxo");
});

// Drops a file of these bytes on the element, as the browser does.
function dropFile(selector, name, bytes) {
  return page.$eval(
    selector,
    (el, name, bytes) => {
      const dt = new DataTransfer();
      dt.items.add(new File([new Uint8Array(bytes)], name));
      const r = el.getBoundingClientRect();
      const at = { clientX: r.left + 10, clientY: r.top + 10, bubbles: true, cancelable: true, dataTransfer: dt };
      el.dispatchEvent(new DragEvent("dragover", at));
      el.dispatchEvent(new DragEvent("drop", at));
    },
    name,
    [...bytes],
  );
}

test("a file dropped on the editor or beside it opens on its bytes, as Open… opens it", { skip: !fs.existsSync(daxo) && `no daxo at ${daxo}` }, async (t) => {
  // Latin-1, not UTF-8: a decode would change its bytes, and so the listing.
  const bytes = Buffer.from("{ caf\xe9 }\nwrite 'na\xefve'\n", "latin1");
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "daxo-drop-"));
  fs.writeFileSync(path.join(dir, "latin.dxo"), bytes);
  const expected = execFileSync(daxo, ["latin.dxo"], { cwd: dir });
  fs.rmSync(dir, { recursive: true, force: true });
  for (const selector of ["#editor .cm-content", "#listing"]) {
    await t.test(selector, async () => {
      await openProgram(page, pageUrl(html, "before.dxo", Buffer.from("write 1\n")));
      const next = page.evaluate(
        () =>
          new Promise((resolve, reject) => {
            window.addEventListener("daxo-listing", () => resolve(), { once: true });
            setTimeout(() => reject(new Error("no listing after the drop")), 15000);
          }),
      );
      await dropFile(selector, "latin.dxo", bytes);
      await next;
      assert.equal(await page.evaluate(() => location.href.startsWith("file:") && document.title !== ""), true, "the page is still there");
      assert.equal(await page.$eval("#file-name", (e) => e.value), "latin.dxo");
      const { bytes: listing } = await downloadFrom("#download-listing");
      assert.ok(Buffer.compare(listing, expected) === 0, "the listing is daxo's of the file's bytes");
    });
  }
});

test("the examples menu loads each example", async () => {
  await openProgram(page, pageUrl(html));
  const names = await page.$$eval("#examples option", (os) => os.map((o) => o.value).filter(Boolean));
  const expected = fs.readdirSync(path.join(root, "examples")).filter((f) => f.endsWith(".dxo")).sort();
  assert.deepEqual(names, expected);
  const next = page.evaluate(
    () => new Promise((resolve) => window.addEventListener("daxo-listing", () => resolve(), { once: true })),
  );
  await page.select("#examples", "loops.dxo");
  await next;
  const want = fs.readFileSync(path.join(root, "examples", "loops.out"), "utf8");
  assert.equal(await listingPane(page), want);
});

// ---- offline, no requests ----

test("opened from file:// with the network off, it works and requests nothing", async () => {
  const offline = await browser.newPage();
  await offline.setOfflineMode(true);

  const requests = [];
  const violations = [];
  offline.on("request", (r) => requests.push(r.url()));
  await offline.evaluateOnNewDocument(() => {
    window.__violations = [];
    document.addEventListener("securitypolicyviolation", (e) => window.__violations.push(e.blockedURI));
  });
  // The sample from a link: without one, the page would open the work that
  // the tests before it left in the browser's storage.
  const page0 = pageUrl(html, "sample.dxo", fs.readFileSync(path.join(root, "examples", "sample.dxo")));
  await openProgram(offline, page0);
  await waitForPicture(offline);
  const sample = fs.readFileSync(path.join(root, "examples", "sample.out"), "utf8");
  assert.equal(await listingPane(offline), sample);
  assert.equal(await offline.$$eval("#picture g.node", (g) => g.length), 10);
  violations.push(...(await offline.evaluate(() => window.__violations)));
  await offline.close();
  // Only the page itself and in-memory URLs (the workers' blob: scripts, data: wasm).
  const outside = requests.filter((u) => !(u === page0 || u.startsWith("blob:") || u.startsWith("data:")));
  assert.deepEqual(outside, []);
  assert.ok(requests.includes(page0));
  assert.deepEqual(violations, []);
});
