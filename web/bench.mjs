// The playground's speed in headless Chromium (a benchmark, not a test):
// from a keystroke to the updated listing, tokens and errors for programs of
// 100, 1,000 and 10,000 lines, and to the redrawn picture for trees of 100,
// 1,000 and 5,000 boxes. Prints the median and the slowest of several keystrokes.
//   node web/bench.mjs [PAGE]     (bash web/build.sh first)
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launch, pageUrl, openProgram } from "./tests/browser.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const html = process.argv[2] || path.join(root, "build-web", "daxo-playground.html");
const KEYS = 15;

// A program of about `lines` lines: declarations, then assignments, reads,
// writes and ifs, one statement a line.
function programOfLines(lines) {
  const out = ["{ benchmark }", "int x, y, z;"];
  for (let i = 0; out.length < lines - 1; i++) {
    switch (i % 4) {
      case 0: out.push(`x := x + ${i} * (y - z);`); break;
      case 1: out.push("read y;"); break;
      case 2: out.push(`if x < ${i} then write 'small' else write x end;`); break;
      default: out.push("z := y / 2;");
    }
  }
  out.push("write x");
  return out.join("\n") + "\n";
}

// A program whose tree has about `boxes` boxes: "x := x + N;" makes 4.
function programOfBoxes(boxes) {
  const out = ["int x;"];
  for (let n = 3; n + 4 <= boxes; n += 4) out.push(`x := x + ${n};`);
  out.push("write x");
  return out.join("\n") + "\n";
}

function summary(times) {
  const s = [...times].sort((a, b) => a - b);
  return `median ${s[Math.floor(s.length / 2)].toFixed(1)} ms, slowest ${s[s.length - 1].toFixed(1)} ms`;
}

// Types one character at the end of the first line (inside the comment or
// after the declarations) and waits for the event; returns keydown-to-event ms.
async function keystrokes(page, eventName) {
  const times = [];
  for (let k = 0; k < KEYS; k++) {
    const t = await page.evaluate(
      (eventName) =>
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
            resolve(e.detail.shown - down);
          };
          window.addEventListener(eventName, onEvent);
          setTimeout(() => window.__pressKey && window.__pressKey(), 0);
        }),
      eventName,
    );
    times.push(t);
  }
  return times;
}

const { browser, close } = await launch();
try {
  const page = await browser.newPage();
  // page.keyboard needs a round trip from node; the promise above waits for it.
  await page.exposeFunction("__pressKey", () => page.keyboard.press("a"));
  console.log("keystroke to updated listing, tokens and errors (Tokens tab shown):");
  for (const lines of [100, 1000, 10000]) {
    await openProgram(page, pageUrl(html, "bench.dxo", Buffer.from(programOfLines(lines))));
    await page.click("#tabs button[data-tab=tokens]");
    const times = await keystrokes(page, "daxo-listing");
    console.log(`  ${String(lines).padStart(6)} lines: ${summary(times)}`);
  }
  console.log("keystroke to redrawn picture (Tree tab shown):");
  for (const boxes of [100, 1000, 5000]) {
    await openProgram(page, pageUrl(html, "bench.dxo", Buffer.from(programOfBoxes(boxes))));
    const drawNow = await page.$("#draw-anyway");
    if (drawNow) await drawNow.click();
    await page.waitForFunction(() => window.__daxoEvents.some((e) => e.kind === "daxo-picture"), { timeout: 120000 });
    const n = await page.evaluate(() => window.daxoPlayground.last.nodeCount);
    const times = await keystrokes(page, "daxo-picture");
    console.log(`  ${String(n).padStart(6)} boxes: ${summary(times)}`);
  }
} finally {
  await close();
}
