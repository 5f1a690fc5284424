// The stepper: the parse replayed one event at a time beside the listing.
// It asks a front-end worker of its own for the trace of the program shown
// (the events, the nodes by id and the productions, from the same table
// daxo-dump --trace=text prints), and at each step shows the stack of rule
// frames with their productions, the decision last taken and why, the
// listing exactly as far as it had been written, and in the editor the
// lookahead token, the node made last and the repairs so far (MISSING where
// match pretended, SKIPPED where a token was skipped); the page marks the
// lookahead's row in the tokens table, and in the outline and the picture
// the nodes made so far, the one made last marked. It reads the page
// through window.daxoPlayground, as the compare view does.
import { EditorState, StateEffect, StateField } from "@codemirror/state";
import { EditorView, Decoration, WidgetType, highlightSpecialChars } from "@codemirror/view";
import FRONT_WORKER_SOURCE from "daxo-front-worker-source";

// The event kinds, numbered as TraceKind in base/record.h.
const ENTER = 0;
const EXIT = 1;
const TOKEN = 2;
const DECISION = 3;
const MATCH = 4;
const SKIP = 5;
const NODE = 6;
const ERROR = 7;
const HALT = 8;
const PASS = 9;

const utf8 = new TextDecoder("utf-8");
const $ = (id) => document.getElementById(id);

// ---- the marks in the editor ----

class RepairWidget extends WidgetType {
  constructor(text) {
    super();
    this.text = text;
  }
  eq(other) {
    return other.text === this.text;
  }
  toDOM() {
    const span = document.createElement("span");
    span.className = "cm-daxo-missing";
    span.textContent = this.text;
    return span;
  }
}

const setMarks = StateEffect.define();
const marksField = StateField.define({
  create: () => Decoration.none,
  update(marks, tr) {
    for (const e of tr.effects) if (e.is(setMarks)) return e.value;
    return tr.docChanged ? Decoration.none : marks.map(tr.changes);
  },
  provide: (f) => EditorView.decorations.from(f),
});

// ---- the trace and what each step shows ----

// Where each event stands among the rules: the innermost rule open after it
// (open), the rule around each rule's entry (up), each entry's exit (exitOf),
// the decision last taken and the node last made by each event, and the
// repairs (a failed match or a skip) in event order, and the event that
// made each node (-1 for none), in one pass, so that a step costs the depth
// of the rules, not the events before it.
function indexEvents(ev, nodeCount) {
  const n = ev.count;
  const open = new Int32Array(n);
  const up = new Int32Array(n).fill(-1);
  const exitOf = new Int32Array(n).fill(-1);
  const decision = new Int32Array(n);
  const node = new Int32Array(n);
  const repairs = [];
  const nodeMadeAt = new Int32Array(nodeCount).fill(-1);
  const stack = [];
  let lastDecision = -1;
  let lastNode = -1;
  for (let i = 0; i < n; i++) {
    const k = ev.kind[i];
    if (k === ENTER) {
      up[i] = stack.length ? stack[stack.length - 1] : -1;
      stack.push(i);
    } else if (k === EXIT && stack.length) {
      exitOf[stack.pop()] = i;
    } else if (k === DECISION) {
      lastDecision = i;
    } else if (k === NODE) {
      lastNode = ev.item[i];
      if (lastNode >= 0 && lastNode < nodeCount) nodeMadeAt[lastNode] = i;
    } else if ((k === MATCH && !ev.ok[i]) || k === SKIP) {
      repairs.push(i);
    }
    open[i] = stack.length ? stack[stack.length - 1] : -1;
    decision[i] = lastDecision;
    node[i] = lastNode;
  }
  return { open, up, exitOf, decision, node, repairs, nodeMadeAt };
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

// The last line starting at or before byte length.
function lineAt(lines, length) {
  let lo = 0;
  let hi = lines.byteStart.length - 1;
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1;
    if (lines.byteStart[mid] <= length) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

export function makeStepper(page) {
  let trace = null; // {events, nodes, rules, kindNames, bytes, index, lines (null past the page's bound)}
  let at = -1; // the event shown; -1 before the first
  let worker = null;
  let pending = null;

  const button = document.createElement("button");
  button.type = "button";
  button.id = "stepper-button";
  button.textContent = "Step through the parse";
  const panel = document.createElement("div");
  panel.id = "stepper";
  panel.hidden = true;
  panel.tabIndex = 0;
  panel.setAttribute("aria-label", "Stepper: the parse, event by event");
  panel.innerHTML = `
    <div id="stepper-controls">
      <button type="button" id="step-start" title="To the start (Home)">Start</button>
      <button type="button" id="step-back" title="Back one event (←)">Back</button>
      <button type="button" id="step-forward" title="Forward one event (→)">Step</button>
      <button type="button" id="step-over" title="Step over: to the exit of the current rule (↓)">Over</button>
      <button type="button" id="step-out" title="Step out: to the exit of the rule that called it (↑)">Out</button>
      <button type="button" id="step-end" title="Run to the end (End)">End</button>
      <input id="step-slider" type="range" min="-1" max="-1" value="-1" aria-label="Event">
      <span id="step-count"></span>
    </div>
    <div id="step-event"></div>
    <div id="step-why"></div>
    <ol id="step-stack" aria-label="Rules running"></ol>
    <div id="step-listing-note"></div>
    <div id="step-listing"></div>`;

  // The listing as far as written: CodeMirror draws only the lines in view,
  // and a step changes the lines written or unwritten since the last one.
  const listingView = new EditorView({
    parent: panel.querySelector("#step-listing"),
    state: EditorState.create({
      doc: "",
      extensions: [
        EditorState.readOnly.of(true),
        EditorState.lineSeparator.of("\n"),
        EditorState.tabSize.of(8),
        highlightSpecialChars(),
        EditorView.contentAttributes.of({ "aria-label": "The listing as far as it was written", "aria-readonly": "true", tabindex: "0" }),
      ],
    }),
  });
  let shownLine = 0; // the listing's line where the text shown ends, in whole lines

  function rule(r) {
    return trace.rules[r] || { name: "unknown", production: "", alternatives: [] };
  }

  function tokenText(i) {
    const t = page.last && page.last.tokens;
    if (!t || i < 0 || i >= t.count) return "none";
    const bytes = trace.bytes.subarray(t.start[i], t.end[i]);
    const kind = trace.kindNames[t.kind[i]] || "?";
    return i === t.count - 1 && kind === "EOF" ? "EOF" : `${kind} \`${utf8.decode(bytes)}\``;
  }

  function describe(i) {
    if (i < 0) return "Before the parse";
    const ev = trace.events;
    const k = ev.kind[i];
    const r = rule(ev.rule[i]);
    const item = ev.item[i];
    switch (k) {
      case ENTER:
        return `enter ${r.name}, the lookahead is ${tokenText(ev.token[i])}`;
      case EXIT:
        return `exit ${r.name}, returning ${item >= 0 ? "node " + item : "no node"}`;
      case TOKEN:
        return `token ${tokenText(ev.token[i])} from the scanner`;
      case DECISION:
        return `${r.name} chose ${r.alternatives[ev.choice[i]]}`;
      case MATCH:
        return ev.ok[i]
          ? `match ${trace.kindNames[ev.choice[i]]}: consumed ${tokenText(ev.token[i])}`
          : `match ${trace.kindNames[ev.choice[i]]}: pretended, found ${tokenText(ev.token[i])}`;
      case SKIP:
        return `${r.name} skipped ${tokenText(ev.token[i])}`;
      case PASS:
        return `${r.name} passed over ${tokenText(ev.token[i])}`;
      case NODE:
        return `node ${item} made`;
      case ERROR:
        return `error ${item} reported`;
      case HALT:
        return "halt: nesting too deep";
      default:
        return "unknown event";
    }
  }

  // The rules running after event i, innermost first: [{rule, place}].
  function frames(i) {
    const out = [];
    if (i < 0) return out;
    const { open, up } = trace.index;
    let child = null;
    for (let e = open[i]; e >= 0; e = up[e]) {
      const r = rule(trace.events.rule[e]);
      out.push({ name: r.name, production: r.production, place: child ? `in ${child}` : describe(i) });
      child = r.name;
    }
    return out;
  }

  function why(i) {
    const d = i >= 0 ? trace.index.decision[i] : -1;
    if (d < 0) return "";
    const ev = trace.events;
    const r = rule(ev.rule[d]);
    return `${r.name} chose ${r.alternatives[ev.choice[d]]}: the lookahead is ${tokenText(ev.token[d])}`;
  }

  // The editor's marks at event i: the lookahead, the node made last, the repairs so far.
  function marks(i) {
    const t = page.last && page.last.tokens;
    const ranges = [];
    const charOf = (b) => page.charOf(b);
    if (t && i >= 0) {
      const ev = trace.events;
      const lastNode = trace.index.node[i];
      for (const e of trace.index.repairs) {
        if (e > i) break;
        const k = ev.kind[e];
        const tok = ev.token[e];
        if (tok < 0 || tok >= t.count) continue;
        if (k === MATCH && !ev.ok[e]) {
          const where = charOf(t.start[tok]);
          const widget = new RepairWidget(`MISSING ${trace.kindNames[ev.choice[e]]}`);
          ranges.push(Decoration.widget({ widget, side: -1 }).range(where));
        } else if (k === SKIP && t.end[tok] > t.start[tok]) {
          ranges.push(Decoration.mark({ class: "cm-daxo-skipped", attributes: { title: "SKIPPED" } }).range(charOf(t.start[tok]), charOf(t.end[tok])));
        }
      }
      const nodes = trace.nodes;
      if (lastNode >= 0 && lastNode < nodes.count && nodes.spanEnd[lastNode] > nodes.spanStart[lastNode]) {
        ranges.push(Decoration.mark({ class: "cm-daxo-step-node" }).range(charOf(nodes.spanStart[lastNode]), charOf(nodes.spanEnd[lastNode])));
      }
      const look = ev.token[i];
      if (look >= 0 && look < t.count) {
        const from = charOf(t.start[look]);
        const to = Math.max(from, charOf(t.end[look]));
        ranges.push((to > from ? Decoration.mark({ class: "cm-daxo-lookahead" }) : Decoration.widget({ widget: new RepairWidget("EOF"), side: 1 })).range(from, to > from ? to : undefined));
      }
    }
    return Decoration.set(ranges, true);
  }

  function show() {
    const n = trace.events.count;
    const i = at;
    $("step-count").textContent = `${i + 1} / ${n}`;
    $("step-slider").value = String(i);
    $("step-event").textContent = describe(i);
    $("step-why").textContent = why(i);
    const list = $("step-stack");
    list.replaceChildren(
      ...frames(i).map((f) => {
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
      }),
    );
    if (trace.lines) showListing(i >= 0 ? trace.events.listing[i] : 0);
    page.view.dispatch({ effects: setMarks.of(marks(i)) });
    page.showStep(i >= 0 ? trace.events.token[i] : -1, i >= 0 ? trace.index.node[i] : -1, i, trace.index.nodeMadeAt);
  }

  // Shows the listing as far as length, its end in view: from the start of
  // the earlier of the last line shown and the new one, the text changes.
  function showListing(length) {
    const lines = trace.lines;
    const line = lineAt(lines, length);
    const from = lines.charStart[Math.min(line, shownLine)];
    const rest = utf8.decode(lines.bytes.subarray(lines.byteStart[line], length));
    const insert = lines.text.slice(from, lines.charStart[line]) + rest;
    const end = listingView.state.doc.length;
    listingView.dispatch({
      changes: { from, to: end, insert },
      effects: EditorView.scrollIntoView(from + insert.length, { y: "end" }),
    });
    shownLine = line;
  }

  function clearListing() {
    listingView.dispatch({ changes: { from: 0, to: listingView.state.doc.length, insert: "" } });
    shownLine = 0;
  }

  function go(i) {
    if (!trace) return;
    at = Math.max(-1, Math.min(i, trace.events.count - 1));
    show();
  }

  // The exit of the rule open after event i, or of the one around it (levels up).
  function exitAbove(i, levels) {
    const { open, up, exitOf } = trace.index;
    let e = i >= 0 ? open[i] : -1;
    // At a rule's entry, "over" means that rule.
    for (let k = 0; k < levels && e >= 0; k++) e = up[e];
    if (e < 0) return trace.events.count - 1;
    const x = exitOf[e];
    return x > at ? x : trace.events.count - 1;
  }

  const actions = {
    start: () => go(-1),
    back: () => go(at - 1),
    forward: () => go(at + 1),
    over: () => go(exitAbove(at, 0)),
    out: () => go(exitAbove(at, 1)),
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
    // The slider and the listing, which scrolls, keep their own arrow keys.
    if (!a || e.target.id === "step-slider" || e.target.closest("#step-listing") || !trace) return;
    e.preventDefault();
    actions[a]();
  });

  function traceOf(bytes, name) {
    if (worker === null) {
      const url = URL.createObjectURL(new Blob([FRONT_WORKER_SOURCE], { type: "text/javascript" }));
      worker = new Worker(url);
      worker.onmessage = (event) => {
        const p = pending;
        pending = null;
        if (p) p(event.data);
      };
    }
    return new Promise((resolve) => {
      pending = resolve;
      worker.postMessage({ type: "trace", id: 1, bytes, name });
    });
  }

  // Traces the program as the page shows it now; resolves when the first step
  // is shown, or at once when the stepper was closed meanwhile (an edit
  // closes it), so that no trace of another program is shown.
  let openings = 0;
  async function open() {
    const opening = ++openings;
    panel.hidden = false;
    button.setAttribute("aria-pressed", "true");
    $("step-event").textContent = "Recording the trace…";
    while (!page.settled()) {
      await new Promise((r) => setTimeout(r, 20));
      if (opening !== openings) return;
    }
    const last = page.last;
    const bytes = last.bytes.slice();
    const t0 = performance.now();
    const result = await traceOf(bytes, page.program.name);
    if (opening !== openings) return;
    if (!result.ok) {
      $("step-event").textContent = "The trace could not be made: " + result.error;
      return;
    }
    // Past the page's bound the listing is not shown, here as in its pane.
    const shown = last.listingSize <= page.listingLimit && last.listing instanceof Uint8Array;
    trace = {
      ...result,
      bytes,
      index: indexEvents(result.events, result.nodes.count),
      lines: shown ? listingLines(last.listing) : null,
    };
    clearListing();
    $("step-listing-note").textContent = shown ? "" : `The listing is ${page.megabytes(last.listingSize)}: too large to show here.`;
    trace.recordMs = performance.now() - t0; // from the request to a trace ready to step through
    const slider = $("step-slider");
    slider.max = String(trace.events.count - 1);
    at = -1;
    show();
    panel.focus();
  }

  function close() {
    ++openings;
    panel.hidden = true;
    button.setAttribute("aria-pressed", "false");
    trace = null;
    clearListing();
    page.view.dispatch({ effects: setMarks.of(Decoration.none) });
    page.endStep();
  }

  button.onclick = () => (panel.hidden ? open() : close());
  page.view.dispatch({ effects: StateEffect.appendConfig.of(marksField) });
  // A change to the program ends the replay: it was of the program before.
  page.onChange(() => {
    if (!panel.hidden) close();
  });

  return {
    button,
    panel,
    open,
    close,
    go,
    actions,
    // What the page shows now, for the tests and the benchmark.
    state: () => ({
      at,
      count: trace ? trace.events.count : 0,
      stack: [...panel.querySelectorAll("#step-stack > li > b")].map((b) => b.textContent),
      lookahead: [...page.view.dom.querySelectorAll(".cm-daxo-lookahead")].map((e) => e.textContent).join(""),
      listing: listingView.state.doc.toString(),
      listingNote: $("step-listing-note").textContent,
      recordMs: trace ? trace.recordMs : 0,
    }),
  };
}
