// Takes the picture of the playground for the README: the page opened from
// disk with examples/sample.dxo, saved as docs/playground.png.
//   node web/screenshot.mjs [PAGE] [PNG]    (or bash web/screenshot.sh, which builds the page first)
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launch, pageUrl, openProgram, waitForPicture } from "./tests/browser.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const html = process.argv[2] || path.join(root, "build-web", "daxo-playground.html");
const png = process.argv[3] || path.join(root, "docs", "playground.png");
const sample = fs.readFileSync(path.join(root, "examples", "sample.dxo"));

const { browser, close } = await launch();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1440, height: 810 });
  await openProgram(page, pageUrl(html, "sample.dxo", sample));
  await waitForPicture(page);
  // The cursor on the "<" of line 4: its token and node show marked.
  await page.evaluate(() => {
    const { view } = window.daxoPlayground;
    view.dispatch({ selection: { anchor: view.state.doc.line(4).from + 5 } });
    view.focus();
  });
  await new Promise((r) => setTimeout(r, 200));
  fs.mkdirSync(path.dirname(png), { recursive: true });
  await page.screenshot({ path: png });
  console.log("wrote " + png);
} finally {
  await close();
}
