// The playground under inputs that once crashed it or ran its memory away,
// in headless Chromium, on the Tree tab it opens with: long chains of "+",
// many declared names, deep parentheses, long programs and random bytes,
// each opened from a link, from a file or pasted. Each must show its listing
// (or say that it is too large and offer the download) within a time bound,
// with no error in the page and the browser's processes under a memory
// bound; the next short program must then run at once.
//   node --test web/tests/limits.test.mjs   (PLAYGROUND=path/to/daxo-playground.html)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launch, pageUrl, openProgram, programOfLines, browserMemoryMb, randomBytes, root, html } from "./browser.mjs";

// Bounds set from measurement, with room for a slower machine: the slowest
// case, the chain of 100,000 "+" (a listing of 20 GB), shows its notice in
// 2.5 s; the browser's processes peak at 1.6 GB, with 1 MiB of random bytes
// pasted (the page crashed, or passed 2.4 GB, on most of these before).
const SHOW_BOUND_MS = 15000;
const MEMORY_BOUND_MB = 2000;
const NEXT_RUN_BOUND_MS = 3000;

let browser;
let close;

before(async () => {
  assert.ok(fs.existsSync(html), `no page at ${html} (bash web/build.sh)`);
  ({ browser, close } = await launch());
});

after(async () => {
  if (close) await close();
});

function chain(terms) {
  return "write " + Array(terms).fill("a").join("+") + "\n";
}

const names = "int " + Array.from({ length: 2000 }, (_, i) => "n" + i).join(", ") + ";\nwrite n0\n";

const cases = [
  { name: "a chain of 1,600 +", bytes: Buffer.from(chain(1600)), how: "link" },
  { name: "a chain of 10,000 +", bytes: Buffer.from(chain(10000)), how: "link" },
  { name: "a chain of 100,000 +", bytes: Buffer.from(chain(100000)), how: "file" },
  { name: "2,000 declared names", bytes: Buffer.from(names), how: "link" },
  { name: "1001 nested (", bytes: Buffer.from("write " + "(".repeat(1001) + "1" + ")".repeat(1001) + "\n"), how: "link" },
  { name: "25,000 lines", bytes: Buffer.from(programOfLines(25000, "a long program")), how: "file" },
  { name: "50,000 lines", bytes: Buffer.from(programOfLines(50000, "a long program")), how: "file" },
  { name: "1 MiB of random bytes, opened", bytes: randomBytes(1024 * 1024), how: "file" },
  { name: "1 MiB of random bytes, pasted", bytes: randomBytes(1024 * 1024), how: "paste" },
];

// Opens the case's bytes the way it says and resolves once the page has shown them.
async function openCase(page, c) {
  const shown = page.evaluate(
    () => new Promise((resolve) => window.addEventListener("daxo-views", () => resolve(), { once: true })),
  );
  if (c.how === "link") {
    await page.goto(pageUrl(html, "big.dxo", c.bytes));
  } else if (c.how === "file") {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "daxo-big-"));
    const file = path.join(dir, "big.dxo");
    fs.writeFileSync(file, c.bytes);
    const input = await page.$("#open-file");
    await input.uploadFile(file);
    await shown;
    fs.rmSync(dir, { recursive: true, force: true });
    return;
  } else {
    // Pasted: the text as the clipboard would carry it, put in by the editor's paste.
    const text = new TextDecoder().decode(c.bytes);
    await page.evaluate((text) => {
      const { view } = window.daxoPlayground;
      view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text }, userEvent: "input.paste" });
    }, text);
  }
  await shown;
}

test("no input crashes the page or runs its memory away", async (t) => {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  let crashed = false;
  page.on("error", () => (crashed = true));
  await openProgram(page, pageUrl(html, "start.dxo", Buffer.from("write 1\n")));
  for (const c of cases) {
    await t.test(c.name, async () => {
      let peak = browserMemoryMb(browser);
      const sampler = setInterval(() => (peak = Math.max(peak, browserMemoryMb(browser))), 100);
      const t0 = Date.now();
      try {
        await Promise.race([
          openCase(page, c),
          new Promise((_, reject) => setTimeout(() => reject(new Error("not shown in time")), SHOW_BOUND_MS)),
        ]);
      } finally {
        clearInterval(sampler);
      }
      const ms = Date.now() - t0;
      assert.ok(!crashed, "the page crashed");
      assert.deepEqual(errors, []);
      // The listing, or the notice with its download.
      const state = await page.evaluate(() => ({
        listing: window.daxoPlayground.listingText().length,
        limit: !document.getElementById("listing-limit").hidden,
        download: !!document.getElementById("download-listing-limit"),
        bytes: window.daxoPlayground.last.listingSize,
      }));
      if (state.limit) assert.ok(state.download, "the notice offers no download");
      else assert.ok(state.listing > 0, "no listing shown");
      t.diagnostic(`${ms} ms, peak ${Math.round(peak)} MB, listing ${state.bytes} bytes${state.limit ? " (notice)" : ""}`);
      assert.ok(peak < MEMORY_BOUND_MB, `peak memory ${Math.round(peak)} MB`);
      // And the next short program runs at once.
      const t1 = Date.now();
      await openCase(page, { bytes: Buffer.from("read x; write x\n"), how: "paste" });
      assert.ok(Date.now() - t1 < NEXT_RUN_BOUND_MS, `the next program took ${Date.now() - t1} ms`);
      assert.match(await page.evaluate(() => window.daxoPlayground.listingText()), /Read: x\n {4}Write\n {6}Id: x\n$/);
    });
  }
  await page.close();
});

test("the notice's download has the whole listing", async () => {
  const page = await browser.newPage();
  await openProgram(page, pageUrl(html, "start.dxo", Buffer.from("write 1\n")));
  await openCase(page, cases[cases.length - 1]);
  assert.equal(await page.$eval("#listing-limit", (e) => e.hidden), false);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "daxo-download-"));
  const cdp = await browser.target().createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: dir, eventsEnabled: true });
  const done = new Promise((resolve) => cdp.on("Browser.downloadProgress", (e) => e.state === "completed" && resolve()));
  await page.click("#download-listing-limit");
  await done;
  const [file] = fs.readdirSync(dir);
  const size = fs.statSync(path.join(dir, file)).size;
  fs.rmSync(dir, { recursive: true, force: true });
  assert.equal(size, await page.evaluate(() => window.daxoPlayground.last.listingSize));
  assert.ok(size > 16 * 1024 * 1024);
  await page.close();
});
