// Takes the picture of the stepper for the README: examples/mistakes.dxo
// stepped to a repair, saved as docs/stepper.png.
//   node web/stepper-screenshot.mjs [PAGE] [PNG]    (bash web/build.sh first)
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launch, pageUrl, openProgram, waitForPicture } from "./tests/browser.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const html = process.argv[2] || path.join(root, "build-web", "daxo-playground.html");
const png = process.argv[3] || path.join(root, "docs", "stepper.png");
const source = fs.readFileSync(path.join(root, "examples", "mistakes.dxo"));

const { browser, close } = await launch();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1440, height: 810 });
  await openProgram(page, pageUrl(html, "mistakes.dxo", source));
  await waitForPicture(page);
  await page.click("#stepper-button");
  await page.waitForFunction(() => window.daxoPlayground.stepper.state().count > 0, { timeout: 30000 });
  // Forward to the first match that pretended, the missing ";" after "read n".
  await page.evaluate(() => {
    const s = window.daxoPlayground.stepper;
    for (let i = 0; i < s.state().count; i++) {
      s.go(i);
      if (document.querySelector(".cm-daxo-missing")) break;
    }
  });
  await new Promise((r) => setTimeout(r, 300));
  fs.mkdirSync(path.dirname(png), { recursive: true });
  await page.screenshot({ path: png });
  console.log("wrote " + png);
} finally {
  await close();
}
