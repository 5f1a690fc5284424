// The catalogue of errors in the page, in headless Chromium: every error row
// shows the code daxo-dump gives it, its code opens the entry daxo-dump
// --explain prints, without a request of any kind, and the entry's button
// opens the stepper at the step that reports the error.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launchStrict, pageUrl, openProgram, root, html } from "./browser.mjs";

const daxoDump = process.env.DAXO_DUMP || path.join(root, "build", "dump", "daxo-dump");
const mistakes = fs.readFileSync(path.join(root, "examples", "mistakes.dxo"));

let close;
let page;

before(async () => {
  ({ close, page } = await launchStrict());
});

after(async () => {
  if (close) await close();
});

// daxo-dump's output for the arguments (exit 1 for a source with errors is no failure).
function dump(args, source) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "daxo-explain-"));
  if (source) fs.writeFileSync(path.join(dir, "m.dxo"), source);
  try {
    return execFileSync(daxoDump, source ? [...args, "m.dxo"] : args, { cwd: dir }).toString("utf8");
  } catch (e) {
    return e.stdout.toString("utf8");
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const skip = !fs.existsSync(daxoDump) && `no daxo-dump at ${daxoDump}`;

test("every error row shows its code, as daxo-dump --errors=json gives it", { skip }, async () => {
  await openProgram(page, pageUrl(html, "m.dxo", mistakes));
  await page.waitForFunction(() => window.daxoPlayground.settled() && document.querySelectorAll("#errors li").length > 0);
  const shown = await page.$$eval("#errors li", (lis) => lis.map((li) => li.querySelector("button.error-code")?.textContent));
  const codes = JSON.parse(dump(["--errors=json"], mistakes)).errors.map((e) => e.code);
  assert.ok(codes.length > 10);
  assert.deepEqual(shown, codes);
});

test("an error's code opens its entry with no request, and its button steps to the error", { skip }, async () => {
  await openProgram(page, pageUrl(html, "m.dxo", mistakes));
  await page.waitForFunction(() => window.daxoPlayground.settled() && document.querySelectorAll("#errors li").length > 0);
  const requests = [];
  const onRequest = (r) => requests.push(r.url());
  page.on("request", onRequest);
  try {
    // The third error, E0208 after the lone ":" of line 11.
    const code = await page.$eval("#errors li:nth-child(3) button.error-code", (b) => b.textContent);
    await page.click("#errors li:nth-child(3) button.error-code");
    await page.waitForSelector("#explain:not([hidden])");
    const entry = dump(["--explain", code]);
    const title = await page.$eval("#explain-title", (h) => h.textContent);
    assert.equal(`# ${title}`, entry.split("\n")[0]);
    // Every section and both programs, as the entry has them.
    const headings = await page.$$eval("#explain-body h4", (hs) => hs.map((h) => h.textContent));
    assert.deepEqual(headings, [...entry.matchAll(/^## (.*)$/gm)].map((m) => m[1]));
    const programs = await page.$$eval("#explain-body pre", (ps) => ps.map((p) => p.textContent));
    const fenced = [...entry.matchAll(/^```dxo\n([\s\S]*?)\n```$/gm)].map((m) => m[1]);
    assert.deepEqual(programs, fenced);
    assert.ok(await page.evaluate(() => document.getElementById("explain").contains(document.activeElement)), "the entry has the focus");
    // Escape closes it and gives the focus back to the code.
    await page.keyboard.press("Escape");
    assert.ok(await page.$eval("#explain", (e) => e.hidden));
    assert.equal(await page.evaluate(() => document.activeElement.textContent), code);
    assert.deepEqual(requests, []);
  } finally {
    page.off("request", onRequest);
  }
  // The stepper opens at the event that reports the error.
  await page.click("#errors li:nth-child(3) button.error-code");
  await page.click("#explain-step");
  await page.waitForFunction(() => window.daxoPlayground.stepper.state().count > 0 && window.daxoPlayground.stepper.state().at >= 0, { timeout: 30000 });
  const said = await page.evaluate(() => window.daxoPlayground.stepper.state().said);
  const row = await page.$eval("#errors li:nth-child(3) button.error b", (b) => b.textContent);
  assert.ok(said.startsWith(`reported at ${row}: `), said);
  await page.evaluate(() => window.daxoPlayground.stepper.close());
});

test("the entries are text, never markup: an entry's angle brackets show as written", async () => {
  await openProgram(page, pageUrl(html, "e.dxo", Buffer.from("int x;\nx := 3 # 4\n")));
  await page.waitForFunction(() => document.querySelectorAll("#errors button.error-code").length > 0);
  await page.click("#errors button.error-code");
  await page.waitForSelector("#explain:not([hidden])");
  // The rule of E0101 names "> <" among the characters: text, and no element made of it.
  const body = await page.$eval("#explain-body", (b) => ({ text: b.textContent, tags: [...b.querySelectorAll("*")].map((e) => e.tagName) }));
  assert.ok(body.text.includes("> < ="), body.text.slice(0, 200));
  assert.deepEqual([...new Set(body.tags)].sort(), ["CODE", "H4", "P", "PRE"]);
});
