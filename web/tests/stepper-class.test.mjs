// The stepper as a class uses it, in headless Chromium, driven by clicks and
// keys only: stepping over bytes that are not ASCII or not UTF-8 with no page
// error and a visible lookahead at every step; Step clicked 60 times at one
// spot steps 60 times; the editor follows the lookahead on a jump; Step,
// Over and Out with a debugger's meanings; each step spoken; the events in
// words; the listing and the errors only as far as written; a node's mark
// only once its last token is consumed; the program placed where it begins.
//   node --test web/tests/stepper-class.test.mjs   (PLAYGROUND=..., DAXO=path/to/daxo)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launch, pageUrl, openProgram, programOfLines, waitForPicture, root, html, daxo, daxoDump } from "./browser.mjs";
import { decodeForEditor } from "../src/bytes.js";

const missing = !fs.existsSync(daxoDump) && `no daxo-dump at ${daxoDump}`;

let browser;
let close;
let page;
const pageErrors = [];

before(async () => {
  assert.ok(fs.existsSync(html), `no page at ${html} (bash web/build.sh)`);
  ({ browser, close } = await launch());
  page = await browser.newPage();
  page.on("pageerror", (e) => pageErrors.push(e.message));
  await page.setViewport({ width: 1280, height: 800 });
});

after(async () => {
  if (close) await close();
});

// daxo-dump's JSON of bytes as the file name (status 1: the source has errors).
function dump(option, name, bytes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "daxo-stepper-"));
  fs.writeFileSync(path.join(dir, name), bytes);
  try {
    return JSON.parse(execFileSync(daxoDump, [option, name], { cwd: dir, encoding: "utf8", maxBuffer: 1 << 28 }));
  } catch (e) {
    if (e.status === 1) return JSON.parse(e.stdout);
    throw e;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The trace with each event's stack after it (innermost first) and depth.
function traced(name, bytes) {
  const trace = dump("--trace=json", name, bytes);
  const tokens = dump("--tokens=json", name, bytes).tokens;
  const stack = [];
  const events = trace.events.map((e) => {
    if (e.kind === "enter") stack.unshift(e.rule);
    if (e.kind === "exit") stack.shift();
    return { ...e, stack: [...stack], depth: stack.length };
  });
  return { events, tokens };
}

const state = () => page.evaluate(() => window.daxoPlayground.stepper.state());

// After the page has drawn what the last event changed.
async function nextFrame() {
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

async function open(name, bytes) {
  pageErrors.length = 0;
  await openProgram(page, pageUrl(html, name, bytes));
  await page.waitForFunction(() => window.daxoPlayground.settled(), { timeout: 30000 });
  await page.click("#stepper-button");
  await page.waitForFunction(() => window.daxoPlayground.stepper.state().count > 0, { timeout: 60000 });
}

// From the start to event k by the keyboard, as a student steps.
async function stepTo(k) {
  await page.focus("#stepper");
  await page.keyboard.press("Home");
  for (let i = 0; i <= k; i++) await page.keyboard.press("ArrowRight");
  assert.equal((await state()).at, k);
}

// The text of the editor's characters that bytes start..end touch, on the
// editor's own byte-to-text mapping: a byte inside a character stands for
// the whole character.
function touchedText(bytes, start, end) {
  const { text, charOfByte } = decodeForEditor(bytes);
  const from = charOfByte[start];
  let to = charOfByte[end];
  if (end > start && to <= from) {
    let j = end;
    while (j < bytes.length && charOfByte[j] === charOfByte[end - 1]) j++;
    to = charOfByte[j];
  }
  return text.slice(from, to);
}

// What the editor marks as the lookahead: its text, or "EOF" for the end of input.
function lookaheadMark() {
  return page.evaluate(() => {
    const marks = [...document.querySelectorAll("#editor .cm-daxo-lookahead")];
    const eof = document.querySelector("#editor .cm-daxo-eof");
    return {
      text: marks.map((e) => e.textContent).join(""),
      visible: marks.some((e) => e.getClientRects().length > 0 && e.getBoundingClientRect().width > 0),
      eof: eof !== null && eof.textContent.includes("EOF"),
    };
  });
}

const awkward = [
  ["typographic quotes", "quotes.dxo", Buffer.from("string s;\nwrite “hello”;\ns := ‘x’\n")],
  ["an accented name", "cafe.dxo", Buffer.from("int café;\ncafé := 1;\nwrite café\n")],
  ["Latin-1", "latin1.dxo", Buffer.from("int caf\xe9;\nwrite 'd\xe9j\xe0'\n", "latin1")],
  ["invalid UTF-8", "invalid.dxo", Buffer.from([...Buffer.from("int x;\nx := 1 "), 0xff, 0xfe, 0x80, ...Buffer.from(";\nwrite x "), 0xe2, 0x82])],
];

for (const [what, name, bytes] of awkward) {
  test(`Step clicked to the end over ${what}: a visible lookahead at every step, no page error`, { skip: missing }, async () => {
    const { events, tokens } = traced(name, bytes);
    await open(name, bytes);
    assert.equal((await state()).count, events.length);
    for (let i = 0; i < events.length; i++) {
      await page.click("#step-forward");
      const e = events[i];
      if (e.token === null) continue;
      const t = tokens[e.token];
      const mark = await lookaheadMark();
      if (t.kind === "EOF") {
        assert.ok(mark.eof, `the end of input is marked at event ${i}`);
        continue;
      }
      const want = touchedText(bytes, t.start.offset, t.end.offset).replace(/[\r\n]/g, "");
      assert.ok(want.length > 0);
      assert.equal(mark.text.replace(/[\r\n]/g, ""), want, `lookahead ${t.kind} at ${t.start.line}:${t.start.column}, event ${i}`);
      assert.ok(mark.visible, `the lookahead's mark is drawn at event ${i}`);
      assert.ok(!mark.eof, `no EOF mark before the end, event ${i}`);
    }
    assert.equal((await state()).at, events.length - 1);
    assert.deepEqual(pageErrors, []);
  });
}

for (const [width, height] of [[1280, 800], [390, 844]]) {
  test(`60 clicks at one spot on Step step 60 times, the controls in place and the newest listing line in view (${width} px)`, async (t) => {
    await page.setViewport({ width, height });
    t.after(() => page.setViewport({ width: 1280, height: 800 }));
    const source = fs.readFileSync(path.join(root, "examples", "mistakes.dxo"));
    pageErrors.length = 0;
    await openProgram(page, pageUrl(html, "mistakes.dxo", source));
    await page.waitForFunction(() => window.daxoPlayground.settled(), { timeout: 30000 });
    if (width < 900) await page.click("#pane-tabs button[data-pane=listing]");
    await page.click("#stepper-button");
    await page.waitForFunction(() => window.daxoPlayground.stepper.state().count > 0, { timeout: 60000 });
    const box = await (await page.$("#step-forward")).boundingBox();
    const x = box.x + box.width / 2;
    const y = box.y + box.height / 2;
    for (let k = 0; k < 60; k++) {
      await page.mouse.click(x, y);
      await nextFrame();
      const s = await page.evaluate(() => {
        const scroller = document.querySelector("#listing .cm-scroller");
        const r = document.getElementById("step-forward").getBoundingClientRect();
        return {
          at: window.daxoPlayground.stepper.state().at,
          button: [r.left, r.top, r.right, r.bottom],
          atEnd: scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - 2 || `${scroller.scrollTop} + ${scroller.clientHeight} < ${scroller.scrollHeight}`,
        };
      });
      assert.equal(s.at, k, `click ${k + 1} steps`);
      assert.ok(s.button[0] <= x && x <= s.button[2] && s.button[1] <= y && y <= s.button[3], `Step stays under the mouse after click ${k + 1}`);
      assert.equal(s.atEnd, true, `the newest listing line is in view after click ${k + 1}`);
    }
    assert.deepEqual(pageErrors, []);
  });
}

// Whether the lookahead's mark lies inside the editor's visible box.
function lookaheadInView() {
  return page.evaluate(() => {
    const mark = document.querySelector("#editor .cm-daxo-lookahead");
    if (!mark) return "no mark drawn";
    const m = mark.getBoundingClientRect();
    const v = document.querySelector("#editor .cm-scroller").getBoundingClientRect();
    const gutter = document.querySelector("#editor .cm-gutters").getBoundingClientRect().width;
    const inside = m.top >= v.top - 1 && m.bottom <= v.bottom + 1 && m.left >= v.left + gutter - 1 && m.right <= v.right + 1;
    return inside ? "in view" : `mark at ${m.left},${m.top} outside ${v.left + gutter},${v.top}-${v.right},${v.bottom}`;
  });
}

test("after a jump in a 1,000-line program, either way, the lookahead is in the editor's view", async () => {
  const source = Buffer.from(programOfLines(1000, "a thousand lines"));
  await open("long.dxo", source);
  const slider = await (await page.$("#step-slider")).boundingBox();
  for (const part of [0.5, 0.9, 0.1, 0.6]) {
    await page.mouse.click(slider.x + slider.width * part, slider.y + slider.height / 2);
    await nextFrame();
    const s = await state();
    assert.ok(Math.abs(s.at / s.count - part) < 0.1, `the slider jumped to ${s.at} of ${s.count}`);
    assert.equal(await lookaheadInView(), "in view", `after the jump to ${part}`);
  }
  // And a step back from there.
  await page.focus("#stepper");
  await page.keyboard.press("ArrowLeft");
  await nextFrame();
  assert.equal(await lookaheadInView(), "in view", "after a step back");
});

test("a long line is scrolled sideways to the lookahead", async () => {
  const source = Buffer.from("int x;\nx := 1" + " + x".repeat(150) + ";\nwrite x\n");
  await open("wide.dxo", source);
  await page.focus("#stepper");
  await page.keyboard.press("End");
  for (let i = 0; i < 30; i++) await page.keyboard.press("ArrowLeft");
  await nextFrame();
  assert.equal(await lookaheadInView(), "in view", "near the end of the long line");
  await page.keyboard.press("Home");
  for (let i = 0; i < 40; i++) await page.keyboard.press("ArrowRight");
  await nextFrame();
  assert.equal(await lookaheadInView(), "in view", "back near its start");
});

// The first event after k at depth at most depth(k) (over), or below it (out).
function target(events, k, out) {
  const depth = k >= 0 ? events[k].depth : 0;
  for (let j = k + 1; j < events.length; j++) if (out ? events[j].depth < depth : events[j].depth <= depth) return j;
  return events.length - 1;
}

test("Step is the next event, Over runs a rule called from here to its return, Out returns to the caller", { skip: missing }, async () => {
  const source = fs.readFileSync(path.join(root, "examples", "mistakes.dxo"));
  const { events } = traced("mistakes.dxo", source);
  await open("mistakes.dxo", source);
  // Where a rule is called next, deep inside one, and at the events around them.
  const enters = events.map((e, i) => (e.kind === "enter" && i > 0 ? i - 1 : -1)).filter((i) => i >= 0);
  const deep = events.findIndex((e) => e.depth >= 8);
  const starts = [enters[3], enters[10], deep, deep + 1, events.findIndex((e) => e.kind === "match" && !e.ok), events.length - 20];
  for (const k of starts) {
    await stepTo(k);
    const before = await state();
    await page.keyboard.press("ArrowDown");
    const over = await state();
    assert.equal(over.at, target(events, k, false), `Over from event ${k} (${events[k].kind})`);
    assert.ok(over.stack.length <= before.stack.length, "Over never ends deeper");
    await stepTo(k);
    await page.click("#step-out");
    const out = await state();
    assert.equal(out.at, target(events, k, true), `Out from event ${k} (${events[k].kind})`);
    assert.deepEqual(out.stack, before.stack.slice(1), `Out from event ${k}: the stack before less its innermost rule`);
    await stepTo(k);
    await page.click("#step-back");
    assert.equal((await state()).at, k - 1, "Back is one step");
  }
  const titles = await page.$$eval("#stepper-controls button", (bs) => Object.fromEntries(bs.map((b) => [b.id, b.title])));
  assert.match(titles["step-forward"], /next event/);
  assert.match(titles["step-over"], /next event at this depth.*return/);
  assert.match(titles["step-out"], /return of the current rule.*caller/);
});

test("each step is announced in a polite live region; the slider's value names the event", { skip: missing }, async () => {
  const source = fs.readFileSync(path.join(root, "examples", "mistakes.dxo"));
  await open("mistakes.dxo", source);
  const region = () =>
    page.evaluate(() => {
      const r = document.querySelector("#stepper [aria-live=polite]");
      const slider = document.getElementById("step-slider");
      return { text: r ? r.textContent : null, valueText: slider.getAttribute("aria-valuetext"), event: document.getElementById("step-event").textContent };
    });
  let last = await region();
  for (let k = 0; k < 12; k++) {
    await page.click("#step-forward");
    const now = await region();
    assert.ok(now.text !== null, "a polite live region");
    assert.notEqual(now.text, last.text, `the live region changes at step ${k + 1}`);
    assert.ok(now.text.includes(now.event), "it says the event");
    const s = await state();
    if (s.stack.length) assert.ok(now.text.includes(s.stack[0]), "it names the rule running");
    assert.ok(now.valueText && now.valueText.includes(now.event), "the slider's value text names the event");
    last = now;
  }
});

// The event shown and its why line at event k.
async function eventText(k) {
  await stepTo(k);
  return page.evaluate(() => ({
    event: document.getElementById("step-event").textContent.replace(/\s+/g, " ").trim(),
    why: document.getElementById("step-why").textContent.replace(/\s+/g, " ").trim(),
  }));
}

test("events in the design's words, token kinds as the listing shows them, the why line the current step's", { skip: missing }, async () => {
  const source = fs.readFileSync(path.join(root, "examples", "mistakes.dxo"));
  const { events, tokens } = traced("mistakes.dxo", source);
  await open("mistakes.dxo", source);
  const pretended = events.findIndex((e) => e.kind === "match" && !e.ok);
  assert.equal(events[pretended].expected, "SEMI");
  assert.equal((await eventText(pretended)).event, "match pretended ;");
  const skip = events.findIndex((e) => e.kind === "skip" && e.rule === "factor" && tokens[e.token].text === ":");
  assert.equal((await eventText(skip)).event, "factor skipped :");
  const assign = events.findIndex((e, i) => e.kind === "node" && events[i - 1].kind === "enter" && events[i - 1].rule === "assign_stmt");
  assert.equal((await eventText(assign)).event, "made an Assign node for total");
  const consumed = events.findIndex((e) => e.kind === "match" && e.ok && e.expected === "ID");
  assert.equal((await eventText(consumed)).event, "match consumed n (ID)");
  // Every event in words: no internal kind name, no bare number.
  const seen = new Set();
  for (const k of [0, 1, 2, 3, 4, 5, pretended - 1, pretended + 1, pretended + 2, skip - 1, skip + 1]) {
    const { event, why } = await eventText(k);
    assert.doesNotMatch(event, /\b(SEMI|INTLIT|STRLIT|ASSIGN|node \d|error \d|\d reported)\b/, `event ${k}: ${event}`);
    // The why line is of this event: a decision's own after a decision, no old one after other events.
    if (events[k].kind === "decision") assert.match(why, /^because /, `why at decision ${k}`);
    else assert.doesNotMatch(why, /chose/, `why at event ${k} (${events[k].kind}): ${why}`);
    seen.add(event);
  }
  assert.ok(seen.size >= 8, "the events differ");
});

test("while stepping, the listing and the errors show only what has been written so far", { skip: missing }, async () => {
  const source = fs.readFileSync(path.join(root, "examples", "mistakes.dxo"));
  const { events } = traced("mistakes.dxo", source);
  const full = execFileSync(daxo, ["mistakes.dxo"], { cwd: path.join(root, "examples") }).toString("utf8");
  await open("mistakes.dxo", source);
  const firstError = events.findIndex((e) => e.kind === "error");
  const shown = () =>
    page.evaluate(() => {
      const visible = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden";
      return {
        errors: [...document.querySelectorAll("#errors li")].filter(visible).length,
        underlines: document.querySelectorAll("#editor .cm-lintRange-error, #editor .cm-lintPoint-error").length,
        listing: window.daxoPlayground.listingText(),
        listingNote: document.getElementById("listing-note").textContent,
        errorNote: document.getElementById("error-count").textContent,
      };
    });
  for (const k of [firstError - 1, firstError, firstError + 40]) {
    await stepTo(k);
    const s = await shown();
    const reported = events.slice(0, k + 1).filter((e) => e.kind === "error").length;
    assert.equal(s.errors, reported, `errors listed at event ${k}`);
    if (reported === 0) assert.equal(s.underlines, 0, `no error underlined before the first, event ${k}`);
    else assert.ok(s.underlines > 0, `errors underlined at event ${k}`);
    assert.match(s.errorNote, /so far/, "the errors' count says they are those so far");
    assert.equal(s.listing, Buffer.from(full).subarray(0, events[k].listing).toString("utf8"), `the listing pane at event ${k}`);
    assert.match(s.listingNote, /so far/, "the listing's note says it is the listing so far");
  }
  await page.keyboard.press("End");
  const all = events.filter((e) => e.kind === "error").length;
  assert.equal((await shown()).errors, all);
  await page.click("#stepper-button");
  const after = await shown();
  assert.equal(after.listing, full, "the whole listing is back once the stepper closes");
  assert.doesNotMatch(after.listingNote, /so far/);
  assert.equal(after.errors, all);
});

test("a node's mark covers only what has been consumed of it; the program is placed at its start", { skip: missing }, async () => {
  const source = fs.readFileSync(path.join(root, "examples", "mistakes.dxo"));
  const { events } = traced("mistakes.dxo", source);
  await open("mistakes.dxo", source);
  const node = events.findIndex((e, i) => e.kind === "node" && events[i - 1].kind === "enter" && events[i - 1].rule === "assign_stmt");
  const exit = events.findIndex((e, i) => i > node && e.kind === "exit" && e.rule === "assign_stmt");
  const marked = () => page.evaluate(() => [...document.querySelectorAll("#editor .cm-daxo-step-node")].map((e) => e.textContent).join(""));
  await stepTo(node);
  assert.equal(await marked(), "", "nothing of the Assign node is consumed yet");
  await stepTo(node + 1);
  assert.equal(await marked(), "total", "its name consumed");
  await stepTo(exit);
  assert.equal(await marked(), "total := 0", "all of it, once its last token is consumed");
  await page.click("#stepper-button");

  const sample = fs.readFileSync(path.join(root, "examples", "sample.dxo"));
  await openProgram(page, pageUrl(html, "sample.dxo", sample));
  await page.waitForFunction(() => window.daxoPlayground.settled(), { timeout: 30000 });
  const row = await page.$eval("#outline .outline-row", (r) => r.textContent);
  assert.match(row, /^.?Program 2:1$/);
  // And so is the picture's box for it (n0, the root), under its label.
  await waitForPicture(page);
  const box = await page.$$eval("#picture g.node", (gs) => [...gs.find((g) => g.querySelector("title").textContent === "n0").querySelectorAll("text")].map((t) => t.textContent));
  assert.deepEqual(box, ["Program", "2:1"]);
});
