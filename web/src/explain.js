// The catalogue of errors in the page: an error's code opens its entry (the
// text daxo-dump --explain prints, which comes with the front end's
// description, so nothing is fetched), beside a button that opens the
// stepper at the step where the error is reported and repaired. The entries are Markdown of a
// few kinds of block only: headings, paragraphs and fenced code, with
// `code` inside a paragraph; they are made into elements, never into HTML
// text, so no entry can add markup of its own.
import DESCRIPTION from "daxo-description";

// Paragraph text with its `code` spans as <code>.
function inline(text) {
  const parts = text.split("`");
  return parts.map((part, k) => {
    if (k % 2 === 0) return document.createTextNode(part);
    const code = document.createElement("code");
    code.textContent = part;
    return code;
  });
}

// The entry's blocks after its first line (the title, shown apart).
export function renderEntry(markdown) {
  const out = [];
  const lines = markdown.split("\n").slice(1);
  let paragraph = [];
  const endParagraph = () => {
    if (paragraph.length === 0) return;
    const p = document.createElement("p");
    p.append(...inline(paragraph.join(" ")));
    out.push(p);
    paragraph = [];
  };
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    if (line.startsWith("```")) {
      endParagraph();
      const code = [];
      for (i++; i < lines.length && !lines[i].startsWith("```"); i++) code.push(lines[i]);
      const pre = document.createElement("pre");
      pre.textContent = code.join("\n");
      pre.tabIndex = 0; // a long example scrolls, by keyboard too
      pre.setAttribute("aria-label", "Program");
      out.push(pre);
    } else if (line.startsWith("## ")) {
      endParagraph();
      const h = document.createElement("h4");
      h.textContent = line.slice(3);
      out.push(h);
    } else if (line.trim() === "") {
      endParagraph();
    } else {
      paragraph.push(line);
    }
  }
  endParagraph();
  return out;
}

// The entry of an error site, from the module's description.
function entryOf(site) {
  return DESCRIPTION.catalogue.find((e) => e.site === site) || null;
}

// session.last: the run shown; openStep(i) opens the stepper at error i.
export function makeExplainer(session, { openStep }) {
  const panel = document.createElement("section");
  panel.id = "explain";
  panel.hidden = true;
  panel.setAttribute("aria-labelledby", "explain-title");
  panel.tabIndex = -1;
  const head = document.createElement("div");
  head.className = "explain-head";
  const title = document.createElement("h3");
  title.id = "explain-title";
  const step = document.createElement("button");
  step.type = "button";
  step.id = "explain-step";
  step.textContent = "Show its repair in the stepper";
  const close = document.createElement("button");
  close.type = "button";
  close.id = "explain-close";
  close.textContent = "Close";
  head.append(title, step, close);
  const body = document.createElement("div");
  body.id = "explain-body";
  panel.append(head, body);

  let shown = null; // {code, error (its number in the run), from (the element to go back to)}

  function open(i, from) {
    const last = session.last;
    const entry = entryOf(last.errors.site[i]);
    if (!entry) return;
    shown = { code: entry.code, error: i, from };
    title.textContent = `${entry.code}: ${entry.title}`;
    body.replaceChildren(...renderEntry(entry.entry));
    panel.hidden = false;
    // Its head at the top of the pane, the list above it a scroll away.
    panel.focus({ preventScroll: true });
    panel.scrollIntoView({ block: "start" });
  }

  function hide() {
    panel.hidden = true;
    const from = shown && shown.from;
    shown = null;
    if (from && from.isConnected) from.focus();
  }

  // The error of this code in the run shown now: the one the entry was
  // opened from when it still has the code, else the first that has it.
  function errorNow() {
    const errors = session.last && session.last.errors;
    if (!shown || !errors) return -1;
    const codeOf = (i) => {
      const e = entryOf(errors.site[i]);
      return e && e.code;
    };
    if (shown.error < errors.count && codeOf(shown.error) === shown.code) return shown.error;
    for (let i = 0; i < errors.count; i++) if (codeOf(i) === shown.code) return i;
    return -1;
  }

  step.addEventListener("click", () => {
    const i = errorNow();
    if (i >= 0) openStep(i);
  });
  close.addEventListener("click", hide);
  panel.addEventListener("keydown", (e) => {
    if (e.key !== "Escape") return;
    e.preventDefault();
    hide();
  });

  // The code of error i as the errors list shows it: a button that opens its entry.
  function codeButton(i) {
    const last = session.last;
    const entry = entryOf(last.errors.site[i]);
    if (!entry) return null;
    const b = document.createElement("button");
    b.type = "button";
    b.className = "error-code";
    b.textContent = entry.code;
    b.title = `${entry.title}: open the explanation of ${entry.code}`;
    b.addEventListener("click", () => open(i, b));
    return b;
  }

  return { panel, open, hide, codeButton, shown: () => shown && shown.code };
}
