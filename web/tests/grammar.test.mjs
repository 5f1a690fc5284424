// The Grammar pane in headless Chromium: a diagram per rule with its title
// and links, the prediction tables with their recovery rows; and the stepper
// lighting it: at every decision of sample.dxo and mistakes.dxo exactly one
// track of the innermost rule's diagram is lit, the alternative the trace
// chose, its reason the words of daxo-dump --trace=text, and state().event
// the event of --trace=json. axe-core finds nothing with the pane open, at
// 1280 and at 390 pixels.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { launchStrict, pageUrl, openProgram, waitForPicture, axeViolations, root, html, daxo, daxoDump } from "./browser.mjs";

const missing = !fs.existsSync(daxoDump) && `no daxo-dump at ${daxoDump}`;

let close;
let page;

before(async () => {
  ({ close, page } = await launchStrict());
});

after(async () => {
  if (close) await close();
});

function run(args, dir) {
  // Exit status 1 means the source has errors; the output is written all the same.
  try {
    return execFileSync(daxoDump, args, { cwd: dir, encoding: "utf8", maxBuffer: 1 << 28 });
  } catch (e) {
    if (e.status === 1) return e.stdout;
    throw e;
  }
}

async function openStepper(file) {
  await openProgram(page, pageUrl(html, path.basename(file), fs.readFileSync(file)));
  await waitForPicture(page);
  await page.click("#tabs button[data-tab=grammar]");
  await page.click("#stepper-button");
  await page.waitForFunction(() => window.daxoPlayground.stepper.state().count > 0, { timeout: 30000 });
}

test("each rule has a diagram with its title, links to the rules it names, its sets and its table", { skip: missing }, async () => {
  await openProgram(page, pageUrl(html));
  await page.click("#tabs button[data-tab=grammar]");
  const grammar = JSON.parse(run(["--grammar=json"], root));
  const seen = await page.evaluate(() =>
    [...document.querySelectorAll("#grammar section.grammar-rule")].map((s) => ({
      id: s.id,
      title: s.querySelector("svg title").textContent,
      links: [...s.querySelectorAll("svg a")].map((a) => a.getAttribute("href")),
      sets: [...s.querySelectorAll(".grammar-sets dd")].map((d) => d.textContent),
      rows: [...s.querySelectorAll("table.predict tbody tr")].map((r) => [r.dataset.kind, r.className]),
      tracks: s.querySelectorAll(".track").length,
    })),
  );
  assert.equal(seen.length, grammar.rules.length);
  const ids = new Set(seen.map((s) => s.id));
  for (const [k, rule] of grammar.rules.entries()) {
    const s = seen[k];
    assert.equal(s.id, `grammar-rule-${rule.name}`);
    assert.equal(s.title, `${rule.name}: ${rule.production}`);
    for (const link of s.links) assert.ok(ids.has(link.slice(1)), `${rule.name} links to ${link}`);
    assert.deepEqual(s.sets, [rule.first.join(" ") || "(none)", rule.follow.join(" ") || "(none)"]);
    const d = grammar.decisions.find((x) => x.rule === rule.name);
    if (!d) {
      assert.equal(s.rows.length, 0);
      assert.equal(s.tracks, 0);
      continue;
    }
    // One track per alternative, and one table row per kind with an entry, the last row the recovery.
    assert.equal(s.tracks, d.alternatives.length, rule.name);
    assert.deepEqual(s.rows.slice(0, -1).map((r) => r[0]), Object.keys(d.predict));
    assert.deepEqual(s.rows[s.rows.length - 1], ["*", "recovery"]);
  }
});

for (const example of ["sample.dxo", "mistakes.dxo"]) {
  test(`${example}: at every decision one track is lit, the one the trace chose, and its reason is the trace's`, { skip: missing }, async () => {
    const file = path.join(root, "examples", example);
    const dir = path.dirname(file);
    const trace = JSON.parse(run(["--trace=json", example], dir));
    const text = run(["--trace=text", example], dir).split("\n");
    await openStepper(file);
    const steps = await page.evaluate(() => {
      const s = window.daxoPlayground.stepper;
      const out = [];
      for (let i = 0; i < s.state().count; i++) {
        s.go(i);
        const st = s.state();
        const lit = [...document.querySelectorAll("#grammar .track.lit")].map((t) => [t.closest("section").id, Number(t.dataset.alternative)]);
        const rows = [...document.querySelectorAll("#grammar table.predict tr.current")].map((r) => [r.closest("section").id, r.dataset.kind]);
        out.push({ event: st.event, reason: st.reason, lit: st.lit, shown: lit, rows });
      }
      return out;
    });
    assert.equal(steps.length, trace.events.length);
    const alternatives = new Map(trace.rules.map((r) => [r.name, r.alternatives]));
    let decisions = 0;
    for (const [i, e] of trace.events.entries()) {
      const s = steps[i];
      assert.deepEqual(s.event, e, `event ${i} as --trace=json gives it`);
      if (e.kind !== "decision") continue;
      decisions++;
      const alternative = alternatives.get(e.rule).indexOf(e.choice);
      assert.deepEqual(s.shown, [[`grammar-rule-${e.rule}`, alternative]], `event ${i}: one track, the one chosen`);
      assert.deepEqual(s.lit, { rule: e.rule, alternative });
      assert.equal(s.rows.length, 1, `event ${i}: the lookahead's row`);
      // The words of the text trace's line, without its token.
      const line = text.find((l, k) => k >= 0 && l.trim().startsWith(`${e.rule} chose ${e.choice}: `) && l.includes(s.reason.slice(s.reason.indexOf(": ") + 2)));
      assert.ok(line, `event ${i}: "${s.reason}" is the text trace's reason`);
    }
    assert.ok(decisions > 0);
    await page.evaluate(() => window.daxoPlayground.stepper.close());
  });
}

// axe-core over the pane and the tabs that open it (the editor's marks of
// the stepper are use.test.mjs's to check).
const axe = (p) => axeViolations(p, { include: [["#right"], ["#pane-tabs"]] });

for (const width of [1280, 390]) {
  test(`axe-core finds no violation with the Grammar pane open and lit, at ${width} pixels`, { skip: missing }, async () => {
    await page.setViewport({ width, height: 800 });
    const file = path.join(root, "examples", "mistakes.dxo");
    await openProgram(page, pageUrl(html, path.basename(file), fs.readFileSync(file)));
    if (width < 900) {
      await page.click("#pane-tabs button[data-pane=listing]");
      await page.click("#stepper-button");
      await page.waitForFunction(() => window.daxoPlayground.stepper.state().count > 0, { timeout: 30000 });
      await page.evaluate(() => window.daxoPlayground.stepper.go(60));
      await page.click("#pane-tabs button[data-pane=grammar]");
    } else {
      await waitForPicture(page);
      await page.click("#tabs button[data-tab=grammar]");
      await page.click("#stepper-button");
      await page.waitForFunction(() => window.daxoPlayground.stepper.state().count > 0, { timeout: 30000 });
      await page.evaluate(() => window.daxoPlayground.stepper.go(60));
    }
    assert.ok(await page.$eval("#tab-grammar", (e) => !e.hidden && e.getBoundingClientRect().width > 0), "the pane is on screen");
    assert.deepEqual(await axe(page), []);
    await page.evaluate(() => window.daxoPlayground.stepper.close());
    await page.setViewport({ width: 1600, height: 900 });
  });
}
