// The stepper's speed in headless Chromium (a benchmark, not a test): the
// time from opening the stepper to a trace ready to step through (the
// traced run in the worker, the tables' way to the page, the index of the
// events) for programs of 100 and 1,000 lines, the first time (the
// worker's module loads then) and again; and the time of one step (forward,
// back, and a jump with the slider) with the layout it causes, median and
// slowest; and the memory of the whole browser (every process of it) when the
// stepper opens on 1 MiB of random bytes after a keystroke, at its peak.
//   node web/stepper-bench.mjs [PAGE]     (bash web/build.sh first)
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launch, pageUrl, openProgram, browserMemoryByKind, clickFirstLine, randomBytes } from "./tests/browser.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const html = process.argv[2] || path.join(root, "build-web", "daxo-playground.html");

// A program of about `lines` lines, as web/bench.mjs makes them.
function programOfLines(lines) {
  const out = ["{ bench }", "int a, b, c, i;"];
  for (let i = 0; out.length < lines - 1; i++) {
    out.push(i % 7 === 0 ? "read a;" : i % 5 === 0 ? `if a < ${i} then b := b + ${i} * c else c := (a - b) / 2 end;` : `a := a + b * ${i} - (c + ${i});`);
  }
  out.push("write a");
  return out.join("\n") + "\n";
}

function summary(times) {
  const sorted = [...times].sort((x, y) => x - y);
  return `median ${sorted[sorted.length >> 1].toFixed(2)} ms, slowest ${sorted[sorted.length - 1].toFixed(2)} ms`;
}

const { browser, close } = await launch();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  for (const lines of [100, 1000]) {
    await openProgram(page, pageUrl(html, "bench.dxo", Buffer.from(programOfLines(lines))));
    const records = [];
    for (let round = 0; round < 4; round++) {
      if (round > 0) await page.click("#stepper-button"); // closes it
      await page.click("#stepper-button");
      await page.waitForFunction(() => window.daxoPlayground.stepper.state().count > 0, { timeout: 60000 });
      records.push(await page.evaluate(() => window.daxoPlayground.stepper.state().recordMs));
    }
    const events = await page.evaluate(() => window.daxoPlayground.stepper.state().count);
    console.log(`${lines} lines, ${events} events: trace ready ${records[0].toFixed(0)} ms the first time, then ${records.slice(1).map((t) => t.toFixed(0)).join(", ")} ms`);
    // Each step measured with the layout it causes (the editor applies its
    // marks as it is told, and the panel's text is laid out when read).
    const steps = await page.evaluate(async (n) => {
      const s = window.daxoPlayground.stepper;
      const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      const layout = () => document.getElementById("stepper").getBoundingClientRect().height + window.daxoPlayground.view.contentDOM.getBoundingClientRect().height;
      const out = { forward: [], back: [], jump: [] };
      s.go(Math.floor(s.state().count / 2));
      await frame();
      for (const [kind, act] of [["forward", () => s.actions.forward()], ["back", () => s.actions.back()], ["jump", () => s.go(Math.floor(Math.random() * s.state().count))]]) {
        for (let k = 0; k < n; k++) {
          const t0 = performance.now();
          act();
          layout();
          out[kind].push(performance.now() - t0);
          await frame();
        }
      }
      return out;
    }, 60);
    for (const kind of ["forward", "back", "jump"]) console.log(`  one step ${kind}: ${summary(steps[kind])}`);
  }
} finally {
  await close();
}

// 1 MiB of random bytes, a keystroke (the editor's text, its bad bytes now
// U+FFFD, is 1.9 MB of UTF-8), then the stepper to its end, in a browser of
// its own: the peak of the memory of all its processes (the sum of their
// proportional set sizes), sampled every 50 ms, with its parts by kind of
// process at that moment.
{
  const { browser, close } = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await openProgram(page, pageUrl(html, "random.dxo", randomBytes(1 << 20)));
    await page.waitForFunction(() => window.daxoPlayground.settled(), { timeout: 300000, polling: 200 });
    const total = (kinds) => Object.values(kinds).reduce((a, b) => a + b, 0);
    const idle = total(browserMemoryByKind(browser));
    let peak = {};
    const sample = () => {
      const kinds = browserMemoryByKind(browser);
      if (total(kinds) > total(peak)) peak = kinds;
    };
    const sampler = setInterval(sample, 50);
    await clickFirstLine(page);
    await page.keyboard.press("End");
    await page.keyboard.type("x");
    await page.waitForFunction(() => window.daxoPlayground.settled(), { timeout: 300000, polling: 200 });
    const t0 = Date.now();
    await page.click("#stepper-button");
    await page.waitForFunction(() => window.daxoPlayground.stepper.state().count > 0, { timeout: 300000, polling: 200 });
    const opened = Date.now() - t0;
    await page.click("#step-end");
    await new Promise((r) => setTimeout(r, 500));
    clearInterval(sampler);
    sample();
    const events = await page.evaluate(() => window.daxoPlayground.stepper.state().count);
    const size = (mb) => `${(mb / 1024).toFixed(2)} GiB (${((mb * 1024 * 1024) / 1e9).toFixed(2)} GB)`;
    const parts = Object.entries(peak).map(([kind, mb]) => `${kind} ${mb.toFixed(0)}`).join(", ");
    console.log(`1 MiB of random bytes, a keystroke, then the stepper (${events} events, open in ${opened} ms): the browser at ${size(idle)} before, ${size(total(peak))} at its peak (MiB: ${parts})`);
  } finally {
    await close();
    console.log(`load ${os.loadavg().map((l) => l.toFixed(1)).join(" / ")} (1, 5, 15 min) on ${os.cpus().length} cores`);
  }
}
