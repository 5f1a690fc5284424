// The errors: the list under the editor and the underlines in it, worded by
// the front end's error writer, as daxo-dump --errors=text words them, each
// with its code (which opens its entry of the catalogue) and the note on
// what it follows from.
import { setDiagnostics } from "@codemirror/lint";
import DESCRIPTION from "daxo-description";
import { rowText } from "./tables.js";
import { $ } from "./ui.js";

const ERROR_KINDS = DESCRIPTION.errorKinds;

// session.last: the run shown; positions and editor as made by makePositions
// and makeEditor; codeButton(i), the element that shows error i's code.
export function makeErrorsPane(session, { positions, editor, codeButton }) {
  const { tokenRange } = positions;
  const { view, pointAt, selectRange } = editor;
  // Whether the editor underlines any error now.
  let diagnosticsShown = false;
  // While the stepper replays the parse: how many of the errors had been
  // reported at its step (the list and the underlines show only those); null otherwise.
  let errorsSoFar = null;

  function limitErrors(count) {
    if (count === errorsSoFar) return;
    errorsSoFar = count;
    if (!session.last) return;
    showErrorLimit();
    showDiagnostics(true);
  }

  // Hides the errors not yet reported, and says how many are shown.
  function showErrorLimit() {
    const last = session.last;
    const errors = last.errors;
    const n = last.errorCount;
    const items = $("errors").children;
    const shown = errorsSoFar === null ? errors.count : Math.min(errorsSoFar, errors.count);
    for (let i = 0; i < items.length; i++) items[i].hidden = i >= shown;
    let count = n === 0 ? "(none)" : n > errors.count ? `(${n}, first ${errors.count} shown)` : `(${n})`;
    if (errorsSoFar !== null) count = `(${Math.min(errorsSoFar, n)} so far, of ${n}: the rest are hidden while stepping)`;
    $("error-count").textContent = count;
  }

  function showErrors() {
    const last = session.last;
    const errors = last.errors;
    const list = document.createElement("ol");
    list.id = "errors";
    list.setAttribute("aria-labelledby", "errors-title");
    for (let i = 0; i < errors.count; i++) {
      const li = document.createElement("li");
      const item = document.createElement("button");
      item.type = "button";
      item.className = "error " + (ERROR_KINDS[errors.kind[i]] || "");
      const where = document.createElement("b");
      where.textContent = `${errors.line[i]}:${errors.column[i]}`;
      item.append(where, " ", rowText(errors, i));
      const cause = last.causes && i < last.causes.count ? rowText(last.causes, i) : "";
      if (cause !== "") {
        const note = document.createElement("span");
        note.className = "error-note";
        note.textContent = cause;
        item.append(" ", note);
      }
      const offset = errors.offset[i];
      item.addEventListener("mouseenter", () => session.last && pointAt(tokenRange(offset)));
      item.addEventListener("mouseleave", () => pointAt(null));
      item.addEventListener("focus", () => session.last && pointAt(tokenRange(offset)));
      item.addEventListener("blur", () => pointAt(null));
      // A click moves to the editor; Enter or Space from the keyboard keeps the focus on the list.
      item.addEventListener("click", (e) => session.last && selectRange(tokenRange(offset), e.detail === 0));
      const code = codeButton(i);
      if (code) li.append(code, " ");
      li.append(item);
      list.append(li);
    }
    // Down and Up move to the same button of the next or the previous error.
    list.addEventListener("keydown", (e) => {
      const item = e.target.closest("button");
      if (!item || (e.key !== "ArrowDown" && e.key !== "ArrowUp")) return;
      const li = e.key === "ArrowDown" ? item.parentElement.nextElementSibling : item.parentElement.previousElementSibling;
      const next = li && (li.querySelector(`button.${item.classList[0]}`) || li.querySelector("button.error"));
      if (next) next.focus();
      e.preventDefault();
    });
    $("errors").replaceWith(list);
    showErrorLimit();
  }

  function showDiagnostics(force = false) {
    const errors = session.last.errors;
    const shown = errorsSoFar === null ? errors.count : Math.min(errorsSoFar, errors.count);
    // None before and none now: nothing to tell the editor.
    if (!diagnosticsShown && shown === 0 && !force) return;
    diagnosticsShown = shown > 0;
    const diagnostics = [];
    for (let i = 0; i < shown; i++) {
      const r = tokenRange(errors.offset[i]);
      diagnostics.push({ from: r.from, to: r.to, severity: "error", message: rowText(errors, i), source: ERROR_KINDS[errors.kind[i]] });
    }
    view.dispatch(setDiagnostics(view.state, diagnostics));
  }

  return { show: showErrors, showDiagnostics: () => showDiagnostics(), limit: limitErrors };
}
