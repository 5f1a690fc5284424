// The page's compare view runs daxo-check's comparison, compiled into its
// module: for every golden listing, edited in a few ways, it reports the
// same line, column, section, source line, kind and sections as
// daxo-check --format=json.
//   node --test web/tests/listing-compare.test.mjs   (PLAYGROUND=..., DAXO=path/to/daxo; daxo-check beside it in check/)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { launch, pageUrl, openProgram, strictPage, root, html, daxo } from "./browser.mjs";

const check = path.join(path.dirname(daxo), "check", "daxo-check");
const listings = path.join(root, "tests", "listings");

let close;
let page;

before(async () => {
  let browser;
  ({ browser, close } = await launch());
  page = await strictPage(browser);
});

after(async () => {
  if (close) await close();
});

// A small seeded generator, so each run edits the same places.
function random(seed) {
  let s = seed >>> 0;
  return (n) => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s % n;
  };
}

function edits(bytes, pick) {
  const text = bytes.toString("latin1");
  const ls = text.split("\n").slice(0, -1);
  const out = [];
  const at = pick(bytes.length);
  out.push(["byte changed", Buffer.concat([bytes.subarray(0, at), Buffer.from("#"), bytes.subarray(at + 1)])]);
  out.push(["byte dropped", Buffer.concat([bytes.subarray(0, at), bytes.subarray(at + 1)])]);
  const l = pick(ls.length);
  out.push(["line dropped", Buffer.from(ls.filter((_, i) => i !== l).join("\n") + "\n", "latin1")]);
  out.push(["CR LF", Buffer.from(ls.map((x, i) => (i === l ? x + "\r" : x)).join("\n") + "\n", "latin1")]);
  if (l + 1 < ls.length) {
    const swapped = [...ls];
    [swapped[l], swapped[l + 1]] = [swapped[l + 1], swapped[l]];
    out.push(["lines swapped", Buffer.from(swapped.join("\n") + "\n", "latin1")]);
  }
  return out;
}

test("the page's compare agrees with daxo-check on edited golden listings", { skip: !fs.existsSync(check) && `no ${check}` }, async () => {
  const pick = random(21);
  let compared = 0;
  for (const name of fs.readdirSync(listings).filter((f) => f.endsWith(".out")).sort()) {
    const expected = fs.readFileSync(path.join(listings, name));
    const source = expected.toString("latin1").split("\n")[1].slice("DAXO COMPILATION: ".length);
    await openProgram(page, pageUrl(html, source, fs.readFileSync(path.join(listings, source))));
    for (const [label, got] of edits(expected, pick)) {
      let out;
      try {
        out = execFileSync(check, ["--format=json", source, "-"], { cwd: listings, input: got });
      } catch (e) {
        out = e.stdout;
      }
      const c = JSON.parse(out.toString());
      const js = await page.evaluate(async (bytes) => {
        await window.daxoCompare.load(Uint8Array.from(bytes));
        return window.daxoCompare.result;
      }, Array.from(got));
      const where = `${name}, ${label}`;
      assert.equal(js.same, c.same, where);
      assert.deepEqual(js.sections, c.sections, `${where}: sections`);
      if (!c.same) {
        const f = js.first;
        assert.deepEqual(
          [f.line, f.column, f.section, f.sourceLine < 0 ? null : f.sourceLine, f.kind],
          [c.first.line, c.first.column, c.first.section, c.first.sourceLine, c.first.kind],
          where,
        );
      }
      compared++;
    }
  }
  assert.ok(compared > 0, "no golden listings found");
});
