// The playground's speed in headless Chromium (a benchmark, not a test), on
// the Tree tab the page opens with: from a keystroke to the updated listing
// for programs of 100, 1,000 and 10,000 lines (and on the Tokens tab); the
// same while typing 20 keys 40 ms apart, with the longest frame and how long
// after the last key the page caught up; and to the redrawn picture for
// trees of 100, 1,000 and 5,000 boxes. Prints the median, the 95th
// percentile and the slowest, and the machine's load before and after, since
// the figures move with it.
//   node web/bench.mjs [PAGE]     (bash web/build.sh first)
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launch, pageUrl, openProgram, programOfLines } from "./tests/browser.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const html = process.argv[2] || path.join(root, "build-web", "daxo-playground.html");
const KEYS = 40;

// A program whose tree has about `boxes` boxes: "x := x + N;" makes 4.
function programOfBoxes(boxes) {
  const out = ["int x;"];
  for (let n = 3; n + 4 <= boxes; n += 4) out.push(`x := x + ${n};`);
  out.push("write x");
  return out.join("\n") + "\n";
}

function summary(times) {
  const s = [...times].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.ceil(q * s.length) - 1)].toFixed(1);
  return `median ${s[Math.floor(s.length / 2)].toFixed(1)} ms, 95th percentile ${at(0.95)} ms, slowest ${s[s.length - 1].toFixed(1)} ms`;
}

function load() {
  return `load ${os.loadavg().map((l) => l.toFixed(1)).join(" / ")} (1, 5, 15 min) on ${os.cpus().length} cores`;
}

// Types one character at the end of the first line (inside the comment or
// after the declarations) and waits for the event; returns keydown-to-event ms.
// With fromRequest, from the event's own request instead (the picture's,
// made once typing pauses).
async function keystrokes(page, eventName, fromRequest = false) {
  const times = [];
  for (let k = 0; k < KEYS; k++) {
    const t = await page.evaluate(
      (eventName, fromRequest) =>
        new Promise((resolve) => {
          const { view } = window.daxoPlayground;
          const at = view.state.doc.line(1).to - 1;
          view.dispatch({ selection: { anchor: at } });
          view.focus();
          let down = 0;
          view.contentDOM.addEventListener("keydown", () => (down = performance.now()), { once: true, capture: true });
          const onEvent = (e) => {
            if (down === 0 || e.detail.requested < down) return;
            window.removeEventListener(eventName, onEvent);
            resolve(e.detail.shown - (fromRequest ? e.detail.requested : down));
          };
          window.addEventListener(eventName, onEvent);
          setTimeout(() => window.__pressKey && window.__pressKey(), 0);
        }),
      eventName,
      fromRequest,
    );
    times.push(t);
  }
  return times;
}

// Types `keys` characters `gap` ms apart at the end of the first line; returns
// each key's time to its listing, the longest frame (from the gaps between
// animation frames) and the time from the last key until every view (the
// picture too, when one is drawn) showed the last run.
async function typing(page, keys, gap) {
  return page.evaluate(
    (keys, gap) =>
      new Promise((resolve) => {
        const { view } = window.daxoPlayground;
        view.dispatch({ selection: { anchor: view.state.doc.line(1).to - 1 } });
        view.focus();
        const downs = [];
        const times = [];
        let longest = 0;
        let lastFrame = performance.now();
        let frames = true;
        const frame = (now) => {
          longest = Math.max(longest, now - lastFrame);
          lastFrame = now;
          if (frames) requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
        const onListing = (e) => {
          const k = downs.findIndex((d, i) => times[i] === undefined && e.detail.requested >= d);
          if (k >= 0) for (let i = 0; i <= k; i++) if (times[i] === undefined) times[i] = e.detail.shown - downs[i];
        };
        window.addEventListener("daxo-listing", onListing);
        view.contentDOM.addEventListener("keydown", () => downs.push(performance.now()), { capture: true });
        let pressed = 0;
        const press = () => {
          window.__pressKey();
          if (++pressed < keys) setTimeout(press, gap);
          else setTimeout(waitSettled, gap);
        };
        const waitSettled = () => {
          const p = window.daxoPlayground;
          const picture = !document.getElementById("tab-tree").hidden && p.last && p.last.dot !== null;
          const drawn = !picture || window.__daxoEvents.some((e) => e.kind === "daxo-picture" && e.requested >= downs[downs.length - 1]);
          // (A page from before settled() compares the bytes of its last run.)
          const settled = p.settled ? p.settled() : p.last && new TextDecoder().decode(p.last.bytes) === p.view.state.doc.toString();
          if (downs.length < keys || !settled || !drawn) return setTimeout(waitSettled, 5);
          frames = false;
          window.removeEventListener("daxo-listing", onListing);
          resolve({ times: times.filter((t) => t !== undefined), longest, caughtUp: performance.now() - downs[downs.length - 1] });
        };
        press();
      }),
    keys,
    gap,
  );
}

console.log(`before: ${load()}`);
const { browser, close } = await launch();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  // page.keyboard needs a round trip from node; the promise above waits for it.
  await page.exposeFunction("__pressKey", () => page.keyboard.press("a"));
  for (const tab of ["tree", "tokens"]) {
    console.log(`keystroke to updated listing (${tab === "tree" ? "Tree tab, as the page opens" : "Tokens tab"}):`);
    for (const lines of [100, 1000, 10000]) {
      await openProgram(page, pageUrl(html, "bench.dxo", Buffer.from(programOfLines(lines, "benchmark"))));
      await page.click(`#tabs button[data-tab=${tab}]`);
      const times = await keystrokes(page, "daxo-listing");
      console.log(`  ${String(lines).padStart(6)} lines: ${summary(times)}`);
    }
  }
  console.log("typing 20 keys 40 ms apart (Tree tab): key to listing; longest frame; caught up after the last key");
  for (const lines of [100, 1000]) {
    await openProgram(page, pageUrl(html, "bench.dxo", Buffer.from(programOfLines(lines, "benchmark"))));
    const r = await typing(page, 20, 40);
    console.log(`  ${String(lines).padStart(6)} lines: ${summary(r.times)}; longest frame ${r.longest.toFixed(0)} ms; caught up ${r.caughtUp.toFixed(0)} ms`);
  }
  console.log("keystroke to redrawn picture (Tree tab; from the request, made once typing pauses):");
  for (const boxes of [100, 1000, 5000]) {
    await openProgram(page, pageUrl(html, "bench.dxo", Buffer.from(programOfBoxes(boxes))));
    await page.waitForFunction(() => document.getElementById("draw-anyway") || window.__daxoEvents.some((e) => e.kind === "daxo-picture"), { timeout: 120000 });
    const drawNow = await page.$("#draw-anyway");
    if (drawNow) await drawNow.click();
    await page.waitForFunction(() => window.__daxoEvents.some((e) => e.kind === "daxo-picture"), { timeout: 120000 });
    const n = await page.evaluate(() => window.daxoPlayground.last.nodeCount);
    const times = await keystrokes(page, "daxo-picture", true);
    console.log(`  ${String(n).padStart(6)} boxes: ${summary(times)}`);
  }
} finally {
  await close();
  console.log(`after: ${load()}`);
}
