// The playground as people use it, in headless Chromium: typing fast, work
// kept across a reload, the listing's search, copy and wrap, a phone's
// screen, the keyboard alone, and axe-core's WCAG 2.1 A and AA rules in
// every state of the panes (the compare view and the stepper among them).
//   node --test web/tests/use.test.mjs   (PLAYGROUND=path/to/daxo-playground.html, DAXO=path/to/daxo)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launch, pageUrl, openProgram, axeViolations, root, html, daxo } from "./browser.mjs";

let browser;
let close;
let page;
const pageErrors = [];

before(async () => {
  assert.ok(fs.existsSync(html), `no page at ${html} (bash web/build.sh)`);
  ({ browser, close } = await launch());
  page = await browser.newPage();
  page.on("pageerror", (e) => pageErrors.push(e.message));
});

after(async () => {
  if (close) await close();
  assert.deepEqual(pageErrors, []);
});

function daxoListing(name, bytes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "daxo-use-"));
  fs.writeFileSync(path.join(dir, name), bytes);
  const out = execFileSync(daxo, [name], { cwd: dir, maxBuffer: 1 << 28 });
  fs.rmSync(dir, { recursive: true, force: true });
  return out;
}

function settled(p = page) {
  return p.waitForFunction(() => window.daxoPlayground.settled(), { timeout: 30000 });
}

// Once every view shows the last run, and the picture too when there is one.
async function settledWithPicture(p = page) {
  await settled(p);
  await p.waitForFunction(
    () => {
      const last = window.daxoPlayground.last;
      return last.dot === null || window.__daxoEvents.some((e) => e.kind === "daxo-picture" && e.requested >= window.__lastEdit);
    },
    { timeout: 30000 },
  );
}

// What the views show: the listing pane's text, the outline's rows and the picture's boxes.
function views(p = page) {
  return p.evaluate(() => ({
    listing: window.daxoPlayground.listingText(),
    outline: [...document.querySelectorAll("#outline .outline-row")].map((r) => r.textContent),
    picture: [...document.querySelectorAll("#picture g.node")].map((g) => [...g.querySelectorAll("text")].map((t) => t.textContent).join(" ")),
  }));
}

function programOfLines(lines) {
  const out = ["{ a program }", "int x, y;"];
  for (let i = 0; out.length < lines - 1; i++) out.push(i % 2 ? `x := x + ${i};` : "read y;");
  out.push("write x");
  return out.join("\n") + "\n";
}

test("a program typed fast ends with the views of a fresh run of the final text", { skip: !fs.existsSync(daxo) && `no daxo at ${daxo}` }, async () => {
  await openProgram(page, pageUrl(html, "fast.dxo", Buffer.from("int x;\n")));
  await page.evaluate(() => {
    const { view } = window.daxoPlayground;
    view.dispatch({ selection: { anchor: view.state.doc.length } });
    view.focus();
    view.contentDOM.addEventListener("keydown", () => (window.__lastEdit = performance.now()), { capture: true });
  });
  await page.keyboard.type("read x;\nif x < 10 then x := x + 1 else write 'big' end", { delay: 40 });
  await settledWithPicture();
  const typed = await views();
  const text = await page.evaluate(() => window.daxoPlayground.view.state.doc.toString());
  assert.equal(typed.listing, daxoListing("fast.dxo", text).toString("utf8"));
  await openProgram(page, pageUrl(html, "fast.dxo", Buffer.from(text)));
  await page.evaluate(() => (window.__lastEdit = 0));
  await settledWithPicture();
  const fresh = await views();
  assert.deepEqual(typed, fresh);
  assert.ok(fresh.picture.length > 10 && fresh.outline.length === fresh.picture.length);
});

test("a reload keeps the text and the file name; after a share link, the edits win", async () => {
  await openProgram(page, pageUrl(html, "kept.dxo", Buffer.from("read x\n")));
  const atEndOfLine1 = () =>
    page.evaluate(() => {
      const { view } = window.daxoPlayground;
      view.dispatch({ selection: { anchor: view.state.doc.line(1).to } });
      view.focus();
    });
  await atEndOfLine1();
  await page.keyboard.type("; write x");
  await settled();
  await new Promise((r) => setTimeout(r, 400)); // the save waits for a pause
  assert.equal(await page.evaluate(() => location.hash), "", "the link stays in the address after an edit");
  await page.reload();
  await page.waitForFunction(() => window.daxoPlayground && window.daxoPlayground.last);
  assert.equal(await page.evaluate(() => window.daxoPlayground.view.state.doc.toString()), "read x; write x\n");
  assert.equal(await page.$eval("#file-name", (e) => e.value), "kept.dxo");
  // Share, edit, reload: the edit, not the shared version.
  await page.click("#share");
  assert.match(await page.evaluate(() => location.hash), /^#file=kept\.dxo&src=/);
  await page.evaluate(() => {
    const { view } = window.daxoPlayground;
    view.dispatch({ selection: { anchor: view.state.doc.length } });
    view.focus();
  });
  await page.keyboard.type("{ later }");
  await settled();
  await new Promise((r) => setTimeout(r, 400));
  await page.reload();
  await page.waitForFunction(() => window.daxoPlayground && window.daxoPlayground.last);
  assert.equal(await page.evaluate(() => window.daxoPlayground.view.state.doc.toString()), "read x; write x\n{ later }");
});

test("a link's program replaces the kept work only once it is edited; keys typed just before a reload are kept", async () => {
  const typeAtEnd = async (text) => {
    await page.evaluate(() => {
      const { view } = window.daxoPlayground;
      view.dispatch({ selection: { anchor: view.state.doc.length } });
      view.focus();
    });
    await page.keyboard.type(text);
  };
  const shown = () => page.evaluate(() => window.daxoPlayground.view.state.doc.toString());
  const reopen = async (url) => {
    await page.goto(url);
    await page.waitForFunction(() => window.daxoPlayground && window.daxoPlayground.last);
  };
  await openProgram(page, pageUrl(html, "mine.dxo", Buffer.from("read x\n")));
  await typeAtEnd("write x");
  await page.reload(); // at once, before the pause the save waits for
  await page.waitForFunction(() => window.daxoPlayground && window.daxoPlayground.last);
  assert.equal(await shown(), "read x\nwrite x");
  // Someone else's link, opened and left unedited, leaves the work kept.
  await reopen(pageUrl(html, "theirs.dxo", Buffer.from("write 42\n")));
  assert.equal(await shown(), "write 42\n");
  await new Promise((r) => setTimeout(r, 400));
  await reopen(pageUrl(html));
  assert.equal(await shown(), "read x\nwrite x");
  assert.equal(await page.$eval("#file-name", (e) => e.value), "mine.dxo");
  // Edited, the link's program is the work.
  await reopen(pageUrl(html, "theirs.dxo", Buffer.from("write 42\n")));
  await typeAtEnd("{ edited }");
  await new Promise((r) => setTimeout(r, 400));
  assert.equal(await page.evaluate(() => location.hash), "");
  await reopen(pageUrl(html));
  assert.equal(await shown(), "write 42\n{ edited }");
});

test("from file://, the share box says where the link opens and copies the fragment alone", async () => {
  await openProgram(page, pageUrl(html, "s.dxo", Buffer.from("write 1\n")));
  await page.evaluate(() => {
    window.__copied = [];
    navigator.clipboard.writeText = async (t) => window.__copied.push(t);
  });
  await page.click("#share");
  assert.match(await page.$eval("#share-note", (e) => e.textContent), /opens only where the page lies at the same place/);
  await page.click("#copy-fragment");
  const copied = await page.evaluate(() => window.__copied);
  assert.equal(copied.length, 2);
  assert.match(copied[0], /^file:\/\/.*#file=s\.dxo&src=/);
  assert.equal(copied[1], copied[0].slice(copied[0].indexOf("#")));
});

test("search finds the last line of a long listing; copy yields the whole listing; lines wrap on request", { skip: !fs.existsSync(daxo) && `no daxo at ${daxo}` }, async () => {
  const source = Buffer.from(programOfLines(3000));
  await openProgram(page, pageUrl(html, "long.dxo", source));
  const expected = daxoListing("long.dxo", source).toString("utf8");
  const lastLine = expected.trimEnd().split("\n").pop().trim();
  // The last line, "Id: x" under the last Write, is far below the pane's end.
  await page.click("#search-listing");
  await page.waitForSelector("#listing .cm-search input[name=search]");
  await page.type("#listing .cm-search input[name=search]", lastLine);
  // Searching backwards from the start wraps to the last match, at the end.
  await page.keyboard.down("Shift");
  await page.keyboard.press("Enter");
  await page.keyboard.up("Shift");
  const found = await page.evaluate(() => {
    const v = window.daxoPlayground.listingView;
    const s = v.state.selection.main;
    return { text: v.state.sliceDoc(s.from, s.to), line: v.state.doc.lineAt(s.from).number, lines: v.state.doc.lines };
  });
  assert.equal(found.text, lastLine);
  assert.ok(found.line >= found.lines - 1, `found on line ${found.line} of ${found.lines}`);
  // And it is drawn: the pane scrolled to it.
  await page.waitForFunction(
    (t) => [...document.querySelectorAll("#listing .cm-line")].some((l) => l.textContent.trim() === t && l.getBoundingClientRect().height > 0),
    {},
    lastLine,
  );
  await page.evaluate(() => {
    window.__copied = [];
    navigator.clipboard.writeText = async (t) => window.__copied.push(t);
  });
  await page.click("#copy-listing");
  const copied = await page.evaluate(() => window.__copied);
  assert.equal(copied.length, 1);
  assert.ok(copied[0] === expected, `copied ${copied[0].length} characters, the listing has ${expected.length}`);
  // Wrapping: a long line takes more than one line's height once wrapped.
  await openProgram(page, pageUrl(html, "wide.dxo", Buffer.from("write " + "1 + ".repeat(60) + "1\n")));
  const height = () => page.$eval("#listing .cm-line:nth-child(3)", (l) => l.getBoundingClientRect().height);
  const before = await height();
  await page.click("#wrap-listing");
  await page.waitForFunction((h) => document.querySelector("#listing .cm-line:nth-child(3)").getBoundingClientRect().height > 1.5 * h, {}, before);
  await page.click("#wrap-listing");
});

// Whether the listing wraps: the checkbox, and a long line (the listing's
// third) taller than the banner's line.
function listingWraps(p = page) {
  return p.evaluate(() => {
    const lines = document.querySelectorAll("#listing .cm-line");
    return {
      checked: document.getElementById("wrap-listing").checked,
      wrapped: lines[2].getBoundingClientRect().height > 1.5 * lines[1].getBoundingClientRect().height,
    };
  });
}

const wideProgram = Buffer.from("write " + "1 + ".repeat(60) + "1\n");

test("the Wrap lines choice is kept across a reload, and a full storage loses neither it nor the program", async () => {
  await openProgram(page, pageUrl(html, "wide.dxo", wideProgram));
  assert.deepEqual(await listingWraps(), { checked: false, wrapped: false });
  await page.click("#wrap-listing");
  assert.deepEqual(await listingWraps(), { checked: true, wrapped: true });
  await page.reload();
  await page.waitForFunction(() => window.daxoPlayground && window.daxoPlayground.last);
  assert.deepEqual(await listingWraps(), { checked: true, wrapped: true }, "after a reload");
  await page.click("#wrap-listing");
  await page.reload();
  await page.waitForFunction(() => window.daxoPlayground && window.daxoPlayground.last);
  assert.deepEqual(await listingWraps(), { checked: false, wrapped: false }, "unwrapped, after a reload");

  // Typed work is kept; then the storage is filled to the brim.
  await page.evaluate(() => {
    const { view } = window.daxoPlayground;
    view.dispatch({ selection: { anchor: view.state.doc.length } });
    view.focus();
  });
  await page.keyboard.type("{ mine }");
  await settled();
  await new Promise((r) => setTimeout(r, 400)); // the save waits for a pause
  const filled = await page.evaluate(() => {
    let size = 1 << 20;
    let n = 0;
    while (size >= 1) {
      try {
        localStorage.setItem("filler-" + n, "x".repeat(size));
        n++;
      } catch {
        size = Math.floor(size / 2);
      }
    }
    return n;
  });
  assert.ok(filled > 0);
  // The choice cannot be kept now: the page goes on, wrapped, and the work is untouched.
  await page.click("#wrap-listing");
  assert.deepEqual(await listingWraps(), { checked: true, wrapped: true }, "wrapped with the storage full");
  // An edit that cannot be kept says so; once it can be, the warning goes.
  const status = () => page.$eval("#status", (e) => e.textContent);
  const more = "{ " + "more ".repeat(400) + "}";
  await page.evaluate((text) => {
    const { view } = window.daxoPlayground;
    view.dispatch({ changes: { from: view.state.doc.length, insert: text }, selection: { anchor: view.state.doc.length + text.length } });
    view.focus();
  }, more);
  await page.waitForFunction(() => /too large to keep/.test(document.getElementById("status").textContent), { timeout: 5000 }).catch(async () => assert.fail(`status: ${await status()}`));
  await page.evaluate(() => {
    for (const k of Object.keys(localStorage)) if (k.startsWith("filler-")) localStorage.removeItem(k);
  });
  await page.keyboard.type("!");
  await page.waitForFunction(() => document.getElementById("status").textContent === "", { timeout: 5000 }).catch(async () => {
    assert.fail(`the warning stays: ${await status()}`);
  });
  assert.equal(await page.evaluate(() => location.hash), "", "the edit took the link out");
  await page.reload();
  await page.waitForFunction(() => window.daxoPlayground && window.daxoPlayground.last);
  assert.equal(await page.evaluate(() => window.daxoPlayground.view.state.doc.toString()), wideProgram.toString() + "{ mine }" + more + "!");
  assert.equal(await page.$eval("#file-name", (e) => e.value), "wide.dxo");
});

test("with the browser's storage switched off the page works and says that nothing is kept", async () => {
  const off = await browser.newPage();
  const errors = [];
  off.on("pageerror", (e) => errors.push(e.message));
  await off.evaluateOnNewDocument(() => {
    Object.defineProperty(window, "localStorage", {
      configurable: true,
      get() {
        throw new DOMException("The operation is insecure.", "SecurityError");
      },
    });
  });
  await openProgram(off, pageUrl(html, "off.dxo", wideProgram));
  await off.click("#wrap-listing");
  assert.deepEqual(await listingWraps(off), { checked: true, wrapped: true });
  await off.evaluate(() => {
    const { view } = window.daxoPlayground;
    view.dispatch({ selection: { anchor: view.state.doc.length } });
    view.focus();
  });
  await off.keyboard.type("write 2");
  await off.waitForFunction(() => /keeps nothing for this page/.test(document.getElementById("status").textContent), { timeout: 5000 });
  await settled(off);
  assert.match(await off.evaluate(() => window.daxoPlayground.listingText()), /ID, name= write|reserved word: write/);
  // Nothing was kept, so the link stays in the address and a reload brings back its program.
  assert.match(await off.evaluate(() => location.hash), /^#file=off\.dxo&src=/);
  await off.reload();
  await off.waitForFunction(() => window.daxoPlayground && window.daxoPlayground.last);
  assert.equal(await off.evaluate(() => window.daxoPlayground.view.state.doc.toString()), wideProgram.toString());
  // A file that is not UTF-8: both notices show, neither hides the other.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "daxo-off-"));
  fs.writeFileSync(path.join(dir, "latin.dxo"), Buffer.from("write 'caf\xe9'\n", "latin1"));
  await (await off.$("#open-file")).uploadFile(path.join(dir, "latin.dxo"));
  await off.waitForFunction(() => window.daxoPlayground.program.name === "latin.dxo");
  await off.waitForFunction(() => /keeps nothing/.test(document.getElementById("status").textContent), { timeout: 5000 });
  assert.match(await off.$eval("#status", (e) => e.textContent), /not valid UTF-8: it runs on its bytes/);
  fs.rmSync(dir, { recursive: true, force: true });
  assert.deepEqual(errors, []);
  await off.close();
});

const PANES = [
  { tab: "editor", element: "#editor" },
  { tab: "listing", element: "#listing" },
  { tab: "tree", element: "#tab-tree" },
  { tab: "tokens", element: "#tab-tokens" },
  { tab: "errors", element: "#errors-pane" },
  { tab: "compare", element: "#compare" },
];

// A listing like daxo's for the program in page p, but for one blank lost in a trace line.
function editedListing(p) {
  return p.evaluate(() => window.daxoPlayground.listingText().replace("ID, name= x", "ID,name= x"));
}

// Gives the compare view a listing, as pasting it would.
function pasteIntoCompare(p, text) {
  return p.evaluate((t) => {
    const input = document.getElementById("compare-input");
    input.value = t;
    input.dispatchEvent(new Event("input"));
  }, text);
}

const boxOf = (p, selector) =>
  p.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return { width: r.width, height: r.height, left: r.left };
  });

test("at 390×844 every pane is reachable and wider than 300 px", async () => {
  const phone = await browser.newPage();
  await phone.setViewport({ width: 390, height: 844 });
  await openProgram(phone, pageUrl(html, "phone.dxo", Buffer.from("int x;\nread x\nwrite x +\n")));
  // Back to the first pane at the end, so that the last one is seen to go away too.
  for (const p of [...PANES, PANES[0]]) {
    await phone.click(`#pane-tabs button[data-pane=${p.tab}]`);
    const box = await boxOf(phone, p.element);
    assert.ok(box.width > 300, `${p.tab}: ${box.width} px wide`);
    assert.ok(box.height > 200 && box.left >= 0, `${p.tab}: ${JSON.stringify(box)}`);
    // The other panes are out of the way.
    for (const other of PANES) {
      if (other === p || (p.tab === "tree" && other.tab === "tokens") || (p.tab === "tokens" && other.tab === "tree")) continue;
      const w = await phone.$eval(other.element, (e) => e.getBoundingClientRect().width);
      assert.equal(w, 0, `${other.tab} shows with ${p.tab}`);
    }
  }
  // The document itself never scrolls sideways.
  assert.ok(await phone.evaluate(() => document.documentElement.scrollWidth <= 390));
  await phone.close();
});

test("at 390×844 the compare view is a tab of its own, its listings one above the other, and the stepper fits the Listing tab", async () => {
  const phone = await browser.newPage();
  await phone.setViewport({ width: 390, height: 844 });
  await openProgram(phone, pageUrl(html, "phone.dxo", Buffer.from("int x;\nread x\nwrite x\n")));
  await settled(phone);
  await phone.click("#pane-tabs button[data-pane=listing]");
  // The bar's Compare… selects the Compare tab.
  await phone.click("#compare-open");
  assert.equal(await phone.evaluate(() => document.body.dataset.pane), "compare");
  assert.equal(await phone.$eval("#pane-tabs button[data-pane=compare]", (b) => b.getAttribute("aria-selected")), "true");
  await pasteIntoCompare(phone, await editedListing(phone));
  await phone.waitForFunction(() => document.querySelector("#compare-got .cmp-diff") !== null);
  const sides = [];
  for (const side of ["#compare-expected", "#compare-got"]) {
    const box = await boxOf(phone, side);
    assert.ok(box.width > 300 && box.height > 150, `${side}: ${JSON.stringify(box)}`);
    sides.push(await phone.$eval(side, (e) => e.getBoundingClientRect().top));
    // The marked line is in view in its side.
    const inView = await phone.$eval(`${side} .cmp-diff`, (row) => {
      const r = row.getBoundingClientRect();
      const s = row.closest(".cmp-side").getBoundingClientRect();
      return r.top >= s.top && r.bottom <= s.bottom;
    });
    assert.ok(inView, `${side}: the difference is out of view`);
  }
  assert.ok(sides[1] > sides[0], "the two listings are not one above the other");
  // Close goes back to the tab shown before.
  await phone.click("#compare-close");
  assert.equal(await phone.evaluate(() => document.body.dataset.pane), "listing");
  assert.equal(await phone.$eval("#compare", (e) => e.getBoundingClientRect().width), 0);
  // The stepper opens inside the Listing tab and leaves the listing room.
  await phone.click("#stepper-button");
  await phone.waitForFunction(() => window.daxoPlayground.stepper.state().count > 0, { timeout: 30000 });
  await phone.evaluate(() => window.daxoPlayground.stepper.actions.end());
  // The panel is as tall as its controls, event and stack need; the listing has the rest.
  for (const [el, height] of [["#stepper", 100], ["#listing", 200]]) {
    const box = await boxOf(phone, el);
    assert.ok(box.width > 300 && box.height > height && box.left >= 0, `${el}: ${JSON.stringify(box)}`);
  }
  assert.ok(await phone.evaluate(() => document.documentElement.scrollWidth <= 390));
  await phone.close();
});

// Where the compare view and the right-hand pane are, and what holds the focus.
function layout(p) {
  return p.evaluate(() => {
    const box = (id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return { left: Math.round(r.left), width: Math.round(r.width) };
    };
    const focused = document.activeElement;
    return {
      pane: document.body.dataset.pane,
      compare: box("compare"),
      right: box("right"),
      editor: box("left"),
      focusShown: !focused || focused === document.body || focused.getClientRects().length > 0,
    };
  });
}

test("the compare view is where the width says, whichever way the width crossed 900 px", async () => {
  const p = await browser.newPage();
  const errors = [];
  p.on("pageerror", (e) => errors.push(e.message));
  // The page in front: media queries report their changes only in a page on screen.
  await p.bringToFront();
  // A media query reports its change in the frame after it starts to match
  // (the page's handlers run then), before that frame's animation callbacks.
  const resize = async (width, height) => {
    await p.setViewport({ width, height });
    await p.waitForFunction((n) => matchMedia("(max-width: 899px)").matches === n, {}, width < 900);
    await p.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  };
  const narrowScreen = () => resize(390, 844);
  const wideScreen = () => resize(1280, 800);
  await narrowScreen();
  await openProgram(p, pageUrl(html, "resize.dxo", Buffer.from("int x;\nread x\nwrite x\n")));
  await settled(p);
  const mine = await editedListing(p);
  await p.click("#compare-open");
  await pasteIntoCompare(p, mine);
  await p.waitForFunction(() => document.querySelector("#compare-got .cmp-diff") !== null);

  // Left under another tab, it does not come back when widened: the tree and tokens do.
  await p.click("#pane-tabs button[data-pane=editor]");
  await wideScreen();
  let l = await layout(p);
  assert.equal(l.compare.width, 0, `compare shows when widened: ${JSON.stringify(l)}`);
  assert.ok(l.right.width > 200, JSON.stringify(l));
  // Compare… brings it back with the listing given, in the right-hand column.
  await p.click("#compare-open");
  await p.waitForFunction(() => document.querySelector("#compare-got .cmp-diff") !== null);
  l = await layout(p);
  assert.ok(l.compare.width > 200 && l.compare.left > l.editor.left + l.editor.width, JSON.stringify(l));
  assert.equal(l.right.width, 0);

  // Open, with the focus in the editor, narrowed: it keeps the screen as the
  // Compare tab, and the focus goes to a control that is on screen.
  await p.evaluate(() => window.daxoPlayground.view.focus());
  await narrowScreen();
  l = await layout(p);
  assert.equal(l.pane, "compare");
  assert.ok(l.compare.width > 300 && l.editor.width === 0 && l.focusShown, JSON.stringify(l));
  assert.equal(await p.evaluate(() => document.activeElement.dataset.pane), "compare", "the Compare tab has the focus");
  assert.equal(await p.$eval("#pane-tabs button[data-pane=compare]", (b) => b.getAttribute("aria-selected")), "true");
  // Widened again from the Compare tab: in the right-hand column, drawn for the program as it is now.
  await p.click("#pane-tabs button[data-pane=editor]");
  await p.evaluate(() => {
    const { view } = window.daxoPlayground;
    view.dispatch({ changes: { from: view.state.doc.length, insert: "write 2\n" } });
  });
  await settled(p);
  await p.click("#pane-tabs button[data-pane=compare]");
  await wideScreen();
  l = await layout(p);
  assert.ok(l.compare.width > 200 && l.right.width === 0, JSON.stringify(l));
  const expectedSide = await p.$eval("#compare-expected", (e) => e.textContent);
  assert.match(expectedSide, /write 2/, "the compare view shows daxo's listing of the edited program");

  // Closed while wide, then narrowed on the Compare tab's place: the tab does not show a closed view.
  await p.click("#compare-close");
  await narrowScreen();
  l = await layout(p);
  assert.notEqual(l.pane, "compare");
  assert.equal(l.compare.width, 0);

  // Without the compare view, narrowing shows the pane that holds the focus.
  await wideScreen();
  await p.focus("#listing .cm-content");
  assert.ok(await p.evaluate(() => document.getElementById("listing").contains(document.activeElement)));
  await narrowScreen();
  l = await layout(p);
  assert.equal(l.pane, "listing");
  assert.ok(await p.evaluate(() => document.getElementById("listing").contains(document.activeElement)), "the focus is kept");
  assert.deepEqual(errors, []);
  await p.close();
});

const axe = axeViolations;

// The compare view with a listing that differs, its difference marked and linked to the source.
async function compareState(p) {
  await p.click("#compare-open");
  await pasteIntoCompare(p, await editedListing(p));
  await p.waitForSelector("#compare-source");
}

// The stepper part way through the parse, with rule frames on its stack.
async function stepperState(p) {
  await p.click("#stepper-button");
  await p.waitForFunction(() => window.daxoPlayground.stepper.state().count > 0, { timeout: 30000 });
  await p.evaluate(() => {
    for (let i = 0; i < 40; i++) window.daxoPlayground.stepper.actions.forward();
  });
}

test("axe-core finds no WCAG 2.1 A or AA violation in any state of the panes", async (t) => {
  const states = [
    { name: "Tree tab", width: 1280, act: async () => {} },
    { name: "Tokens tab", width: 1280, act: (p) => p.click("#tabs button[data-tab=tokens]") },
    { name: "share box", width: 1280, act: (p) => p.click("#share") },
    { name: "listing search", width: 1280, act: (p) => p.click("#search-listing") },
    { name: "compare view", width: 1280, act: compareState },
    { name: "stepper", width: 1280, act: stepperState },
    { name: "an error's entry", width: 1280, act: (p) => p.click("#errors button.error-code") },
    ...PANES.map((pane) => ({ name: `390 px, ${pane.tab}`, width: 390, act: (p) => p.click(`#pane-tabs button[data-pane=${pane.tab}]`) })),
    { name: "390 px, compare view with a listing", width: 390, act: compareState },
    { name: "390 px, an error's entry", width: 390, act: async (p) => {
      await p.click("#pane-tabs button[data-pane=errors]");
      await p.click("#errors button.error-code");
    } },
    { name: "390 px, stepper", width: 390, act: async (p) => {
      await p.click("#pane-tabs button[data-pane=listing]");
      await stepperState(p);
    } },
  ];
  const p = await browser.newPage();
  for (const s of states) {
    await t.test(s.name, async () => {
      await p.setViewport({ width: s.width, height: 844 });
      // With errors, so that their list has items.
      await openProgram(p, pageUrl(html, "axe.dxo", Buffer.from("int x;\nread x\nif x < 1 then write 'a' end\n")));
      await p.waitForFunction(() => window.daxoPlayground.settled());
      await s.act(p);
      await new Promise((r) => setTimeout(r, 300));
      assert.deepEqual(await axe(p), []);
    });
  }
  await p.close();
});

// Presses Tab until the focus is on an element matching selector; false after many.
async function tabTo(p, selector) {
  for (let i = 0; i < 60; i++) {
    await p.keyboard.press("Tab");
    if (await p.evaluate((s) => document.activeElement && document.activeElement.matches(s), selector)) return true;
  }
  return false;
}

// Whether the focused element shows it: an outline or ring on it, or on the
// editor around it (which marks its focus a moment after the event).
function focusVisible(p) {
  return p.evaluate(async () => {
    const ring = (e) => {
      const s = getComputedStyle(e);
      return (s.outlineStyle !== "none" && parseFloat(s.outlineWidth) > 0) || s.boxShadow !== "none";
    };
    for (let i = 0; i < 20; i++) {
      const el = document.activeElement;
      if (ring(el) || (el.closest(".cm-editor") !== null && ring(el.closest(".cm-editor")))) return true;
      await new Promise((r) => setTimeout(r, 25));
    }
    return false;
  });
}

test("the keyboard alone opens a file, moves through the outline and the errors, and selects their source", async () => {
  const p = await browser.newPage();
  await p.setViewport({ width: 1280, height: 800 });
  await openProgram(p, pageUrl(html, "start.dxo", Buffer.from("write 1\n")));
  await p.evaluate(() => window.history.replaceState(null, "", location.pathname));
  // Open…: a button the Tab key reaches, which opens the file chooser.
  assert.ok(await tabTo(p, "#open-button"), "Tab never reaches Open…");
  assert.ok(await focusVisible(p), "no visible focus on Open…");
  const file = path.join(root, "tests", "listings", "recover_decl_after_stmt.dxo");
  const source = fs.readFileSync(file, "utf8");
  // The chooser is intercepted once the browser has been told to, a round trip later.
  const choosing = p.waitForFileChooser();
  await p.evaluate(() => new Promise((r) => setTimeout(r, 100)));
  await p.keyboard.press("Enter");
  const chooser = await choosing;
  await chooser.accept([file]);
  await p.waitForFunction((name) => document.getElementById("file-name").value === name && window.daxoPlayground.settled(), {}, "recover_decl_after_stmt.dxo");
  const selection = () =>
    p.evaluate(() => {
      const { view } = window.daxoPlayground;
      const s = view.state.selection.main;
      return view.state.sliceDoc(s.from, s.to);
    });
  // The listing takes the focus and shows it.
  assert.ok(await tabTo(p, "#listing .cm-content"), "Tab never reaches the listing");
  assert.ok(await focusVisible(p), "no visible focus on the listing");
  // The outline: down to a row, Enter selects the source of its node.
  assert.ok(await tabTo(p, "#outline"), "Tab never reaches the outline");
  assert.ok(await focusVisible(p), "no visible focus on the outline");
  for (let i = 0; i < 3; i++) await p.keyboard.press("ArrowDown");
  const row = await p.evaluate(() => {
    const id = document.getElementById("outline").getAttribute("aria-activedescendant");
    const el = document.getElementById(id);
    return { id, box: Number(el.dataset.box), label: el.querySelector(".label").textContent };
  });
  assert.equal(row.box, 3);
  await p.keyboard.press("Enter");
  // The source of the node: its span, or its token where the span is empty.
  const boxToken = await p.evaluate((i) => {
    const { last } = window.daxoPlayground;
    let b = i;
    if (last.boxes.at[b] < 0) b = last.boxes.parent[b];
    if (last.boxes.spanEnd[b] > last.boxes.spanStart[b]) return new TextDecoder().decode(last.bytes.slice(last.boxes.spanStart[b], last.boxes.spanEnd[b]));
    const t = [...last.tokens.start].indexOf(last.boxes.at[b]);
    return new TextDecoder().decode(last.bytes.slice(last.tokens.start[t], last.tokens.end[t]));
  }, row.box);
  assert.equal(await selection(), boxToken, `row ${row.label}`);
  assert.ok(await p.evaluate(() => document.activeElement.id === "outline"), "the focus left the outline");
  // Left folds the row's parent away and comes back to it; Right opens it again.
  await p.keyboard.press("Home");
  await p.keyboard.press("ArrowLeft");
  const folded = await p.$$eval("#outline .outline-row", (r) => r.length);
  assert.equal(folded, 1);
  await p.keyboard.press("ArrowRight");
  assert.ok((await p.$$eval("#outline .outline-row", (r) => r.length)) > 1);
  // The errors: Tab reaches the list, Down moves, Enter selects the error's token.
  assert.ok(await tabTo(p, "#errors button.error"), "Tab never reaches the errors");
  assert.ok(await focusVisible(p), "no visible focus on an error");
  const count = await p.$$eval("#errors button.error", (b) => b.length);
  assert.ok(count >= 2, "the file has errors");
  await p.keyboard.press("ArrowDown");
  const second = await p.evaluate(() => document.activeElement.textContent);
  assert.equal(second, await p.$$eval("#errors button.error", (b) => b[1].textContent));
  await p.keyboard.press("Enter");
  const at = /^(\d+):(\d+) /.exec(second);
  const lines = source.split("\n");
  const start = lines.slice(0, Number(at[1]) - 1).reduce((n, l) => n + l.length + 1, 0) + Number(at[2]) - 1;
  const selected = await selection();
  assert.ok(selected.length > 0 && source.slice(start, start + selected.length) === selected, `selected ${JSON.stringify(selected)} for ${second}`);
  await p.close();
});

test("the keyboard alone opens the compare view, reaches its controls and listings with a visible focus, and selects the source", async (t) => {
  for (const width of [1280, 390]) {
    await t.test(`${width} px`, async () => {
      const p = await browser.newPage();
      await p.setViewport({ width, height: 844 });
      // Long enough for the listings to scroll.
      await openProgram(p, pageUrl(html, "keys.dxo", Buffer.from("int x;\nread x;\n" + "write x;\n".repeat(40) + "write x\n")));
      await settled(p);
      const edited = await editedListing(p);
      assert.ok(await tabTo(p, "#compare-open"), "Tab never reaches Compare…");
      assert.ok(await focusVisible(p), "no visible focus on Compare…");
      await p.keyboard.press("Enter");
      // The view shows, as wide as it should be, with the focus where the listing goes.
      const box = await boxOf(p, "#compare");
      assert.ok(box.width > 300 && box.left >= 0, JSON.stringify(box));
      if (width === 390) assert.equal(await p.evaluate(() => document.body.dataset.pane), "compare");
      assert.equal(await p.evaluate(() => document.activeElement.id), "compare-input");
      assert.ok(await focusVisible(p), "no visible focus on the listing's box");
      await p.keyboard.sendCharacter(edited);
      await p.waitForSelector("#compare-source");
      for (const selector of ["#compare-open-file", "#compare-close", "#compare-source", "#compare-expected", "#compare-got"]) {
        assert.ok(await tabTo(p, selector), `Tab never reaches ${selector}`);
        assert.ok(await focusVisible(p), `no visible focus on ${selector}`);
      }
      // A listing side scrolls by the keyboard.
      const top = await p.$eval("#compare-got", (e) => e.scrollTop);
      await p.keyboard.press("End");
      await p.waitForFunction((t) => document.getElementById("compare-got").scrollTop > t, { timeout: 5000 }, top);
      // The source link, by Enter: the token of the differing trace line, in the editor.
      assert.ok(await tabTo(p, "#compare-source"), "Tab never comes back to the source link");
      await p.keyboard.press("Enter");
      const selected = await p.evaluate(() => {
        const { view } = window.daxoPlayground;
        const sel = view.state.selection.main;
        return { text: view.state.sliceDoc(sel.from, sel.to), line: view.state.doc.lineAt(sel.from).number, focused: view.hasFocus };
      });
      assert.deepEqual(selected, { text: "x", line: 1, focused: true });
      if (width === 390) assert.ok((await boxOf(p, "#editor")).width > 300, "the editor is not shown");
      await p.close();
    });
  }
});

test("the picture zooms, fits the pane and scrolls to the node under the cursor", async () => {
  const p = await browser.newPage();
  await p.setViewport({ width: 1280, height: 800 });
  // A tree wider and taller than its pane at full size.
  const source = "int x;\n" + Array.from({ length: 40 }, (_, i) => `x := x + ${i} * (x - ${i});`).join("\n") + "\nwrite x\n";
  await openProgram(p, pageUrl(html, "wide.dxo", Buffer.from(source)));
  await p.waitForFunction(() => window.__daxoEvents.some((e) => e.kind === "daxo-picture"), { timeout: 30000 });
  const size = () =>
    p.evaluate(() => {
      const svg = document.querySelector("#picture svg").getBoundingClientRect();
      const pane = document.getElementById("picture-pane");
      return { width: svg.width, height: svg.height, paneWidth: pane.clientWidth, paneHeight: pane.clientHeight };
    });
  await p.click("#zoom-reset");
  const full = await size();
  assert.ok(full.width > full.paneWidth, "the tree fits at 100% already");
  await p.click("#zoom-in");
  const bigger = await size();
  assert.ok(Math.abs(bigger.width / full.width - 1.25) < 0.01, `zoom in: ${full.width} to ${bigger.width}`);
  await p.click("#zoom-fit");
  const fitted = await size();
  assert.ok(fitted.width <= fitted.paneWidth && fitted.height <= fitted.paneHeight, JSON.stringify(fitted));
  // At 100%, the cursor on the last line's "write" brings its box into the pane.
  await p.click("#zoom-reset");
  await p.evaluate(() => {
    const { view } = window.daxoPlayground;
    view.dispatch({ selection: { anchor: view.state.doc.line(view.state.doc.lines - 1).from + 1 } });
  });
  const inView = await p.waitForFunction(
    () => {
      const g = document.querySelector("#picture g.node.current");
      if (!g) return false;
      const r = g.getBoundingClientRect();
      const v = document.getElementById("picture-pane").getBoundingClientRect();
      return r.left >= v.left && r.right <= v.right && r.top >= v.top && r.bottom <= v.bottom;
    },
    { timeout: 5000 },
  );
  assert.ok(await inView.jsonValue());
  assert.equal(await p.$eval("#picture g.node.current text", (t) => t.textContent), "Write");
  await p.close();
});
