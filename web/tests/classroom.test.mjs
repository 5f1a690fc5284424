// The page as a class uses it, in headless Chromium, by clicks and keys:
// dark colours from the system and from the toggle, the page on paper with
// no control, the picture readable on a projector with the node chosen in
// the middle, edited work one click away after opening an example, and
// axe-core's WCAG 2.1 A and AA rules with the stepper open part way through
// examples/mistakes.dxo at 1280 and 390 pixels, light and dark; and the
// compare view with its tabs as wide as the listing's, nothing cut, and a
// line missing or extra said so.
//   node --test web/tests/classroom.test.mjs   (PLAYGROUND=...)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launch, pageUrl, openProgram, waitForPicture, axeViolations, root, html } from "./browser.mjs";

const mistakes = fs.readFileSync(path.join(root, "examples", "mistakes.dxo"));

let browser;
let close;
const pageErrors = [];

before(async () => {
  assert.ok(fs.existsSync(html), `no page at ${html} (bash web/build.sh)`);
  ({ browser, close } = await launch());
});

after(async () => {
  if (close) await close();
  assert.deepEqual(pageErrors, []);
});

async function newPage(width = 1280, height = 800, scale = 1) {
  const p = await browser.newPage();
  p.on("pageerror", (e) => pageErrors.push(e.message));
  await p.setViewport({ width, height, deviceScaleFactor: scale });
  return p;
}

const settled = (p) => p.waitForFunction(() => window.daxoPlayground.settled(), { timeout: 30000 });

// The relative luminance of a CSS colour "rgb(r, g, b)".
function luminance(color) {
  const [r, g, b] = color.match(/\d+(\.\d+)?/g).slice(0, 3).map(Number).map((c) => {
    const s = c / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

const backgrounds = (p) =>
  p.evaluate(() => ["body", "#left", "#editor .cm-editor", "#listing .cm-editor", "#right"].map((s) => getComputedStyle(document.querySelector(s)).backgroundColor));

test("dark colours follow the system, and the toggle chooses the other", async () => {
  const p = await newPage();
  await p.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
  await openProgram(p, pageUrl(html, "mistakes.dxo", mistakes));
  await settled(p);
  for (const bg of await backgrounds(p)) assert.ok(luminance(bg) < 0.05, `dark: ${bg}`);
  const text = await p.$eval("#editor .cm-content", (e) => getComputedStyle(e).color);
  assert.ok(luminance(text) > 0.5, `light text on the dark: ${text}`);
  assert.equal(await p.$eval("#theme-toggle", (b) => b.getAttribute("aria-pressed")), "true");
  await p.click("#theme-toggle");
  for (const bg of await backgrounds(p)) assert.ok(luminance(bg) > 0.8, `light by the toggle: ${bg}`);
  // The choice is kept; back to the system's with the toggle again.
  await p.reload();
  await settled(p);
  for (const bg of await backgrounds(p)) assert.ok(luminance(bg) > 0.8, `light after a reload: ${bg}`);
  await p.click("#theme-toggle");
  for (const bg of await backgrounds(p)) assert.ok(luminance(bg) < 0.05, `dark again: ${bg}`);
  await p.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "light" }]);
  await p.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  for (const bg of await backgrounds(p)) assert.ok(luminance(bg) > 0.8, `the system's light: ${bg}`);
  await p.close();
});

test("printed, the listing, the outline and the errors are on paper and no control is", async () => {
  const p = await newPage();
  await openProgram(p, pageUrl(html, "mistakes.dxo", mistakes));
  await waitForPicture(p);
  await p.click("#stepper-button");
  await p.waitForFunction(() => window.daxoPlayground.stepper.state().count > 0, { timeout: 30000 });
  await p.click("#stepper-button");
  await p.emulateMediaType("print");
  // The page hears of the change of medium when it next renders.
  await p.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const shown = await p.evaluate(() => {
    const visible = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden";
    const controls = [...document.querySelectorAll("button, input, select, textarea, [role=tab], [role=slider]")].filter(visible);
    return {
      controls: controls.map((c) => c.id || c.textContent || c.tagName),
      listing: visible(document.getElementById("listing")) ? window.daxoPlayground.listingText().slice(0, 40) : "",
      outline: visible(document.getElementById("print-outline")) ? document.getElementById("print-outline").textContent : "",
      errors: [...document.querySelectorAll("#print-errors li")].filter(visible).map((li) => li.textContent),
    };
  });
  assert.deepEqual(shown.controls, []);
  assert.match(shown.listing, /DAXO COMPILATION: mistakes\.dxo/);
  assert.match(shown.outline, /^Program 5:1\n {2}body Type: int 5:1\n/);
  assert.equal(shown.errors.length, 20);
  assert.match(shown.errors[0], /^9:1 unexpected identifier 'total', expected ';'/);
  await p.close();
});

test("projected (1920×1080 at 150 %), the picture's texts are readable and the node chosen is in the middle", async () => {
  const p = await newPage(1280, 720, 1.5);
  await openProgram(p, pageUrl(html, "mistakes.dxo", mistakes));
  await waitForPicture(p);
  const height = await p.$eval("#picture g.node text", (t) => t.getBoundingClientRect().height);
  assert.ok(height >= 11, `a box's text is ${height} CSS px high`);
  // A node in the middle of the tree, chosen in the outline.
  const rows = await p.$$("#outline .outline-row");
  let chosen = null;
  for (const row of rows) if ((await row.evaluate((r) => r.textContent)).includes("Read: n")) chosen = row;
  assert.ok(chosen, "the outline has the row");
  await chosen.click();
  await p.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const where = await p.evaluate(() => {
    const box = document.querySelector("#picture g.node.current").getBoundingClientRect();
    const pane = document.getElementById("picture-pane").getBoundingClientRect();
    return { dx: (box.left + box.width / 2 - (pane.left + pane.width / 2)) / pane.width, box, pane };
  });
  assert.ok(Math.abs(where.dx) < 0.1, `the box chosen is in the middle: ${JSON.stringify(where)}`);
  await p.close();
});

test("an example opened over edited work keeps that work one click away", async () => {
  const p = await newPage();
  await openProgram(p, pageUrl(html, "mine.dxo", Buffer.from("int x;\nread x\n")));
  await settled(p);
  await p.click("#editor .cm-content");
  await p.keyboard.press("End");
  await p.keyboard.type("write x\n");
  const edited = await p.evaluate(() => window.daxoPlayground.view.state.doc.toString());
  await p.select("#examples", "loops.dxo");
  await settled(p);
  assert.equal(await p.$eval("#file-name", (e) => e.value), "loops.dxo");
  assert.match(await p.$eval("#status", (e) => e.textContent), /edited mine\.dxo is one click away/);
  await p.click("#restore-work");
  await settled(p);
  assert.equal(await p.evaluate(() => window.daxoPlayground.view.state.doc.toString()), edited);
  assert.equal(await p.$eval("#file-name", (e) => e.value), "mine.dxo");
  assert.ok(await p.$eval("#restore-work", (b) => b.hidden), "nothing more to bring back");
  // Not edited since, opening another example does not offer it back: it is kept as it was.
  await p.select("#examples", "sum.dxo");
  await settled(p);
  assert.ok(!(await p.$eval("#restore-work", (b) => b.hidden)), "the work brought back is offered back again");
  await p.close();
});

const axe = axeViolations;

for (const scheme of ["light", "dark"]) {
  for (const [width, height] of [[1280, 800], [390, 844]]) {
    test(`axe-core finds nothing with the stepper part way through mistakes.dxo (${width} px, ${scheme})`, async () => {
      const p = await newPage(width, height);
      await p.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
      await openProgram(p, pageUrl(html, "mistakes.dxo", mistakes));
      if (width < 900) await p.click("#pane-tabs button[data-pane=listing]");
      else await waitForPicture(p);
      await p.click("#stepper-button");
      await p.waitForFunction(() => window.daxoPlayground.stepper.state().count > 0, { timeout: 30000 });
      // Past the first repairs: a pretended ";", the skipped ":" and a skipped quote.
      await p.focus("#stepper");
      for (let i = 0; i < 170; i++) await p.keyboard.press("ArrowRight");
      if (width < 900) await p.click("#pane-tabs button[data-pane=editor]");
      await new Promise((r) => setTimeout(r, 300));
      const marks = await p.$$eval(".cm-daxo-skipped, .cm-daxo-missing, .cm-daxo-lookahead", (els) => els.length);
      assert.ok(marks >= 3, "repairs and the lookahead are marked");
      assert.deepEqual(await axe(p), []);
      await p.close();
    });
  }
}

// The compare view with a listing opened from a file, as a student opens one.
async function compareWith(p, bytes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "daxo-classroom-"));
  const file = path.join(dir, "mine.out");
  fs.writeFileSync(file, bytes);
  await p.click("#compare-open");
  const [chooser] = await Promise.all([p.waitForFileChooser(), p.click("#compare-open-file")]);
  await chooser.accept([file]);
  // The comparison comes with the next run: until then the view shows the
  // last one, which may be of the empty listing the view opened with.
  await p.waitForFunction((length) => window.daxoCompare.shown?.length === length, {}, bytes.length);
  fs.rmSync(dir, { recursive: true, force: true });
}

test("the compare view: tabs as wide as the listing's, nothing cut, and a missing or extra line said so", async () => {
  const p = await newPage();
  await openProgram(p, pageUrl(html, "mistakes.dxo", mistakes));
  await settled(p);
  const listing = await p.evaluate(() => window.daxoPlayground.listingText());
  const lines = listing.split("\n");
  const report = lines.findIndex((l) => l.startsWith(">>> Syntax error at line 9"));
  // A student's listing without the report (and the blank line before it).
  await compareWith(p, Buffer.from([...lines.slice(0, report - 1), ...lines.slice(report + 1)].join("\n")));
  const shown = await p.evaluate(() => {
    const gap = (id) => [...document.querySelectorAll(`#${id} .cmp-gap`)].map((r) => r.textContent);
    // A trace line's text: its tab reaches column 8 of the text, as in the listing.
    const row = [...document.querySelectorAll("#compare-expected .cmp-row")].find((r) => /^\t\d+: reserved word: int$/.test(r.querySelector(".cmp-text")?.textContent || ""));
    const text = row.querySelector(".cmp-text");
    const range = document.createRange();
    range.setStart(text.firstChild, 1);
    range.setEnd(text.firstChild, 2);
    const digit = range.getBoundingClientRect();
    const placeholder = document.getElementById("compare-input");
    const ctx = document.createElement("canvas").getContext("2d");
    ctx.font = getComputedStyle(placeholder).font;
    const rows = [...document.querySelectorAll("#compare .cmp-row")];
    return {
      got: gap("compare-got"),
      expected: gap("compare-expected"),
      tab: (digit.left - text.getBoundingClientRect().left) / digit.width,
      cut: rows.filter((r) => r.scrollWidth > r.clientWidth + 1).length,
      placeholder: ctx.measureText(placeholder.placeholder).width <= (placeholder.clientWidth - 8) * 2,
    };
  });
  assert.equal(shown.got.length, 1, "yours says what it lacks");
  assert.match(shown.got[0], /^\(missing here: >>> Syntax error at line 9: unexpected token -> ID, name= total\)$/);
  assert.deepEqual(shown.expected, []);
  assert.ok(Math.abs(shown.tab - 8) < 0.1, `a tab is 8 characters wide, not ${shown.tab}`);
  assert.equal(shown.cut, 0, "no row is cut");
  assert.ok(shown.placeholder, "the placeholder fits its field");
  // And a line too many in yours.
  await p.click("#compare-close");
  await compareWith(p, Buffer.from([...lines.slice(0, 5), "an extra line", ...lines.slice(5)].join("\n")));
  const extra = await p.$$eval("#compare-expected .cmp-gap", (rows) => rows.map((r) => r.textContent));
  assert.deepEqual(extra, ["(extra here: an extra line)"]);
  await p.close();
});

test("the compare view says where any number of lines are missing or extra, and not where lines only changed", async () => {
  const p = await newPage();
  await openProgram(p, pageUrl(html, "mistakes.dxo", mistakes));
  await settled(p);
  const lines = (await p.evaluate(() => window.daxoPlayground.listingText())).split("\n");
  const ten = lines.slice(6, 16);
  assert.ok(ten.every((l) => l.trim() !== ""), "ten lines with text");
  // A long gap's note: its first four lines with text, and how many more have text.
  const quoted = (ls) => {
    const said = ls.map((l) => l.trim()).filter((l) => l !== "");
    return `${said.slice(0, 4).join(" / ")} / and ${said.length - 4} more`;
  };
  const added = Array.from({ length: 10 }, (_, k) => `an extra line ${k + 1}`);
  const cases = [
    { name: "ten lines missing", yours: [...lines.slice(0, 6), ...lines.slice(16)], got: [`(missing here, 10 lines: ${quoted(ten)})`], expected: [] },
    { name: "ten lines extra", yours: [...lines.slice(0, 6), ...added, ...lines.slice(6)], got: [], expected: [`(extra here, 10 lines: ${quoted(added)})`] },
    // (The listing ends with a line break: its last element is empty.)
    { name: "the last ten lines missing", yours: [...lines.slice(0, -11), ""], got: [`(missing here, 10 lines: ${quoted(lines.slice(-11, -1))})`], expected: [] },
    { name: "ten lines changed", yours: [...lines.slice(0, 6), ...added, ...lines.slice(16)], got: [], expected: [] },
    { name: "one line missing", yours: [...lines.slice(0, 6), ...lines.slice(7)], got: [`(missing here: ${lines[6].trim()})`], expected: [] },
  ];
  for (const c of cases) {
    await compareWith(p, Buffer.from(c.yours.join("\n")));
    const gaps = (id) => p.$$eval(`#${id} .cmp-gap`, (rows) => rows.map((r) => r.textContent));
    assert.deepEqual(await gaps("compare-got"), c.got, `${c.name}: yours`);
    assert.deepEqual(await gaps("compare-expected"), c.expected, `${c.name}: daxo's`);
    await p.click("#compare-close");
  }
  await p.close();
});
