// temporary: snapshot of the page's tables for every case (not committed)
import fs from "node:fs";
import path from "node:path";
import crypto from "node:crypto";
import { launch, pageUrl, openProgram, strictPage } from "./tests/browser.mjs";
const [html, out] = process.argv.slice(2);
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "..");
const cases = [];
for (const dir of ["tests/listings", "examples", "../shared/conformance/cases", "tests/fuzz/corpus"]) {
  const d = path.join(root, dir);
  if (!fs.existsSync(d)) continue;
  for (const f of fs.readdirSync(d).sort()) if (f.endsWith(".dxo")) cases.push(path.join(d, f));
}
const { browser, close } = await launch();
const page = await strictPage(browser);
const res = {};
for (const file of cases) {
  await openProgram(page, pageUrl(html, path.basename(file), fs.readFileSync(file)));
  await page.waitForFunction(() => window.daxoPlayground.settled(), { timeout: 60000 });
  const snap = await page.evaluate(() => {
    const l = window.daxoPlayground.last;
    const tab = (t) => t && Object.fromEntries(Object.entries(t).map(([k, v]) => [k, ArrayBuffer.isView(v) ? Array.from(v) : v]));
    return JSON.stringify({ tokens: tab(l.tokens), errors: tab(l.errors), errorCount: l.errorCount, boxes: tab(l.boxes), dot: l.dot, nodeCount: l.nodeCount, listingOk: l.listingOk, listingSize: l.listingSize, status: l.status });
  });
  res[path.relative(root, file)] = crypto.createHash("sha256").update(snap).digest("hex");
  fs.writeFileSync(path.join(out, path.basename(file) + ".json"), snap);
}
await close();
fs.writeFileSync(path.join(out, "index.json"), JSON.stringify(res, null, 1));
console.log(Object.keys(res).length, "cases");
