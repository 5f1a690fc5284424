import fs from "node:fs";
import path from "node:path";
import { launch, pageUrl, openProgram, waitForPicture, root, html } from "./browser.mjs";
const { browser, close } = await launch();
const page = await browser.newPage();
await page.setViewport({ width: 1280, height: 800 });
const file = path.join(root, "examples", "mistakes.dxo");
for (let round = 0; round < 5; round++) {
  await openProgram(page, pageUrl(html, "mistakes.dxo", fs.readFileSync(file)));
  await page.evaluate(() => {
    window.__log = [];
    const t0 = performance.now();
    for (const k of ["daxo-listing", "daxo-views", "daxo-picture"]) window.addEventListener(k, () => window.__log.push(`${k} ${(performance.now() - t0).toFixed(0)}`));
    const mc = window.daxoPlayground.showStep;
  });
  await waitForPicture(page);
  await page.evaluate(() => window.__log.push("clicking stepper"));
  await page.click("#stepper-button");
  await page.waitForFunction(() => window.daxoPlayground.stepper.state().count > 0, { timeout: 30000 });
  await page.evaluate(() => window.__log.push("stepper open"));
  await page.focus("#stepper");
  await page.keyboard.press("End");
  await page.click("#tabs button[data-tab=tokens]");
  await page.evaluate(() => window.daxoPlayground.stepper.go(window.daxoPlayground.stepper.state().count - 1));
  const rows = [];
  for (let k = 0; k < 12; k++) {
    rows.push(await page.evaluate(() => { const s = document.getElementById("tokens-scroll"); const trs = [...document.querySelectorAll("#tokens tbody tr[data-token]")]; const sp = [...document.querySelectorAll("#tokens tbody tr.spacer")].map((t) => t.offsetHeight + "/" + t.style.height); return (document.querySelector("#tokens tr.current")?.cells[2]?.textContent || "-") + ":" + s.scrollTop + "/" + s.clientHeight + "/" + s.scrollHeight + ":" + (trs.length ? trs[0].dataset.token + "-" + trs[trs.length-1].dataset.token + " h" + trs[0].offsetHeight : "none") + " sp " + sp.join(","); }));
    await new Promise((r) => setTimeout(r, k < 4 ? 10 : 100));
  }
  console.log(round, rows.join("\n  "), "|", (await page.evaluate(() => window.__log)).join(", "));
}
await close();
