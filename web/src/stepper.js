// The stepper: the parse replayed one event at a time. It asks the page for
// a run of the program shown that records the trace too (the page's one
// front-end worker, through its channel), so that the events, the listing,
// the tokens, the errors and the tree's boxes (which hold the nodes' spans)
// all come from that one run. At each step it shows the stack of rule frames
// with their productions, the event in words and why it happened, and says
// so to a screen reader; the listing pane holds the listing exactly as far
// as it had been written and the errors list the errors reported so far; in
// the editor, scrolled to it, the lookahead, the node made last (as much of
// it as has been consumed) and the repairs so far (MISSING where match
// pretended, SKIPPED where a token was skipped); the page marks the
// lookahead's row in the tokens table, and in the outline and the picture
// the nodes made so far, the one made last marked.
import { StateEffect } from "@codemirror/state";
import { EditorView, Decoration, ViewPlugin, WidgetType } from "@codemirror/view";
import DESCRIPTION from "daxo-description";
import { rowText } from "./tables.js";
import { explainStep, eventAsJson } from "./grammar-pane.js";

// The event kinds' numbers, by their names in the module's description.
const { enter: ENTER, exit: EXIT, token: TOKEN, decision: DECISION, match: MATCH, skip: SKIP, node: NODE, error: ERROR, halt: HALT, pass: PASS } =
  Object.fromEntries(DESCRIPTION.traceKinds.map((name, number) => [name, number]));

// Rule frames listed at most; a deeper stack says how many more there are.
const FRAMES_SHOWN = 200;
// A token's text in the stepper's words, at most this many characters.
const TOKEN_TEXT_SHOWN = 40;
// Characters around the editor's viewport in which the repairs are marked:
// only those can be seen, and 1 MiB of random bytes makes a million.
const MARK_MARGIN = 2000;

const utf8 = new TextDecoder("utf-8");
const $ = (id) => document.getElementById(id);

// ---- the marks in the editor ----

class LabelWidget extends WidgetType {
  constructor(text, className) {
    super();
    this.text = text;
    this.className = className;
  }
  eq(other) {
    return other.text === this.text && other.className === this.className;
  }
  toDOM() {
    const span = document.createElement("span");
    span.className = this.className;
    span.textContent = this.text;
    return span;
  }
}

const stepShown = StateEffect.define();
const lookaheadMark = Decoration.mark({ class: "cm-daxo-lookahead" });
const nodeMark = Decoration.mark({ class: "cm-daxo-step-node" });
const skippedMark = Decoration.mark({ class: "cm-daxo-skipped", attributes: { title: "SKIPPED" } });
const eofMark = Decoration.widget({ widget: new LabelWidget(DESCRIPTION.tokenWords[DESCRIPTION.endOfInput], "cm-daxo-eof"), side: 1 });

// The first k in sorted[lo..hi) with sorted[k] > value.
function upperBound(sorted, value, lo = 0, hi = sorted.length) {
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (sorted[mid] <= value) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// ---- the trace and what each step shows ----

// Where each event stands among the rules, in one pass, so that a step
// costs the depth of the rules, not the events before it: the innermost rule
// open after it (open; the rule around an entry e is open[e - 1]), each
// entry's exit (exitOf), the event that made each node (nodeMadeAt, in the
// order of the nodes' ids, which is the events' order), and the repairs (a
// failed match or a skip) and the errors in event order. Two arrays of the
// trace's length, no more: a trace has ten million events.
function indexEvents(ev) {
  const n = ev.count;
  let nodeCount = 0;
  let repairCount = 0;
  let errorCount = 0;
  for (let i = 0; i < n; i++) {
    const k = ev.kind[i];
    if (k === NODE) nodeCount = Math.max(nodeCount, ev.item[i] + 1);
    else if ((k === MATCH && !ev.ok[i]) || k === SKIP) repairCount++;
    else if (k === ERROR) errorCount++;
  }
  const open = new Int32Array(n);
  const exitOf = new Int32Array(n).fill(-1);
  const nodeMadeAt = new Int32Array(nodeCount).fill(-1);
  const repairs = new Int32Array(repairCount);
  const errors = new Int32Array(errorCount);
  const stack = [];
  let r = 0;
  let e = 0;
  for (let i = 0; i < n; i++) {
    const k = ev.kind[i];
    if (k === ENTER) {
      stack.push(i);
    } else if (k === EXIT && stack.length) {
      exitOf[stack.pop()] = i;
    } else if (k === NODE) {
      if (ev.item[i] >= 0) nodeMadeAt[ev.item[i]] = i;
    } else if ((k === MATCH && !ev.ok[i]) || k === SKIP) {
      repairs[r++] = i;
    } else if (k === ERROR) {
      errors[e++] = i;
    }
    open[i] = stack.length ? stack[stack.length - 1] : -1;
  }
  return {
    open,
    exitOf,
    nodeMadeAt,
    repairs,
    errors,
    // The rule around the one entered at event e (-1 for none).
    up: (e) => (e > 0 ? open[e - 1] : -1),
    // The node made last at event i (-1 for none).
    node: (i) => upperBound(nodeMadeAt, i) - 1,
  };
}

// Where the listing's lines start, in its bytes and in its text (decoded as
// the page's listing is, bad bytes as U+FFFD), so that the listing as far as
// a length is the text of its whole lines before it and the decoded rest: a
// line feed is never part of a bad sequence, so both decodings agree there.
function listingLines(bytes) {
  const text = utf8.decode(bytes);
  const byteStart = [0];
  const charStart = [0];
  for (let b = bytes.indexOf(10), c = 0; b >= 0; b = bytes.indexOf(10, b + 1)) {
    c = text.indexOf("\n", c) + 1;
    byteStart.push(b + 1);
    charStart.push(c);
  }
  return { bytes, text, byteStart: Int32Array.from(byteStart), charStart: Int32Array.from(charStart) };
}

// Words and code: a description is a list of strings and {code} parts.
const code = (text) => ({ code: text });
const plain = (parts) => parts.map((p) => (typeof p === "string" ? p : p.code)).join("");

function render(el, parts) {
  el.replaceChildren(
    ...parts.map((p) => {
      if (typeof p === "string") return p;
      const c = document.createElement("code");
      c.textContent = p.code;
      return c;
    }),
  );
}

export function makeStepper(page) {
  // {events, rules, result (the run as the page keeps it), index, lines
  // (null past the page's bound), boxOf (by node id), repairStart (the byte
  // where each repair's token starts)}
  let trace = null;
  let at = -1; // the event shown; -1 before the first
  let said = ""; // the event in words, as shown

  const button = document.createElement("button");
  button.type = "button";
  button.id = "stepper-button";
  button.textContent = "Step through the parse";
  button.setAttribute("aria-pressed", "false");
  const panel = document.createElement("div");
  panel.id = "stepper";
  panel.hidden = true;
  panel.tabIndex = 0;
  panel.setAttribute("aria-label", "Stepper: the parse, event by event");
  panel.innerHTML = `
    <div id="stepper-controls">
      <button type="button" id="step-start" title="Start: before the first event (Home)">Start</button>
      <button type="button" id="step-back" title="Back: one event back (←)">Back</button>
      <button type="button" id="step-forward" title="Step: the next event (→)">Step</button>
      <button type="button" id="step-over" title="Over: the next event at this depth; a rule called from here runs to its return (↓)">Over</button>
      <button type="button" id="step-out" title="Out: run to the return of the current rule, back in its caller (↑)">Out</button>
      <button type="button" id="step-end" title="End: the last event (End)">End</button>
      <input id="step-slider" type="range" min="-1" max="-1" value="-1" aria-label="Event">
      <span id="step-count"></span>
    </div>
    <div id="step-event"></div>
    <div id="step-why"></div>
    <ol id="step-stack" tabindex="0" aria-label="Rules running, innermost first"></ol>
    <div id="step-listing-note"></div>
    <div id="step-said" class="visually-hidden" aria-live="polite"></div>`;

  function rule(r) {
    return trace.rules[r] || { name: "unknown", production: "", alternatives: [] };
  }

  function tokens() {
    return trace.result.tokens;
  }

  // Token i's source text, shortened, its line breaks shown.
  function tokenSource(i) {
    const t = tokens();
    let text = utf8.decode(trace.result.bytes.subarray(t.start[i], t.end[i])).replace(/\r?\n/g, "\u21b5");
    if (text.length > TOKEN_TEXT_SHOWN) text = text.slice(0, TOKEN_TEXT_SHOWN) + "\u2026";
    return text;
  }

  const isEnd = (i) => tokens().start[i] === tokens().end[i] && i === tokens().count - 1;
  const kindWord = (k) => tokens().kindWords[k] || "?";

  // A token in words: its text and, where that differs, its kind as the listing shows it.
  function tokenPhrase(i) {
    const t = tokens();
    if (i < 0 || i >= t.count) return ["none"];
    if (isEnd(i)) return ["the end of input"];
    const text = tokenSource(i);
    const word = kindWord(t.kind[i]);
    return word === text ? [code(text)] : [code(text), ` (${word})`];
  }

  // A node in words: "an Assign node", from its tree line's first word.
  function nodePhrase(node) {
    const b = node >= 0 && node < trace.boxOf.length ? trace.boxOf[node] : -1;
    const label = b >= 0 ? rowText(trace.result.boxes, b) : "";
    const kind = (/^[A-Za-z]+/.exec(label) || [""])[0];
    if (!kind) return node >= 0 ? "a node" : "no node";
    return `${/^[AEIOU]/.test(kind) ? "an" : "a"} ${kind} node`;
  }

  function describe(i) {
    if (i < 0) return ["before the parse"];
    const ev = trace.events;
    const r = rule(ev.rule[i]);
    const tok = ev.token[i];
    switch (ev.kind[i]) {
      case ENTER:
        return ["entered ", code(r.name)];
      case EXIT:
        return [code(r.name), " returned ", nodePhrase(ev.item[i])];
      case TOKEN:
        return isEnd(tok) ? ["the scanner reached the end of input"] : ["the scanner read ", ...tokenPhrase(tok)];
      case DECISION:
        return [code(r.name), " chose ", code(r.alternatives[ev.choice[i]] || "?")];
      case MATCH:
        return ev.ok[i] ? ["match consumed ", ...tokenPhrase(tok)] : ["match pretended ", code(kindWord(ev.choice[i]))];
      case SKIP:
        return [code(r.name), " skipped ", code(tokenSource(tok))];
      case PASS:
        return [code(r.name), " passed over ", code(tokenSource(tok))];
      case NODE: {
        const made = ["made ", nodePhrase(ev.item[i])];
        const root = trace.boxOf[ev.item[i]] === 0;
        return tok >= 0 && !isEnd(tok) && !root ? [...made, " for ", code(tokenSource(tok))] : made;
      }
      case ERROR: {
        const errors = trace.result.errors;
        const k = ev.item[i];
        if (k < 0 || k >= errors.count) return ["reported an error"];
        return [`reported at ${errors.line[k]}:${errors.column[k]}: `, rowText(errors, k)];
      }
      case HALT:
        return ["the parse halted: nesting too deep"];
      default:
        return ["an event this page does not know"];
    }
  }

  // Why event i happened.
  function why(i) {
    if (i < 0) return [];
    const ev = trace.events;
    const r = rule(ev.rule[i]);
    const tok = ev.token[i];
    const caller = (e) => (e >= 0 ? rule(ev.rule[e]).name : null);
    switch (ev.kind[i]) {
      case ENTER: {
        const c = caller(trace.index.up(i));
        return c ? [code(c), " calls it: ", code(r.production)] : ["the parse begins: ", code(r.production)];
      }
      case EXIT: {
        const c = caller(trace.index.open[i]);
        return c ? ["its production is done; back in ", code(c)] : ["the parse is done"];
      }
      case TOKEN:
        return ["the token before was consumed: this one is the lookahead now"];
      case DECISION:
        return ["because the lookahead is ", ...tokenPhrase(tok)];
      case MATCH:
        return ev.ok[i]
          ? ["the lookahead is the ", code(kindWord(ev.choice[i])), " expected here, so it is consumed"]
          : [code(kindWord(ev.choice[i])), " was expected, but the lookahead is ", ...tokenPhrase(tok), ": match reports it and goes on as if it were there"];
      case SKIP:
        return ["the lookahead ", ...tokenPhrase(tok), " begins nothing ", code(r.name), " can parse: it is reported and skipped"];
      case NODE:
        return [code(caller(trace.index.open[i]) || r.name), " builds it; its mark grows as its tokens are consumed"];
      case ERROR:
        return ["found at the lookahead ", ...tokenPhrase(tok)];
      case HALT:
        return ["the rules were nested deeper than the parser allows"];
      case PASS:
        return ["the type keyword or \",\" before a name is consumed without a match: whatever comes next names the variable"];
      default:
        return [];
    }
  }

  // The rules running after event i, innermost first: [{name, production, place}].
  function frames(i) {
    const out = [];
    if (i < 0) return out;
    const { open, up } = trace.index;
    let child = null;
    for (let e = open[i]; e >= 0; e = up(e)) {
      const r = rule(trace.events.rule[e]);
      out.push({ name: r.name, production: r.production, place: child ? `in ${child}` : said });
      child = r.name;
    }
    return out;
  }

  // The token consumed last at event i, -1 for none: the lookahead itself at
  // a match that consumed it or a skip, else the token before the lookahead.
  function consumedAt(i) {
    const ev = trace.events;
    const k = ev.kind[i];
    if ((k === MATCH && ev.ok[i]) || k === SKIP || k === PASS) return ev.token[i];
    return ev.token[i] >= 0 ? ev.token[i] - 1 : -1;
  }

  // Whether the page shows a run of the program traced: another run of it
  // lands while stepping when a view asks for one (the Tree tab does).
  let sameRun = null; // the run last found to be of the same bytes
  function showsTraced() {
    const last = page.last;
    if (!last) return false;
    if (last === sameRun || last.tokens === trace.result.tokens) return true;
    const a = last.bytes;
    const b = trace.result.bytes;
    if (a.length !== b.length || !a.every((x, i) => x === b[i])) return false;
    sameRun = last;
    return true;
  }

  // The editor's marks at the event shown, the repairs only near the viewport.
  function marks(view) {
    if (!trace || at < 0 || !showsTraced()) return Decoration.none;
    const t = tokens();
    const ev = trace.events;
    const ranges = [];
    // The repairs so far whose token starts near what the editor shows.
    const byteOfChar = trace.result.byteOfChar;
    const near = (c) => byteOfChar[Math.max(0, Math.min(c, byteOfChar.length - 1))];
    const upTo = upperBound(trace.index.repairs, at);
    const first = upperBound(trace.repairStart, near(view.viewport.from - MARK_MARGIN) - 1, 0, upTo);
    const end = upperBound(trace.repairStart, near(view.viewport.to + MARK_MARGIN), first, upTo);
    for (let k = first; k < end; k++) {
      const e = trace.index.repairs[k];
      const tok = ev.token[e];
      if (tok < 0 || tok >= t.count) continue;
      if (ev.kind[e] === MATCH) {
        const widget = new LabelWidget(`MISSING ${kindWord(ev.choice[e])}`, "cm-daxo-missing");
        ranges.push(Decoration.widget({ widget, side: -1 }).range(page.rangeOf(t.start[tok], t.start[tok]).from));
      } else {
        const r = page.rangeOf(t.start[tok], t.end[tok]);
        if (r.to > r.from) ranges.push(skippedMark.range(r.from, r.to));
      }
    }
    // The node made last (at an exit, the node returned), as far as its tokens are consumed.
    const node = ev.kind[at] === EXIT && ev.item[at] >= 0 ? ev.item[at] : trace.index.node(at);
    const b = node >= 0 && node < trace.boxOf.length ? trace.boxOf[node] : -1;
    const consumed = consumedAt(at);
    if (b >= 0 && consumed >= 0 && consumed < t.count) {
      const boxes = trace.result.boxes;
      const r = page.rangeOf(boxes.spanStart[b], Math.min(boxes.spanEnd[b], t.end[consumed]));
      if (boxes.spanStart[b] >= 0 && r.to > r.from) ranges.push(nodeMark.range(r.from, r.to));
    }
    const look = lookaheadRange();
    if (look) ranges.push(look.to > look.from ? lookaheadMark.range(look.from, look.to) : eofMark.range(look.from));
    return Decoration.set(ranges, true);
  }

  // The lookahead's range in the editor at the event shown, or null.
  function lookaheadRange() {
    const look = at >= 0 ? trace.events.token[at] : -1;
    if (look < 0 || look >= tokens().count) return null;
    return page.rangeOf(tokens().start[look], tokens().end[look]);
  }

  const marker = ViewPlugin.fromClass(
    class {
      constructor(view) {
        this.decorations = marks(view);
      }
      update(u) {
        if (u.docChanged || u.viewportChanged || u.transactions.some((tr) => tr.effects.some((e) => e.is(stepShown)))) {
          this.decorations = marks(u.view);
        }
      }
    },
    { decorations: (v) => v.decorations },
  );

  function show() {
    const n = trace.events.count;
    const i = at;
    const parts = describe(i);
    said = plain(parts);
    $("step-count").textContent = `${i + 1} / ${n}`;
    const slider = $("step-slider");
    slider.value = String(i);
    slider.setAttribute("aria-valuetext", i < 0 ? `before the first of ${n} events` : `${i + 1} of ${n}: ${said}`);
    render($("step-event"), parts);
    render($("step-why"), why(i));
    const all = frames(i);
    const list = $("step-stack");
    const items = all.slice(0, FRAMES_SHOWN).map((f) => {
      const li = document.createElement("li");
      const head = document.createElement("b");
      head.textContent = f.name;
      const prod = document.createElement("code");
      prod.textContent = f.production;
      const place = document.createElement("span");
      place.className = "step-place";
      place.textContent = f.place;
      li.append(head, ": ", prod, " — ", place);
      return li;
    });
    if (all.length > FRAMES_SHOWN) {
      const more = document.createElement("li");
      more.className = "step-more";
      more.textContent = `and ${all.length - FRAMES_SHOWN} more rules around these`;
      items.push(more);
    }
    list.replaceChildren(...items);
    list.scrollTop = 0;
    // Said to a screen reader: the step, the event, the rule and the lookahead.
    const look = i >= 0 ? trace.events.token[i] : -1;
    const where = all.length ? ` In ${all[0].name}.` : "";
    const ahead = look >= 0 ? ` The lookahead is ${plain(tokenPhrase(look))}.` : "";
    $("step-said").textContent = `Step ${i + 1} of ${n}: ${said}.${where}${ahead}`;
    if (trace.lines) showListing(i >= 0 ? trace.events.listing[i] : 0);
    page.limitErrors(upperBound(trace.index.errors, i));
    const range = lookaheadRange();
    const effects = [stepShown.of(null)];
    if (range) effects.push(EditorView.scrollIntoView(range.from, { y: "nearest", x: "nearest", yMargin: 40, xMargin: 40 }));
    page.view.dispatch({ effects });
    page.showStep(look, i >= 0 ? trace.index.node(i) : -1, i, trace.index.nodeMadeAt);
    // The Grammar pane: the innermost rule's diagram, its track taken lit.
    const kindOf = (tok) => (tok >= 0 && tok < tokens().count ? DESCRIPTION.tokenKinds[tokens().kind[tok]] : "none");
    grammarShown = explainStep(trace.events, i, trace.index.open, kindOf, { enter: ENTER, exit: EXIT, decision: DECISION, match: MATCH });
    if (page.showGrammar) page.showGrammar(grammarShown);
  }
  let grammarShown = null; // what the Grammar pane shows for the step

  // The listing pane shows the listing as far as length, its end in view:
  // from the start of the earlier of the last line shown and the new one,
  // the text changes.
  let shownLine = 0; // the listing's line where the text shown ends, in whole lines
  const listingEnd = {}; // the key of the listing's scroll to its end, one a frame
  function showListing(length) {
    const lines = trace.lines;
    const view = page.listingView;
    const line = upperBound(lines.byteStart, length) - 1;
    const from = lines.charStart[Math.min(line, shownLine)];
    const rest = utf8.decode(lines.bytes.subarray(lines.byteStart[line], length));
    const insert = lines.text.slice(from, lines.charStart[line]) + rest;
    view.dispatch({ changes: { from, to: view.state.doc.length, insert } });
    // To the very end, its padding included, once the view has measured the new text.
    view.requestMeasure({ key: listingEnd, read: () => null, write: () => (view.scrollDOM.scrollTop = view.scrollDOM.scrollHeight) });
    shownLine = line;
  }

  function go(i) {
    if (!trace) return;
    at = Math.max(-1, Math.min(i, trace.events.count - 1));
    show();
  }

  // Over: the next event at this depth; where that event enters a rule, the
  // rule runs to its exit.
  function overFrom(i) {
    const { exitOf } = trace.index;
    const last = trace.events.count - 1;
    const next = i + 1;
    if (next > last) return last;
    if (trace.events.kind[next] !== ENTER) return next;
    return exitOf[next] >= 0 ? exitOf[next] : last;
  }

  // Out: the exit of the rule running after event i, which is back in its caller.
  function outFrom(i) {
    const last = trace.events.count - 1;
    const e = i >= 0 ? trace.index.open[i] : -1;
    return e >= 0 && trace.index.exitOf[e] >= 0 ? trace.index.exitOf[e] : last;
  }

  const actions = {
    start: () => go(-1),
    back: () => go(at - 1),
    forward: () => go(at + 1),
    over: () => go(overFrom(at)),
    out: () => go(outFrom(at)),
    end: () => go(trace.events.count - 1),
  };
  panel.querySelector("#step-start").onclick = actions.start;
  panel.querySelector("#step-back").onclick = actions.back;
  panel.querySelector("#step-forward").onclick = actions.forward;
  panel.querySelector("#step-over").onclick = actions.over;
  panel.querySelector("#step-out").onclick = actions.out;
  panel.querySelector("#step-end").onclick = actions.end;
  panel.querySelector("#step-slider").oninput = (e) => go(Number(e.target.value));
  const KEYS = { ArrowLeft: "back", ArrowRight: "forward", ArrowDown: "over", ArrowUp: "out", Home: "start", End: "end" };
  panel.addEventListener("keydown", (e) => {
    const a = KEYS[e.key];
    // The slider and the stack, which scrolls, keep their own arrow keys.
    if (!a || e.target.id === "step-slider" || e.target.id === "step-stack" || !trace) return;
    e.preventDefault();
    actions[a]();
  });

  // Traces the program as the page shows it now; resolves when the first step
  // is shown, or at once when the stepper was closed meanwhile (an edit
  // closes it), so that no trace of another program is shown.
  let openings = 0;
  async function open() {
    const opening = ++openings;
    panel.hidden = false;
    button.setAttribute("aria-pressed", "true");
    $("step-event").textContent = "Recording the trace…";
    const t0 = performance.now();
    const got = await page.requestTrace();
    if (opening !== openings) return;
    if (!got || !got.trace) {
      $("step-event").textContent = "The trace could not be made.";
      return;
    }
    const { result } = got;
    const events = got.trace.events;
    // Past the page's bound the listing is not shown, here as in its pane.
    const shown = result.listingSize <= page.listingLimit && result.listing instanceof Uint8Array;
    const index = indexEvents(events);
    const boxes = result.boxes;
    const boxOf = new Int32Array(index.nodeMadeAt.length).fill(-1);
    if (boxes) for (let b = 0; b < boxes.count; b++) if (boxes.node[b] >= 0 && boxes.node[b] < boxOf.length) boxOf[boxes.node[b]] = b;
    const repairStart = new Int32Array(index.repairs.length);
    index.repairs.forEach((e, k) => {
      const tok = events.token[e];
      repairStart[k] = tok >= 0 && tok < result.tokens.count ? result.tokens.start[tok] : k > 0 ? repairStart[k - 1] : 0;
    });
    trace = { events, rules: got.trace.rules, result, index, boxOf, repairStart, lines: shown ? listingLines(result.listing) : null };
    sameRun = null;
    page.holdListing(true);
    shownLine = 0;
    $("listing-note").textContent = "(as written so far: the rest is hidden while stepping)";
    $("step-listing-note").textContent = shown ? "" : `The listing is ${page.megabytes(result.listingSize)}: too large to show here.`;
    trace.recordMs = performance.now() - t0; // from the request to a trace ready to step through
    const slider = $("step-slider");
    slider.max = String(events.count - 1);
    at = -1;
    show();
    panel.focus();
  }

  function close() {
    ++openings;
    panel.hidden = true;
    button.setAttribute("aria-pressed", "false");
    const had = trace !== null;
    trace = null;
    at = -1;
    page.view.dispatch({ effects: stepShown.of(null) });
    grammarShown = null;
    if (page.showGrammar) page.showGrammar(null);
    if (had) {
      page.limitErrors(null);
      page.holdListing(false);
    }
    page.endStep();
  }

  button.onclick = () => (panel.hidden ? open() : close());
  page.view.dispatch({ effects: StateEffect.appendConfig.of(marker) });
  // A change to the program ends the replay: it was of the program before.
  page.onChange(() => {
    if (!panel.hidden) close();
  });

  // Opens the stepper at the step that reports error n of the run, where its repair follows.
  async function openAtError(n) {
    if (panel.hidden || !trace) await open();
    if (!trace) return;
    const ev = trace.events;
    for (let i = 0; i < ev.count; i++) {
      if (ev.kind[i] === ERROR && ev.item[i] === n) return go(i);
    }
  }

  return {
    button,
    panel,
    open,
    openAtError,
    close,
    go,
    actions,
    // What the page shows now, for the tests and the benchmark.
    state: () => ({
      at,
      count: trace ? trace.events.count : 0,
      stack: [...panel.querySelectorAll("#step-stack > li > b")].map((b) => b.textContent),
      lookahead: [...page.view.dom.querySelectorAll(".cm-daxo-lookahead")].map((e) => e.textContent).join(""),
      listing: trace ? page.listingText() : "",
      listingNote: $("step-listing-note").textContent,
      recordMs: trace ? trace.recordMs : 0,
      said,
      event: trace ? eventAsJson(trace.events, at, trace.result.errors) : null,
      reason: grammarShown ? grammarShown.reason : "",
      lit: grammarShown && grammarShown.alternative !== null ? { rule: grammarShown.rule, alternative: grammarShown.alternative } : null,
    }),
  };
}
