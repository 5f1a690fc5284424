// The Grammar pane: a railroad diagram of each rule, drawn here from the
// grammar the module describes (daxo-dump --grammar=json: no grammar is
// written in this file), FIRST and FOLLOW beside it, and each deciding
// rule's prediction table, its recovery row marked. The stepper lights the
// track the innermost rule took and the lookahead's row of its table, with
// the reason in words.
import DESCRIPTION from "daxo-description";
import { $ } from "./ui.js";

const GRAMMAR = DESCRIPTION.grammar;
const REASONS = DESCRIPTION.reasons; // "first", "follow", "recovery", "halted", by number
const SVG = "http://www.w3.org/2000/svg";

// The diagram's measures, in pixels.
const BOX_HEIGHT = 24;
const CHAR_WIDTH = 7.4; // of the monospace text in a box
const BOX_PAD = 16;
const GAP = 14; // between the parts of a sequence
const RAIL = 22; // between a choice's rails and its ways
const WAY_GAP = 10; // between the ways of a choice, one under the other
const MARGIN = 12;

function element(name, attributes = {}, parent = null) {
  const e = document.createElementNS(SVG, name);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, String(v));
  if (parent) parent.append(e);
  return e;
}

function line(parent, points, cls = "rail") {
  element("path", { d: "M" + points.map((p) => p.join(" ")).join(" L"), class: cls }, parent);
}

// The layout of an item: its width, height and the height of its line from
// the top, and draw(group, x, y) putting it there. `decides` is the item the
// rule decides by: its ways are tracks with their alternative's number.
function layout(item, decides, recovery) {
  switch (item.kind) {
    case "terminal":
    case "rule":
      return box(item);
    case "sequence":
      return sequence(item.parts.map((p) => layout(p, decides, recovery)));
    case "choice": {
      const ways = item.parts.map((p, a) => ({ shape: layout(p, decides, recovery), alternative: a }));
      if (item === decides && recovery) ways.push({ shape: box({ kind: "repair", text: recovery }), alternative: ways.length, repair: true });
      return choice(ways, item === decides);
    }
    case "option":
    case "repeat": {
      const body = sequence(item.parts.map((p) => layout(p, decides, recovery)));
      const ways = [
        { shape: empty(), alternative: 1 },
        { shape: body, alternative: 0 },
      ];
      return choice(ways, item === decides, item.kind === "repeat");
    }
    default:
      return empty();
  }
}

function empty() {
  return { w: 0, h: 0, base: 0, draw() {} };
}

function box(item) {
  const text = item.kind === "terminal" && item.word ? `"${item.text}"` : item.kind === "rule" ? item.rule : item.text;
  const w = Math.round(text.length * CHAR_WIDTH + BOX_PAD);
  return {
    w,
    h: BOX_HEIGHT,
    base: BOX_HEIGHT / 2,
    draw(g, x, y) {
      let at = g;
      if (item.kind === "rule") at = element("a", { href: `#grammar-rule-${item.rule}` }, g);
      const cls = item.kind === "rule" ? "nonterminal" : item.kind === "repair" ? "repair" : "terminal";
      const r = element("rect", { x, y, width: w, height: BOX_HEIGHT, rx: item.kind === "terminal" ? 12 : 2, class: cls }, at);
      if (item.kind === "terminal") r.dataset.kinds = item.kinds.join(" ");
      element("text", { x: x + w / 2, y: y + BOX_HEIGHT / 2 + 4, "text-anchor": "middle" }, at).textContent = text;
    },
  };
}

function sequence(parts) {
  const shown = parts.filter((p) => p.w > 0);
  if (shown.length === 0) return empty();
  const base = Math.max(...shown.map((p) => p.base));
  const below = Math.max(...shown.map((p) => p.h - p.base));
  const w = shown.reduce((s, p) => s + p.w, 0) + GAP * (shown.length - 1);
  return {
    w,
    h: base + below,
    base,
    draw(g, x, y) {
      let at = x;
      shown.forEach((p, k) => {
        if (k > 0) line(g, [[at - GAP, y + base], [at, y + base]]);
        p.draw(g, at, y + base - p.base);
        at += p.w;
      });
    },
  };
}

// Ways one under the other between two rails; a loop's second way runs
// back from its end to its start under it.
function choice(ways, decision, loop = false) {
  const inner = Math.max(...ways.map((w) => w.shape.w));
  const w = inner + 2 * RAIL;
  let top = 0;
  const placed = ways.map((way, k) => {
    const y = k === 0 ? 0 : top + WAY_GAP;
    top = y + Math.max(way.shape.h, BOX_HEIGHT / 2) + (loop && k > 0 ? WAY_GAP : 0);
    return { ...way, y };
  });
  const base = placed[0].shape.h ? placed[0].shape.base : 0;
  return {
    w,
    h: top,
    base,
    draw(g, x, y) {
      for (const way of placed) {
        const track = element("g", { class: decision ? "track" + (way.repair ? " recovery" : "") : "way" }, g);
        if (decision) track.dataset.alternative = String(way.alternative);
        const s = way.shape;
        const line0 = y + base;
        const wayLine = y + way.y + (s.h ? s.base : 0);
        const start = x + RAIL + (inner - s.w) / 2;
        line(track, [[x, line0], [x + RAIL / 2, line0], [x + RAIL / 2, wayLine], [start, wayLine]]);
        line(track, [[start + s.w, wayLine], [x + w - RAIL / 2, wayLine], [x + w - RAIL / 2, line0], [x + w, line0]]);
        if (loop && way.alternative === 0) {
          const back = y + way.y + s.h + WAY_GAP / 2;
          line(track, [[x + w - RAIL / 2, wayLine], [x + w - RAIL / 2, back], [x + RAIL / 2, back], [x + RAIL / 2, wayLine]], "rail back");
        }
        s.draw(track, start, y + way.y);
      }
    },
  };
}

// The item the rule decides by, or null.
function decisionOf(item) {
  if (item.decision) return item;
  for (const p of item.parts || []) {
    const d = decisionOf(p);
    if (d) return d;
  }
  return null;
}

const decisions = new Map(GRAMMAR.decisions.map((d) => [d.rule, d]));

function diagram(rule) {
  const d = decisions.get(rule.name);
  const decides = decisionOf(rule.body);
  // A choice's repair is no way of the grammar: it is drawn as one more, apart.
  const repair = d && decides && decides.kind === "choice" && d.alternatives.length > decides.parts.length ? d.alternatives[decides.parts.length] : null;
  const shape = layout(rule.body, decides, repair);
  const width = shape.w + 2 * MARGIN + 2 * GAP;
  const height = shape.h + 2 * MARGIN;
  // A group, not an image: the rules it names are links.
  const svg = element("svg", { viewBox: `0 0 ${width} ${height}`, width, height, role: "group", class: "railroad" });
  svg.setAttribute("aria-labelledby", `grammar-title-${rule.name}`);
  const title = element("title", { id: `grammar-title-${rule.name}` }, svg);
  title.textContent = `${rule.name}: ${rule.production}`;
  const g = element("g", {}, svg);
  const y = MARGIN;
  const lineY = y + shape.base;
  element("circle", { cx: MARGIN / 2, cy: lineY, r: 4, class: "end" }, g);
  line(g, [[MARGIN / 2, lineY], [MARGIN + GAP, lineY]]);
  shape.draw(g, MARGIN + GAP, y);
  line(g, [[MARGIN + GAP + shape.w, lineY], [width - MARGIN / 2, lineY]]);
  element("circle", { cx: width - MARGIN / 2, cy: lineY, r: 4, class: "end" }, g);
  return svg;
}

function table(d) {
  const t = document.createElement("table");
  t.className = "predict";
  const caption = document.createElement("caption");
  caption.textContent = `How ${d.rule} chooses, by the lookahead`;
  t.append(caption);
  const head = t.createTHead().insertRow();
  for (const name of ["Lookahead", "Alternative"]) {
    const th = document.createElement("th");
    th.scope = "col";
    th.textContent = name;
    head.append(th);
  }
  const body = t.createTBody();
  const row = (kind, label, alternative, recovery) => {
    const tr = body.insertRow();
    tr.dataset.kind = kind;
    if (recovery) tr.className = "recovery";
    const th = document.createElement("th");
    th.scope = "row";
    th.textContent = label;
    const td = tr.insertCell();
    td.textContent = alternative + (recovery ? " (recovery: " + d.repair + ")" : "");
    tr.prepend(th);
  };
  for (const [kind, alternative] of Object.entries(d.predict)) row(kind, kind, alternative, false);
  row("*", "any other", d.recovery, true);
  return t;
}

function kindsText(kinds) {
  return kinds.length ? kinds.join(" ") : "(none)";
}

// Builds the pane's content once, into #grammar.
export function makeGrammarPane() {
  const root = $("grammar");
  const sections = new Map();
  for (const rule of GRAMMAR.rules) {
    const section = document.createElement("section");
    section.id = `grammar-rule-${rule.name}`;
    section.className = "grammar-rule";
    section.setAttribute("aria-labelledby", `grammar-head-${rule.name}`);
    const h = document.createElement("h3");
    h.id = `grammar-head-${rule.name}`;
    h.textContent = rule.name;
    const production = document.createElement("code");
    production.textContent = rule.production;
    h.append(" ", production);
    const scroll = document.createElement("div");
    scroll.className = "railroad-scroll";
    scroll.append(diagram(rule));
    const sets = document.createElement("dl");
    sets.className = "grammar-sets";
    for (const [name, kinds] of [["FIRST", rule.first], ["FOLLOW", rule.follow]]) {
      const dt = document.createElement("dt");
      dt.textContent = name;
      const dd = document.createElement("dd");
      dd.textContent = kindsText(kinds);
      sets.append(dt, dd);
    }
    section.append(h, scroll, sets);
    const d = decisions.get(rule.name);
    if (d) section.append(table(d));
    root.append(section);
    sections.set(rule.name, section);
  }
  const why = document.createElement("p");
  why.id = "grammar-why";
  why.setAttribute("aria-live", "polite");
  root.prepend(why);

  let lit = null;
  function clear() {
    for (const e of root.querySelectorAll(".lit, .current, .pretended")) e.classList.remove("lit", "current", "pretended");
    why.textContent = "";
    lit = null;
  }

  // Shows step info (from explain): the rule's diagram with its track lit.
  function show(info) {
    clear();
    if (!info) return;
    const section = sections.get(info.rule);
    if (!section) return;
    if (info.alternative !== null) {
      const track = section.querySelector(`.track[data-alternative="${info.alternative}"]`);
      if (track) track.classList.add("lit");
      const rows = [...section.querySelectorAll("table.predict tbody tr")];
      const row = rows.find((r) => r.dataset.kind === info.kind && info.because !== "recovery") || rows.find((r) => r.dataset.kind === "*");
      if (row) row.classList.add("current");
      lit = { rule: info.rule, alternative: info.alternative };
    }
    if (info.pretended) {
      const box = [...section.querySelectorAll("rect.terminal")].find((r) => r.dataset.kinds.split(" ").includes(info.pretended));
      if (box) box.classList.add("pretended");
    }
    section.classList.add("current");
    why.textContent = info.reason || "";
    if (!root.closest("[hidden]")) section.scrollIntoView({ block: "nearest" });
  }

  return { show, clear, lit: () => lit, reason: () => why.textContent };
}

// By event, the decision the innermost rule made last in its running call
// (-1 for none yet): one pass over the trace, kept with its events.
const callDecisions = new WeakMap();
function callDecision(events, kinds) {
  let made = callDecisions.get(events);
  if (made) return made;
  made = new Int32Array(events.count);
  const stack = [];
  for (let i = 0; i < events.count; i++) {
    const k = events.kind[i];
    if (k === kinds.enter) stack.push(-1);
    else if (k === kinds.exit) stack.pop();
    else if (k === kinds.decision && stack.length) stack[stack.length - 1] = i;
    made[i] = stack.length ? stack[stack.length - 1] : -1;
  }
  callDecisions.set(events, made);
  return made;
}

// What the Grammar pane shows at event i of the stepper's trace: the
// innermost rule running, the decision it made last in this call (its
// alternative and why) and, at a match that pretended, the kind it wanted.
// events are the trace's columns, open[i] the enter event of the innermost
// rule, kindOf(token) the lookahead's kind name, kinds the event kinds' numbers.
export function explainStep(events, i, open, kindOf, kinds) {
  if (i < 0 || open[i] < 0) return null;
  const r = events.rule[open[i]];
  const rule = GRAMMAR.rules[r];
  if (!rule) return null;
  const info = { rule: rule.name, alternative: null, reason: "", kind: null, because: null, pretended: null };
  if (events.kind[i] === kinds.match && !events.ok[i]) info.pretended = DESCRIPTION.tokenKinds[events.choice[i]];
  const d = callDecision(events, kinds)[i];
  if (d < 0) return info;
  const dec = decisions.get(rule.name);
  const alternative = events.choice[d];
  const because = REASONS[events.because[d]];
  const kind = because === "halted" ? DESCRIPTION.tokenKinds[DESCRIPTION.endOfInput] : kindOf(events.token[d]);
  info.alternative = alternative;
  info.because = because;
  info.kind = kind;
  const chose = `${rule.name} chose ${dec.alternatives[alternative]}: `;
  if (because === "halted") info.reason = chose + "halted, every rule acts as at the end of input";
  else if (because === "recovery") info.reason = `${chose}${kind} \u2209 ${dec.entries}, ${dec.repair}`;
  else info.reason = `${chose}${kind} \u2208 ${dec.sets[alternative]}`;
  return info;
}

// The kinds the reason of a decision names, as --trace=json gives them.
function reasonSet(rule, alternative, because) {
  const d = decisions.get(rule);
  if (!d || because === "halted") return [];
  const name = d.alternatives[alternative];
  return Object.entries(d.predict)
    .filter(([, a]) => because === "recovery" || a === name)
    .map(([kind]) => kind);
}

// Event i of the trace's columns as --trace=json writes it; errors is the
// run's table of errors, whose site gives an error's code.
export function eventAsJson(events, i, errors) {
  if (i < 0 || i >= events.count) return null;
  const kind = DESCRIPTION.traceKinds[events.kind[i]];
  const rule = GRAMMAR.rules[events.rule[i]];
  const e = { kind };
  const orNull = (n) => (n >= 0 ? n : null);
  if (events.rule[i] >= 0) e.rule = rule ? rule.name : "unknown"; // the events of a rule name it
  if (kind === "exit") e.node = orNull(events.item[i]);
  if (kind === "decision") {
    const d = decisions.get(e.rule);
    const because = REASONS[events.because[i]];
    e.choice = d ? d.alternatives[events.choice[i]] : "unknown";
    e.reason = { because, set: reasonSet(e.rule, events.choice[i], because) };
  }
  if (kind === "match") {
    e.expected = DESCRIPTION.tokenKinds[events.choice[i]];
    e.ok = Boolean(events.ok[i]);
  }
  if (kind === "node") e.node = orNull(events.item[i]);
  if (kind === "error") {
    const n = events.item[i];
    e.error = orNull(n);
    const site = errors && n >= 0 && n < errors.count ? errors.site[n] : -1;
    const entry = DESCRIPTION.catalogue.find((c) => c.site === site);
    e.code = entry ? entry.code : null;
  }
  e.token = orNull(events.token[i]);
  e.listing = events.listing[i];
  return e;
}
