// DAXO highlighting for the playground's editor: the same token classes as
// the grammars in editors/ (tests/check_editors.sh checks that KEYWORDS holds
// exactly the scanner's reserved words), as a CodeMirror stream language.
import { StreamLanguage } from "@codemirror/language";

// Lower case only: "If" is a name.
export const KEYWORDS = ["if", "then", "else", "end", "repeat", "until", "read", "write", "true", "false", "not", "and", "or", "int", "string", "bool", "float", "double", "do", "while"];

const KEYWORD_SET = new Set(KEYWORDS);
const LETTER = /[A-Za-z]/;

// Inside a brace comment that ends on a later line, or not.
function startState() {
  return { inComment: false };
}

// A comment runs to "}"; a "{" inside it is an error and ends it, as in daxo.
function comment(stream, state) {
  while (!stream.eol()) {
    const c = stream.next();
    if (c === "}") {
      state.inComment = false;
      return "comment";
    }
    if (c === "{") {
      stream.backUp(1);
      if (stream.pos === stream.start) {
        stream.next();
        state.inComment = false;
        return "invalid";
      }
      return "comment";
    }
  }
  return "comment";
}

function token(stream, state) {
  if (state.inComment) return comment(stream, state);
  if (stream.eatSpace()) return null;
  const c = stream.next();
  if (c === "{") {
    state.inComment = true;
    return comment(stream, state);
  }
  if (c === "'") {
    // No escapes, and never across a line end: an open string is an error.
    if (stream.skipTo("'")) {
      stream.next();
      return "string";
    }
    stream.skipToEnd();
    return "invalid";
  }
  if (/[0-9]/.test(c)) {
    stream.eatWhile(/[0-9]/);
    if (stream.eat(".")) {
      stream.eatWhile(/[0-9]/);
    }
    return "number";
  }
  if (LETTER.test(c)) {
    stream.eatWhile(/[A-Za-z0-9]/);
    return KEYWORD_SET.has(stream.current()) ? "keyword" : "variableName";
  }
  if (c === ":") return stream.eat("=") ? "operator" : "invalid";
  if (c === "<" || c === ">") {
    stream.eat("=");
    return "operator";
  }
  if ("=+-*/".includes(c)) return "operator";
  if ("();,".includes(c)) return "punctuation";
  return "invalid";
}

export const daxoLanguage = StreamLanguage.define({
  name: "daxo",
  startState,
  token,
  copyState: (s) => ({ inComment: s.inComment }),
});
