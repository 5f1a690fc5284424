// The stepper in headless Chromium: stepping to the end and back on the
// sample and the mistakes example, the page's rule stack, marked lookahead,
// listing pane and the nodes shown as made in the picture and the outline
// at each step are those replayed from daxo-dump --trace=json (with
// --tokens=json and daxo's own listing); the controls and keys move as they
// say; a listing past the page's bound is said to be; clicking a box
// selects its node's whole span; 1 MiB of random bytes, once edited,
// steps to its end and back; and a listing past the page's bound downloads
// whole while stepping.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launchStrict, pageUrl, openProgram, waitForPicture, randomBytes, clickFirstLine, root, html, daxo, daxoDump } from "./browser.mjs";

const missing = !fs.existsSync(daxoDump) && `no daxo-dump at ${daxoDump}`;

let close;
let page;

before(async () => {
  ({ close, page } = await launchStrict());
});

after(async () => {
  if (close) await close();
});

function dump(option, dir, name) {
  // Exit status 1 means the source has errors; the document is written all the same.
  try {
    return JSON.parse(execFileSync(daxoDump, [option, name], { cwd: dir, encoding: "utf8" }));
  } catch (e) {
    if (e.status === 1) return JSON.parse(e.stdout);
    throw e;
  }
}

// What each step must show, replayed from the trace: the rules running
// (innermost first), the lookahead's source text (without line breaks, as
// the editor's marks hold it), the listing as far as it was written, the
// nodes made so far (their ids, sorted) and the node made last (-1 for none).
function replay(file) {
  const dir = path.dirname(file);
  const name = path.basename(file);
  const source = fs.readFileSync(file);
  const trace = dump("--trace=json", dir, name);
  const tokens = dump("--tokens=json", dir, name).tokens;
  const listing = execFileSync(daxo, [name], { cwd: dir });
  const stack = [];
  const made = [];
  return trace.events.map((e) => {
    if (e.kind === "enter") stack.unshift(e.rule);
    if (e.kind === "exit") stack.shift();
    if (e.kind === "node") made.push(e.node);
    const t = e.token === null ? null : tokens[e.token];
    const text = t ? source.subarray(t.start.offset, t.end.offset).toString("utf8").replace(/[\r\n]/g, "") : "";
    return {
      stack: [...stack],
      lookahead: text,
      listing: listing.subarray(0, e.listing).toString("utf8"),
      made: [...made].sort((a, b) => a - b),
      current: made.length ? made[made.length - 1] : -1,
      token: e.token,
    };
  });
}

async function openStepper(file) {
  await openProgram(page, pageUrl(html, path.basename(file), fs.readFileSync(file)));
  await waitForPicture(page);
  await page.click("#stepper-button");
  await page.waitForFunction(() => window.daxoPlayground.stepper.state().count > 0, { timeout: 30000 });
}

// Every step's state as the page shows it, stepping with the stepper's action.
function walk(action, steps) {
  return page.evaluate(
    (action, steps) => {
      const s = window.daxoPlayground.stepper;
      const seen = [];
      for (let k = 0; k < steps; k++) {
        s.actions[action]();
        const { at, stack, lookahead, listing } = s.state();
        // The boxes as the picture and the outline's rows in view mark them:
        // [node id (-1 for a missing part's mark), parent box, made, current].
        const boxes = window.daxoPlayground.last.boxes;
        const marked = (els) =>
          els.map((el) => {
            const b = Number(el.dataset.box);
            return [boxes.node[b], boxes.parent[b], !el.classList.contains("unmade"), el.classList.contains("current"), b];
          });
        const picture = marked([...document.querySelectorAll("#picture g.node")]);
        const outline = marked([...document.querySelectorAll("#outline .outline-row")]);
        seen.push({ at, stack, lookahead: lookahead.replace(/[\r\n]/g, ""), listing, picture, outline });
      }
      return seen;
    },
    action,
    steps,
  );
}

// The nodes marked as made in the picture (every box) and the outline (the
// rows drawn) are the ones made so far, the one made last marked current; a
// missing part's mark goes with its parent.
function checkMade(s, want, where) {
  const made = new Set(want.made);
  const pictureMade = s.picture.filter(([node, , isMade]) => node >= 0 && isMade).map(([node]) => node);
  assert.deepEqual(pictureMade.sort((a, b) => a - b), want.made, `nodes made in the picture ${where}`);
  const madeBox = new Map(s.picture.map(([, , isMade, , box]) => [box, isMade]));
  for (const [node, parent, isMade] of s.picture) {
    if (node < 0) assert.equal(isMade, madeBox.get(parent), `a missing part's mark goes with its parent ${where}`);
  }
  const current = s.picture.filter(([, , , isCurrent]) => isCurrent).map(([node]) => node);
  assert.deepEqual(current, want.current >= 0 ? [want.current] : [], `the node made last in the picture ${where}`);
  assert.ok(s.outline.length > 0, `no outline rows ${where}`);
  for (const [node, , isMade, isCurrent] of s.outline) {
    if (node < 0) continue;
    assert.equal(isMade, made.has(node), `outline row of node ${node} ${where}`);
    assert.equal(isCurrent, node === want.current, `outline row of node ${node} as current ${where}`);
  }
}

for (const example of ["sample.dxo", "mistakes.dxo"]) {
  test(`stepping to the end and back on ${example} shows the replayed trace`, { skip: missing }, async () => {
    const file = path.join(root, "examples", example);
    const want = replay(file);
    await openStepper(file);
    assert.equal(await page.evaluate(() => window.daxoPlayground.stepper.state().count), want.length);
    const forward = await walk("forward", want.length);
    forward.forEach((s, i) => {
      assert.equal(s.at, i);
      assert.deepEqual(s.stack, want[i].stack, `stack at event ${i}`);
      assert.equal(s.lookahead, want[i].lookahead, `lookahead at event ${i}`);
      assert.equal(s.listing, want[i].listing, `listing at event ${i}`);
      checkMade(s, want[i], `at event ${i}`);
    });
    const back = await walk("back", want.length);
    back.forEach((s, k) => {
      const i = want.length - 2 - k;
      assert.equal(s.at, i);
      if (i < 0) {
        assert.deepEqual(s.stack, []);
        assert.equal(s.listing, "");
        checkMade(s, { made: [], current: -1 }, "before the first event");
        return;
      }
      assert.deepEqual(s.stack, want[i].stack, `stack at event ${i}, stepping back`);
      assert.equal(s.lookahead, want[i].lookahead, `lookahead at event ${i}, stepping back`);
      assert.equal(s.listing, want[i].listing, `listing at event ${i}, stepping back`);
      checkMade(s, want[i], `at event ${i}, stepping back`);
    });
    // Closing the stepper leaves no box marked unmade.
    await page.click("#stepper-button");
    assert.equal((await page.$$("#picture .unmade, #outline .unmade")).length, 0);
  });
}

test("the keys and the controls move as they say; repairs are marked in the editor", { skip: missing }, async () => {
  const file = path.join(root, "examples", "mistakes.dxo");
  const want = replay(file);
  await openStepper(file);
  const state = () => page.evaluate(() => window.daxoPlayground.stepper.state());
  await page.focus("#stepper");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowRight");
  assert.equal((await state()).at, 1);
  // Step over the first rule entered below parse: it runs to its exit, back at this depth.
  await page.keyboard.press("ArrowRight");
  let s = await state();
  const depth = s.stack.length;
  await page.keyboard.press("ArrowDown");
  s = await state();
  assert.equal(s.stack.length, depth, "over ends at the exit of the rule it called");
  assert.deepEqual(s.stack, want[s.at].stack);
  await page.keyboard.press("End");
  s = await state();
  assert.equal(s.at, want.length - 1);
  assert.deepEqual(s.stack, []);
  // At the end every repair is marked: the pretended tokens and the skipped ones.
  const missingMarks = await page.$$eval(".cm-daxo-missing", (els) => els.map((e) => e.textContent));
  const pretended = dump("--errors=json", path.dirname(file), path.basename(file)).errors.filter((e) => e.repair === "pretended");
  assert.equal(missingMarks.filter((t) => t.startsWith("MISSING")).length, pretended.length);
  assert.ok((await page.$$(".cm-daxo-skipped")).length > 0, "a skipped token is marked");
  // The node made last, the program, is marked in the outline; the lookahead, EOF, in the tokens table.
  const outlined = await page.$$eval("#outline .outline-row.current", (rows) => rows.map((r) => r.textContent));
  assert.equal(outlined.length, 1);
  assert.match(outlined[0], /Program/);
  await page.click("#tabs button[data-tab=tokens]");
  await page.evaluate(() => window.daxoPlayground.stepper.go(window.daxoPlayground.stepper.state().count - 1));
  // The table draws its rows once it has its size, in the frame after the tab opens.
  await page.waitForSelector("#tokens tr.current", { timeout: 5000 });
  const row = await page.$eval("#tokens tr.current", (tr) => [...tr.cells].map((c) => c.textContent));
  assert.equal(row[2], "EOF");
  await page.click("#tabs button[data-tab=tree]");
  await page.focus("#stepper");
  await page.keyboard.press("Home");
  assert.equal((await state()).at, -1);
  // Out, from deep inside, returns from the rule running to its caller.
  await page.evaluate(() => window.daxoPlayground.stepper.go(40));
  s = await state();
  await page.click("#step-out");
  const out = await state();
  assert.ok(out.at > s.at);
  assert.deepEqual(out.stack, s.stack.slice(1), `out from ${s.stack} gave ${out.stack}`);
  // The decision, and why.
  await page.evaluate(() => window.daxoPlayground.stepper.go(2));
  assert.match(await page.$eval("#step-event", (e) => e.textContent), /^parse chose (delc|stmt_sequence)$/);
  assert.match(await page.$eval("#step-why", (e) => e.textContent), /^because the lookahead is int$/);
});

test("a run landing while stepping leaves the step's marks, and the tokens table keeps the lookahead's row in view", { skip: missing }, async () => {
  const file = path.join(root, "examples", "mistakes.dxo");
  const want = replay(file);
  const last = want.length - 1;
  const mid = want.findIndex((w, i) => i >= last / 2 && w.lookahead !== "" && want[i + 1].lookahead !== "" && w.current >= 0);
  // A table taller than its pane, so that it scrolls to the lookahead's row.
  await page.setViewport({ width: 1280, height: 800 });
  try {
    await openStepper(file);
    const go = (i) => page.evaluate((i) => window.daxoPlayground.stepper.go(i), i);
    const tokenRow = () =>
      page.$eval("#tokens-scroll", (pane) => {
        const tr = pane.querySelector("tr.current");
        if (!tr) return null;
        const box = tr.getBoundingClientRect();
        const view = pane.getBoundingClientRect();
        return { token: Number(tr.cells[0].textContent), inView: box.top >= view.top && box.bottom <= view.bottom + 1 };
      });
    // Marked at once, and so it stays however the table settles.
    const rowStays = async (i) => {
      await page.waitForSelector("#tokens tr.current", { timeout: 5000 });
      for (let k = 0; k <= 10; k++) {
        assert.deepEqual(await tokenRow(), { token: want[i].token, inView: true }, `the row marked at event ${i}, ${k * 100} ms on`);
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    };
    // Stepped to with the table hidden, and with it shown.
    await go(last);
    await page.click("#tabs button[data-tab=tokens]");
    await rowStays(last);
    await go(mid);
    await rowStays(mid);
    // The Tree tab asks for a run of the program; it lands while stepping.
    const marks = () =>
      page.evaluate(() => ({
        lookahead: window.daxoPlayground.stepper.state().lookahead,
        outline: [...document.querySelectorAll("#outline .outline-row.current")].map((r) => r.textContent),
        picture: [...document.querySelectorAll("#picture g.node.current title")].map((t) => t.textContent),
      }));
    await page.click("#tabs button[data-tab=tree]");
    await page.waitForFunction(() => window.daxoPlayground.settled(), { timeout: 30000 });
    await go(mid);
    const before = await marks();
    assert.equal(before.lookahead, want[mid].lookahead);
    assert.equal(before.outline.length, 1, "the node made last is marked");
    const runs = await page.evaluate(() => window.__daxoEvents.filter((e) => e.kind === "daxo-listing").length);
    await page.click("#tabs button[data-tab=tokens]");
    await page.click("#tabs button[data-tab=tree]");
    await page.waitForFunction((runs) => window.__daxoEvents.filter((e) => e.kind === "daxo-listing").length > runs && window.daxoPlayground.settled(), { timeout: 30000 }, runs);
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.deepEqual(await marks(), before, "the step's marks after the run");
    await page.click("#tabs button[data-tab=tokens]");
    await rowStays(mid);
    await go(mid + 1);
    assert.equal((await marks()).lookahead, want[mid + 1].lookahead, "the next step is marked in the editor");
    await rowStays(mid + 1);
    await page.click("#tabs button[data-tab=tree]");
    await page.click("#stepper-button");
  } finally {
    await page.setViewport({ width: 1600, height: 900 });
  }
});

test("the stepper's listing pane says when the listing is past the page's bound", async () => {
  // An 18 MB listing: 3,000 terms nest the tree's lines 3,000 deep.
  const source = "write 1" + " + 1".repeat(3000) + "\n";
  await openProgram(page, pageUrl(html, "chain.dxo", Buffer.from(source)));
  await page.click("#stepper-button");
  await page.waitForFunction(() => window.daxoPlayground.stepper.state().count > 0, { timeout: 60000 });
  const s = await page.evaluate(() => {
    window.daxoPlayground.stepper.actions.end();
    return window.daxoPlayground.stepper.state();
  });
  assert.match(s.listingNote, /^The listing is 17\.4 MiB: too large to show here\.$/);
  assert.equal(s.listing, "");
  await page.click("#stepper-button");
});

test("an edit while the trace is being recorded ends the replay and leaves no marks", async () => {
  await openProgram(page, pageUrl(html, "edit.dxo", Buffer.from("int x;\nread x;\nwrite x + 1\n")));
  await page.waitForFunction(() => window.daxoPlayground.settled());
  // Opened, and edited before the trace comes back.
  await page.evaluate(() => {
    document.getElementById("stepper-button").click();
    const { view } = window.daxoPlayground;
    view.dispatch({ changes: { from: 0, to: 0, insert: "{ edited } " } });
  });
  await page.waitForFunction(() => window.daxoPlayground.settled());
  await new Promise((r) => setTimeout(r, 500)); // the trace's reply, had it been waited for
  const s = await page.evaluate(() => ({
    hidden: document.getElementById("stepper").hidden,
    count: window.daxoPlayground.stepper.state().count,
    marks: document.querySelectorAll(".unmade, #editor .cm-daxo-lookahead, #editor .cm-daxo-step-node").length,
  }));
  assert.deepEqual(s, { hidden: true, count: 0, marks: 0 });
  // Opened again, it steps through the edited program.
  await page.click("#stepper-button");
  await page.waitForFunction(() => window.daxoPlayground.stepper.state().count > 0, { timeout: 30000 });
  await page.evaluate(() => window.daxoPlayground.stepper.actions.end());
  assert.match(await page.evaluate(() => window.daxoPlayground.stepper.state().listing), /1: \{ edited \} int x;/);
  await page.click("#stepper-button");
});

function selectedText() {
  return page.evaluate(() => {
    const { view } = window.daxoPlayground;
    const s = view.state.selection.main;
    return view.state.sliceDoc(s.from, s.to);
  });
}

test("clicking the repeat box selects the whole loop; the cursor marks the innermost node", async () => {
  const source = "int i;\ni := 0;\nrepeat\n  i := i + 1\nuntil i = 3;\nwrite i\n";
  await openProgram(page, pageUrl(html, "loop.dxo", Buffer.from(source)));
  await waitForPicture(page);
  const boxes = await page.$$("#picture g.node");
  let clicked = false;
  for (const g of boxes) {
    if ((await g.$eval("text", (t) => t.textContent)) !== "Repeat") continue;
    await g.click();
    clicked = true;
    break;
  }
  assert.ok(clicked, "no Repeat box");
  assert.equal(await selectedText(), "repeat\n  i := i + 1\nuntil i = 3");
  // The cursor on the "1" of "i + 1": the innermost node there is the constant.
  await page.evaluate(() => {
    const { view } = window.daxoPlayground;
    view.dispatch({ selection: { anchor: view.state.doc.line(4).from + 11 } });
  });
  const current = await page.evaluate(async () => {
    let seen = [];
    for (let i = 0; i < 100; i++) {
      seen = [...document.querySelectorAll("#outline .outline-row.current")].map((r) => r.textContent);
      if (seen.length) break;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return seen;
  });
  assert.equal(current.length, 1);
  assert.match(current[0], /Const: Integer: 1/);
});

test("the stepper steps over 1 MiB of random bytes after a keystroke, to its end and back, and the page goes on", async () => {
  await openProgram(page, pageUrl(html, "random.dxo", randomBytes(1 << 20)));
  await page.waitForFunction(() => window.daxoPlayground.settled(), { timeout: 120000, polling: 200 });
  await clickFirstLine(page);
  await page.keyboard.press("End");
  await page.keyboard.type("x");
  await page.waitForFunction(() => window.daxoPlayground.settled(), { timeout: 120000, polling: 200 });
  const errorsBefore = await page.$eval("#error-count", (e) => e.textContent);
  await page.click("#stepper-button");
  await page.waitForFunction(() => window.daxoPlayground.stepper.state().count > 0, { timeout: 120000, polling: 200 });
  const state = () => page.evaluate(() => window.daxoPlayground.stepper.state());
  const { count } = await state();
  assert.ok(count > 1000000, `${count} events`);
  await page.click("#step-forward");
  await page.click("#step-forward");
  assert.equal((await state()).at, 1);
  await page.click("#step-end");
  const end = await state();
  assert.equal(end.at, count - 1);
  assert.deepEqual(end.stack, []);
  assert.match(end.said, / returned /);
  // At the end, every error has been reported: all that the page counted.
  const total = /^\((\d+), first \d+ shown\)$/.exec(errorsBefore);
  assert.ok(total, errorsBefore);
  assert.match(await page.$eval("#error-count", (e) => e.textContent), new RegExp(`^\\(${total[1]} so far, of ${total[1]}:`));
  await page.click("#step-back");
  assert.equal((await state()).at, count - 2);
  await page.click("#step-forward");
  assert.equal((await state()).at, count - 1);
  // Closed, the page runs the next program as before.
  await page.click("#stepper-button");
  await clickFirstLine(page);
  await page.keyboard.down("Control");
  await page.keyboard.press("a");
  await page.keyboard.up("Control");
  await page.keyboard.type("read x; write x\n");
  await page.waitForFunction(() => /Read: x\n {4}Write\n {6}Id: x\n$/.test(window.daxoPlayground.listingText()), { timeout: 30000 });
});

test("while stepping, the download of a listing past the page's bound is daxo's listing, and the step stays", async () => {
  // An 18 MB listing, which no run keeps: the download runs the program again.
  const source = "write 1" + " + 1".repeat(3000) + "\n";
  await openProgram(page, pageUrl(html, "chain.dxo", Buffer.from(source)));
  await page.click("#stepper-button");
  await page.waitForFunction(() => window.daxoPlayground.stepper.state().count > 0, { timeout: 60000 });
  for (let k = 0; k < 5; k++) await page.click("#step-forward");
  const before = await page.evaluate(() => window.daxoPlayground.stepper.state());
  assert.ok(before.lookahead.length > 0);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "daxo-download-"));
  try {
    const cdp = await page.browser().target().createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: dir, eventsEnabled: true });
    const done = new Promise((resolve) => cdp.on("Browser.downloadProgress", (e) => e.state === "completed" && resolve()));
    await page.click("#download-listing-limit");
    await done;
    const [file] = fs.readdirSync(dir);
    fs.writeFileSync(path.join(dir, "chain.dxo"), source);
    const expected = execFileSync(daxo, ["chain.dxo"], { cwd: dir, maxBuffer: 1 << 26 });
    assert.ok(expected.length > 16 * 1024 * 1024);
    assert.ok(fs.readFileSync(path.join(dir, file)).equals(expected), "the download is not daxo's listing");
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  const after = await page.evaluate(() => window.daxoPlayground.stepper.state());
  assert.deepEqual([after.at, after.lookahead, after.stack], [before.at, before.lookahead, before.stack]);
  await page.click("#stepper-button");
});
