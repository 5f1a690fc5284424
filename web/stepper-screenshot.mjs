// Takes the picture of the stepper for the README: examples/mistakes.dxo
// stepped to a repair, saved as docs/stepper.png. With --grammar, the
// Grammar tab open, at the first decision the table makes by its recovery.
//   node web/stepper-screenshot.mjs [PAGE] [PNG] [--grammar]    (bash web/build.sh first)
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launch, pageUrl, openProgram, waitForPicture } from "./tests/browser.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const grammar = process.argv.includes("--grammar");
const args = process.argv.slice(2).filter((a) => a !== "--grammar");
const html = args[0] || path.join(root, "build-web", "daxo-playground.html");
const png = args[1] || path.join(root, "docs", "stepper.png");
const source = fs.readFileSync(path.join(root, "examples", "mistakes.dxo"));

const { browser, close } = await launch();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1440, height: 810 });
  await openProgram(page, pageUrl(html, "mistakes.dxo", source));
  await waitForPicture(page);
  if (grammar) await page.click("#tabs button[data-tab=grammar]");
  await page.click("#stepper-button");
  await page.waitForFunction(() => window.daxoPlayground.stepper.state().count > 0, { timeout: 30000 });
  // Forward to the first match that pretended, the missing ";" after "read n".
  await page.evaluate((grammar) => {
    const s = window.daxoPlayground.stepper;
    for (let i = 0; i < s.state().count; i++) {
      s.go(i);
      const e = s.state().event;
      if (grammar ? e && e.kind === "decision" && e.reason.because === "recovery" : document.querySelector(".cm-daxo-missing")) break;
    }
  }, grammar);
  await new Promise((r) => setTimeout(r, 300));
  fs.mkdirSync(path.dirname(png), { recursive: true });
  await page.screenshot({ path: png });
  console.log("wrote " + png);
} finally {
  await close();
}
