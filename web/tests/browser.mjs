// Headless Chromium for the playground's tests, benchmark and screenshot:
// Debian's chromium (or $CHROME) driven by puppeteer-core, which brings no
// browser of its own; a fresh profile each time, and nothing that phones home.
// And where the tests find things: the repository, the built page
// ($PLAYGROUND), daxo ($DAXO) and daxo-dump beside it.
import puppeteer from "puppeteer-core";
import crypto from "node:crypto";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
export const html = path.resolve(process.env.PLAYGROUND || path.join(root, "build-web", "daxo-playground.html"));
export const daxo = path.resolve(process.env.DAXO || path.join(root, "build", "daxo"));
export const daxoDump = path.join(path.dirname(daxo), "dump", "daxo-dump");

function findChromium() {
  if (process.env.CHROME) return process.env.CHROME;
  for (const name of ["chromium", "chromium-browser", "google-chrome", "chrome"]) {
    for (const dir of (process.env.PATH || "").split(path.delimiter)) {
      const p = path.join(dir, name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch {
        // not here
      }
    }
  }
  throw new Error("no Chromium found: install Debian's chromium or set CHROME");
}

export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "daxo-chromium-"));
  const args = [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox refuses to run as root.
  if (typeof process.getuid === "function" && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args,
    defaultViewport: { width: 1600, height: 900 },
    userDataDir: profile,
  });
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// A new page in which an error fails the test that caused it.
export async function strictPage(browser) {
  const page = await browser.newPage();
  page.on("pageerror", (e) => {
    throw new Error("error in the page: " + e.message);
  });
  return page;
}

// What most test files start with: the built page there, a browser, and a
// page in it that fails on any error.
export async function launchStrict() {
  assert.ok(fs.existsSync(html), `no page at ${html} (bash web/build.sh)`);
  const { browser, close } = await launch();
  return { browser, close, page: await strictPage(browser) };
}

// The file:// URL of the page with a program in the fragment.
export function pageUrl(htmlPath, name, bytes) {
  const base = pathToFileURL(path.resolve(htmlPath)).href;
  if (name === undefined) return base;
  return base + "#file=" + encodeURIComponent(name) + "&src=" + Buffer.from(bytes).toString("base64url");
}

// Waits for the page's next listing (and, with picture, the next picture).
export function nextListing(page) {
  return page.evaluate(
    () => new Promise((resolve) => window.addEventListener("daxo-listing", (e) => resolve(e.detail), { once: true })),
  );
}

const watched = new WeakSet();

// Opens url in page and resolves once its first listing is shown; the page's
// events are kept in window.__daxoEvents.
export async function openProgram(page, url) {
  await page.goto("about:blank");
  if (!watched.has(page)) {
    watched.add(page);
    await page.evaluateOnNewDocument(() => {
      window.__daxoEvents = [];
      for (const kind of ["daxo-listing", "daxo-picture"]) {
        window.addEventListener(kind, (e) => window.__daxoEvents.push({ kind, ...e.detail }));
      }
    });
  }
  await page.goto(url);
  await page.waitForFunction(() => window.__daxoEvents.some((e) => e.kind === "daxo-listing"), { timeout: 30000 });
}

export async function waitForPicture(page, timeout = 60000) {
  await page.waitForFunction(() => window.__daxoEvents.some((e) => e.kind === "daxo-picture"), { timeout });
}

// A program of about `lines` lines, opening with the comment { title }:
// declarations, then assignments, reads, writes and ifs, one statement a line.
export function programOfLines(lines, title) {
  const out = [`{ ${title} }`, "int x, y, z;"];
  for (let i = 0; out.length < lines - 1; i++) {
    switch (i % 4) {
      case 0: out.push(`x := x + ${i} * (y - z);`); break;
      case 1: out.push("read y;"); break;
      case 2: out.push(`if x < ${i} then write 'small' else write x end;`); break;
      default: out.push("z := y / 2;");
    }
  }
  out.push("write x");
  return out.join("\n") + "\n";
}

// Clicks the editor at the start of its first line, where a click is sure to
// land on the text: the middle of the editor's content, which
// page.click("#editor .cm-content") aims at, lies far out of view in a long
// program.
export async function clickFirstLine(page) {
  const [x, y] = await page.evaluate(() => {
    const { view } = window.daxoPlayground;
    view.scrollDOM.scrollTop = 0;
    const c = view.coordsAtPos(0);
    return [c.left + 1, (c.top + c.bottom) / 2];
  });
  await page.mouse.click(x, y);
}

// Random bytes from a fixed seed, so every run sees the same input.
export function randomBytes(n) {
  const out = Buffer.alloc(n);
  let block = Buffer.from("daxo");
  for (let i = 0; i < n; i += 32) {
    block = crypto.createHash("sha256").update(block).digest();
    block.copy(out, i, 0, Math.min(32, n - i));
  }
  return out;
}

// The memory of the browser and every process under it, in MB, by the kind
// of process (browser, renderer, gpu-process, utility, zygote: Chromium's
// --type): the sums of their proportional set sizes (pages shared by n
// processes count 1/n in each), since the resident sizes would count shared
// pages many times.
export function browserMemoryByKind(browser) {
  const top = browser.process().pid;
  const children = new Map();
  for (const dir of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(dir)) continue;
    try {
      const status = fs.readFileSync(`/proc/${dir}/status`, "utf8");
      const ppid = Number(/^PPid:\s+(\d+)/m.exec(status)[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(dir));
    } catch {
      // the process ended while we looked
    }
  }
  const kinds = {};
  const todo = [top];
  while (todo.length) {
    const pid = todo.pop();
    try {
      const kb = /^Pss:\s+(\d+)/m.exec(fs.readFileSync(`/proc/${pid}/smaps_rollup`, "utf8"));
      const kind = (/--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, "utf8")) || [null, "browser"])[1];
      kinds[kind] = (kinds[kind] || 0) + (kb ? Number(kb[1]) : 0) / 1024;
    } catch {
      // the process ended while we looked
    }
    todo.push(...(children.get(pid) || []));
  }
  return kinds;
}

// The same, summed over every process.
export function browserMemoryMb(browser) {
  return Object.values(browserMemoryByKind(browser)).reduce((a, b) => a + b, 0);
}

// axe-core over the page (or over what context names, in axe's own form),
// WCAG 2.1 A and AA rules only: each violation as "rule: the elements".
export async function axeViolations(p, context = null) {
  if (!(await p.evaluate(() => typeof window.axe === "object"))) {
    const axe = path.join(root, "web", "node_modules", "axe-core", "axe.min.js");
    await p.addScriptTag({ content: fs.readFileSync(axe, "utf8") });
  }
  return p.evaluate(async (context) => {
    const r = await window.axe.run(context || document, { runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] } });
    return r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  }, context);
}
