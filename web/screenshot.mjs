// Takes the pictures of the playground for the README: the page opened from
// disk with examples/sample.dxo at 1280×800 (docs/playground.png) and at
// 390×844, a phone's screen, on its Tree pane (docs/playground-phone.png).
//   node web/screenshot.mjs [PAGE] [DOCS_DIR]    (or bash web/screenshot.sh, which builds the page first)
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launch, pageUrl, openProgram, waitForPicture } from "./tests/browser.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const html = process.argv[2] || path.join(root, "build-web", "daxo-playground.html");
const docs = process.argv[3] || path.join(root, "docs");
const sample = fs.readFileSync(path.join(root, "examples", "sample.dxo"));

const shots = [
  { file: "playground.png", width: 1280, height: 800, pane: null },
  { file: "playground-phone.png", width: 390, height: 844, pane: "tree" },
];

const { browser, close } = await launch();
try {
  fs.mkdirSync(docs, { recursive: true });
  for (const shot of shots) {
    const page = await browser.newPage();
    await page.setViewport({ width: shot.width, height: shot.height });
    await openProgram(page, pageUrl(html, "sample.dxo", sample));
    if (shot.pane) await page.click(`#pane-tabs button[data-pane=${shot.pane}]`);
    await waitForPicture(page);
    // The cursor on the "<" of line 4: its token and node show marked.
    await page.evaluate(() => {
      const { view } = window.daxoPlayground;
      view.dispatch({ selection: { anchor: view.state.doc.line(4).from + 5 } });
    });
    await new Promise((r) => setTimeout(r, 600));
    const png = path.join(docs, shot.file);
    await page.screenshot({ path: png });
    console.log("wrote " + png);
    await page.close();
  }
} finally {
  await close();
}
