// The page on paper: the outline and the errors, which the page draws a
// screenful at a time or as buttons, written out whole as text when it is
// printed (style.css shows them, and hides the controls, in print).
import { rowParts } from "./outline.js";
import { rowText } from "./tables.js";
import { $ } from "./ui.js";

export function makePrint(session) {
  function writeOut() {
    const last = session.last;
    const boxes = last && last.boxes;
    const lines = [];
    if (boxes) {
      for (let i = 0; i < boxes.count; i++) {
        const { role, label, place } = rowParts(boxes, i);
        lines.push("  ".repeat(boxes.depth[i]) + role + label + place);
      }
    }
    $("print-outline").textContent = lines.join("\n");
    const errors = last ? last.errors : { count: 0 };
    const items = [];
    for (let i = 0; i < errors.count; i++) {
      const li = document.createElement("li");
      li.textContent = `${errors.line[i]}:${errors.column[i]} ${rowText(errors, i)}`;
      items.push(li);
    }
    $("print-errors").replaceChildren(...items);
  }
  window.addEventListener("beforeprint", writeOut);
  window.matchMedia("print").addEventListener("change", (e) => e.matches && writeOut());
}
