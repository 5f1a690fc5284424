// The source editor, and the source range it points at (the mark under a
// token, a node or an error the mouse or the keyboard is on).
import { EditorState, StateEffect, StateField, EditorSelection } from "@codemirror/state";
import {
  EditorView,
  Decoration,
  keymap,
  lineNumbers,
  highlightActiveLine,
  highlightActiveLineGutter,
  highlightSpecialChars,
  drawSelection,
} from "@codemirror/view";
import { defaultKeymap, history, historyKeymap } from "@codemirror/commands";
import { search, searchKeymap } from "@codemirror/search";
import { syntaxHighlighting, HighlightStyle } from "@codemirror/language";
import { tags } from "@lezer/highlight";
import { lintGutter } from "@codemirror/lint";
import { daxoLanguage } from "./daxo-language.js";

const setPointed = StateEffect.define();
const pointedMark = Decoration.mark({ class: "cm-daxo-pointed" });
const pointedField = StateField.define({
  create: () => Decoration.none,
  update(value, tr) {
    value = value.map(tr.changes);
    for (const e of tr.effects) {
      if (e.is(setPointed)) {
        value = e.value && e.value.to > e.value.from ? Decoration.set([pointedMark.range(e.value.from, e.value.to)]) : Decoration.none;
      }
    }
    return value;
  },
  provide: (f) => EditorView.decorations.from(f),
});

// The highlighter's colours are the page's (style.css), light or dark; an
// error token's among them keeps 4.5:1 on the editor's background and on the
// stepper's marks.
const highlightStyle = HighlightStyle.define([
  { tag: tags.keyword, color: "var(--hl-keyword)" },
  { tag: tags.comment, color: "var(--hl-comment)" },
  { tag: tags.string, color: "var(--hl-string)" },
  { tag: tags.number, color: "var(--hl-number)" },
  { tag: tags.invalid, color: "var(--hl-invalid)" },
]);

// onUpdate(update) hears every update; onDrop(event) is given the drops of
// files and returns whether it took them.
export function makeEditor(parent, { onUpdate, onDrop }) {
  const view = new EditorView({
    parent,
    state: EditorState.create({
      doc: "",
      extensions: [
        lineNumbers(),
        highlightActiveLineGutter(),
        highlightSpecialChars(),
        history(),
        drawSelection(),
        highlightActiveLine(),
        keymap.of([...defaultKeymap, ...historyKeymap, ...searchKeymap]),
        search({ top: true }),
        // A tab stop said outright: the scroller around it scrolls sideways on a long line,
        // and axe-core counts a scrolling region reachable by keyboard only through one.
        EditorView.contentAttributes.of({ "aria-label": "Source", tabindex: "0" }),
        daxoLanguage,
        syntaxHighlighting(highlightStyle),
        lintGutter(),
        pointedField,
        // CR is a character of the source, as daxo reads it: lines end at LF only.
        EditorState.lineSeparator.of("\n"),
        EditorView.updateListener.of(onUpdate),
        // A file dropped here opens as a program, not as text put where it fell.
        EditorView.domEventHandlers({ drop: onDrop }),
      ],
    }),
  });

  function pointAt(range) {
    view.dispatch({ effects: setPointed.of(range) });
  }

  // Selects range in the editor; the mouse moves the focus there, the keyboard
  // keeps it where it is.
  function selectRange(range, keepFocus = false) {
    view.dispatch({
      selection: EditorSelection.single(range.from, range.to),
      effects: [EditorView.scrollIntoView(range.from, { y: "center" }), setPointed.of(null)],
    });
    if (!keepFocus) view.focus();
  }

  return { view, pointAt, selectRange };
}
