// The TAP of the fake-student suite read by npm's tap-parser: one test point
// per case, the plan kept, no parse error, and a YAML block (parsed into
// diag) under each failing point with the place of the difference.
//   node tap.mjs TAP_FILE   (tap-parser from web/node_modules)
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";

const web = new URL("../../web/", import.meta.url);
const require = createRequire(fileURLToPath(new URL("package.json", web)));
const { Parser } = await import(require.resolve("tap-parser"));

const text = readFileSync(process.argv[2], "utf8");
const results = await new Promise((resolve) => {
  const parser = new Parser({ strict: true }, resolve);
  parser.end(text);
});
const problems = [];
const expectTrue = (ok, what) => { if (!ok) problems.push(what); };
expectTrue(results.plan.start === 1 && results.plan.end === 8, `plan ${JSON.stringify(results.plan)}`);
expectTrue(results.count === 8 && results.pass === 2 && results.fail === 6,
  `count ${results.count}, pass ${results.pass}, fail ${results.fail}`);
const parseErrors = results.failures.filter((f) => f.tapError);
expectTrue(parseErrors.length === 0, `parse errors: ${JSON.stringify(parseErrors)}`);
for (const f of results.failures.filter((f) => !f.tapError)) {
  expectTrue(typeof f.diag?.message === "string", `${f.name}: no message in its YAML block`);
  if (["lost_blank", "missing_line"].includes(f.name)) {
    expectTrue(f.diag.section === "trace" && Number.isInteger(f.diag.line) && Number.isInteger(f.diag.column)
      && typeof f.diag.got === "string" && typeof f.diag.expected === "string",
      `${f.name}: YAML block ${JSON.stringify(f.diag)}`);
  }
}
if (problems.length > 0) {
  console.log(problems.join("\n"));
  process.exit(1);
}
console.log(`TAP of ${results.count} cases read by tap-parser: ${results.pass} ok, ${results.fail} not ok, no parse error`);
