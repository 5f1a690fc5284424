// Bundles the playground into one HTML file: the two workers (the front end,
// and Graphviz for pictures) become strings inside the page's script, the examples a JSON
// module, and script and style go inline into the page.
//   node web/bundle.mjs DAXO_WASM_JS EXAMPLES_DIR OUTDIR
import * as esbuild from "esbuild";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const [wasmJs, examplesDir, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error("usage: node web/bundle.mjs DAXO_WASM_JS EXAMPLES_DIR OUTDIR");
  process.exit(2);
}

const examples = fs
  .readdirSync(examplesDir)
  .filter((f) => f.endsWith(".dxo"))
  .sort()
  .map((name) => ({ name, base64: fs.readFileSync(path.join(examplesDir, name)).toString("base64") }));

// The module's description of its parts, names and fixed texts, asked of
// the module itself, for the page and its workers, which hold none of them.
async function describe(file) {
  const createDaxo = createRequire(import.meta.url)(path.resolve(file));
  const m = await createDaxo();
  const at = m._daxo_describe();
  if (at === 0) throw new Error("the module could not describe itself");
  const end = m.HEAPU8.indexOf(0, at);
  return JSON.parse(new TextDecoder().decode(m.HEAPU8.subarray(at, end)));
}
const description = await describe(wasmJs);

const common = {
  bundle: true,
  write: false,
  minify: true,
  target: ["chrome100", "firefox100", "safari15"],
  legalComments: "eof",
  logLevel: "warning",
  nodePaths: [path.join(here, "node_modules")],
};

// Virtual modules: the workers' sources, the examples and the description.
const virtual = {
  name: "virtual",
  setup(build) {
    build.onResolve({ filter: /^daxo-(front-worker-source|draw-worker-source|examples|description)$/ }, (args) => ({ path: args.path, namespace: "virtual" }));
    build.onLoad({ filter: /.*/, namespace: "virtual" }, (args) => ({
      contents: JSON.stringify(virtualContents(args.path)),
      loader: "json",
    }));
  },
};
function virtualContents(name) {
  if (name === "daxo-examples") return examples;
  if (name === "daxo-description") return description;
  return workers[name];
}

// The module also runs under node (for its description above), on a path
// that needs node's fs and path, never taken in a browser.
async function workerSource(file, alias) {
  const built = await esbuild.build({
    ...common,
    entryPoints: [path.join(here, "src", file)],
    format: "iife",
    alias,
    plugins: [virtual],
    external: ["fs", "path"],
  });
  return built.outputFiles[0].text;
}
const workers = {
  "daxo-front-worker-source": await workerSource("front-worker.js", { "daxo-wasm": path.resolve(wasmJs) }),
  "daxo-draw-worker-source": await workerSource("draw-worker.js", {}),
};

const page = await esbuild.build({
  ...common,
  entryPoints: [path.join(here, "src", "main.js")],
  format: "iife",
  plugins: [virtual],
});
let script = page.outputFiles[0].text;
const style = fs.readFileSync(path.join(here, "src", "style.css"), "utf8");

// Inside an inline <script>, "</script" would end it and "<!--" could start
// an HTML comment state; inside a string, "<\/" and "\x3C!--" mean the same.
script = script.replace(/<\/(script)/gi, "<\\/$1").replace(/<!--/g, "\\x3C!--");
if (/<\/script/i.test(script) || /<\/style/i.test(style)) throw new Error("an inline part would end its element early");

const template = fs.readFileSync(path.join(here, "src", "index.html"), "utf8");
const html = template.replace("/*STYLE*/", () => style).replace("/*SCRIPT*/", () => script);
const outFile = path.join(outDir, "daxo-playground.html");
fs.writeFileSync(outFile, html);
console.log(`${outFile}: ${html.length} bytes (front-end worker ${workers["daxo-front-worker-source"].length}, picture worker ${workers["daxo-draw-worker-source"].length}, examples ${examples.length})`);
