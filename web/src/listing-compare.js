// Where a listing first differs from daxo's, as daxo-check says it: the
// line and byte column, the section of the expected line (banner, echo,
// trace, error, tree), the source line and token it comes from, the kind of
// difference, and which sections' lines all equal. Works on bytes held in
// memory; the lines are placed in sections by the same rules as
// check/compare.cpp.

export const SECTIONS = ["banner", "echo", "trace", "error", "tree"];

const NL = 10;
const CR = 13;
const TAB = 9;
const BLANK = 32;

function startsWith(bytes, from, to, text) {
  if (to - from < text.length) return false;
  for (let i = 0; i < text.length; i++) if (bytes[from + i] !== text.charCodeAt(i)) return false;
  return true;
}

function isDigit(c) {
  return c >= 48 && c <= 57;
}

// The decimal number at bytes[i..to), or -1; and where it ends.
function numberAt(bytes, i, to) {
  let v = 0;
  let j = i;
  while (j < to && isDigit(bytes[j])) v = v * 10 + (bytes[j++] - 48);
  return { value: j === i ? -1 : v, end: j };
}

function reportLine(bytes, from, to) {
  for (let i = from; i + 8 <= to; i++) {
    if (startsWith(bytes, i, to, "at line ")) return numberAt(bytes, i + 8, to).value;
  }
  return -1;
}

// The lines of a listing: [start, end) without the newline, and whether one follows.
export function splitLines(bytes) {
  const lines = [];
  let start = 0;
  for (let i = 0; i < bytes.length; i++) {
    if (bytes[i] === NL) {
      lines.push({ start, end: i, terminated: true });
      start = i + 1;
    }
  }
  if (start < bytes.length) lines.push({ start, end: bytes.length, terminated: false });
  return lines;
}

function countNewlines(text) {
  let n = 0;
  for (const ch of text) if (ch === "\n") n++;
  return n;
}

// Each line's section, source line and, for a trace line, the token's display and number.
export function placeLines(bytes, lines, bannerExtra = 0) {
  let phase = "start";
  let bannerLeft = 0;
  let afterReport = false;
  let lastErrorLine = -1;
  let traces = 0;
  return lines.map((l, i) => {
    const { start: a, end: b } = l;
    const info = { section: "error", sourceLine: -1, token: null, tokenIndex: -1, lastToken: traces - 1 };
    const empty = a === b && l.terminated;
    if (phase === "start") {
      if (empty) return { ...info, section: "banner" };
      if (startsWith(bytes, a, b, "DAXO COMPILATION:")) {
        bannerLeft = bannerExtra;
        phase = bannerLeft > 0 ? "banner" : "main";
        return { ...info, section: "banner" };
      }
      phase = "main";
    } else if (phase === "banner") {
      if (--bannerLeft <= 0) phase = "main";
      return { ...info, section: "banner" };
    } else if (phase === "tree") {
      return { ...info, section: "tree" };
    }
    const wasReport = afterReport;
    afterReport = false;
    if (empty) {
      const next = lines[i + 1];
      if (next && startsWith(bytes, next.start, next.end, "Syntax tree:")) return { ...info, section: "tree" };
      if (next && startsWith(bytes, next.start, next.end, ">>>")) info.sourceLine = reportLine(bytes, next.start, next.end);
      return info;
    }
    const c = bytes[a];
    if (c === TAB) {
      const n = numberAt(bytes, a + 1, b);
      let t = n.end;
      if (t + 1 < b && bytes[t] === 58 && bytes[t + 1] === BLANK) t += 2;
      info.section = "trace";
      info.sourceLine = n.value;
      info.token = latin(bytes, t, b);
      info.tokenIndex = traces++;
      return info;
    }
    if (startsWith(bytes, a, b, ">>>")) {
      info.sourceLine = reportLine(bytes, a, b);
      lastErrorLine = info.sourceLine;
      afterReport = true;
      return info;
    }
    if (startsWith(bytes, a, b, "Syntax tree:")) {
      phase = "tree";
      return { ...info, section: "tree" };
    }
    if (startsWith(bytes, a, b, "Out of memory error at line ")) {
      info.sourceLine = numberAt(bytes, a + 28, b).value;
      return info;
    }
    if (wasReport && startsWith(bytes, a, b, "      ")) {
      info.sourceLine = lastErrorLine;
      return info;
    }
    let j = a;
    while (j < b && bytes[j] === BLANK) j++;
    const n = numberAt(bytes, j, b);
    if (n.value >= 0 && n.end < b && bytes[n.end] === 58) {
      info.section = "echo";
      info.sourceLine = n.value;
    }
    return info;
  });
}

// Bytes as a string of the same length, one character per byte.
export function latin(bytes, from = 0, to = bytes.length) {
  let s = "";
  for (let i = from; i < to; i += 8192) s += String.fromCharCode(...bytes.subarray(i, Math.min(to, i + 8192)));
  return s;
}

function withoutBlanks(s) {
  return s.replace(/[ \t\r\v\f]/g, "");
}

function kindOf(e, g) {
  if (!g) return "missing lines";
  if (!e) return "extra lines";
  const er = e.rest.replace(/\r$/, "");
  const gr = g.rest.replace(/\r$/, "");
  if (er === gr) return "line ending";
  if (withoutBlanks(e.rest) === withoutBlanks(g.rest)) return "whitespace only";
  return "text";
}

// Compares got with daxo's listing (expected), both Uint8Arrays.
export function compareListings(expected, got, sourceName = "") {
  const extra = countNewlines(sourceName);
  const eLines = splitLines(expected);
  const gLines = splitLines(got);
  const ePlaces = placeLines(expected, eLines, extra);
  const gPlaces = placeLines(got, gLines, extra);
  const sections = {};
  for (const s of SECTIONS) {
    const text = (bytes, lines, places) =>
      lines
        .filter((l, i) => places[i].section === s)
        .map((l) => latin(bytes, l.start, l.end) + (l.terminated ? "\n" : ""))
        .join("");
    sections[s] = text(expected, eLines, ePlaces) === text(got, gLines, gPlaces);
  }
  const n = Math.min(expected.length, got.length);
  let i = 0;
  while (i < n && expected[i] === got[i]) i++;
  if (i === n && expected.length === got.length) return { same: true, first: null, sections };
  let line = 0;
  for (let k = 0; k < i; k++) if (expected[k] === NL) line++;
  const lineStart = i === 0 ? 0 : expected.lastIndexOf(NL, i - 1) + 1;
  const column = i - lineStart + 1;
  const side = (lines, places, bytes) => {
    const l = lines[line];
    if (!l) return null;
    return {
      line: line + 1,
      ...places[line],
      text: latin(bytes, l.start, l.end),
      rest: latin(bytes, Math.min(l.start + column - 1, l.end), l.end),
      terminated: l.terminated,
    };
  };
  const e = side(eLines, ePlaces, expected);
  const g = side(gLines, gPlaces, got);
  const where = e || g;
  if (Object.values(sections).every(Boolean)) {
    if (e) sections[e.section] = false;
    if (g) sections[g.section] = false;
  }
  return {
    same: false,
    first: { line: line + 1, column, section: where.section, sourceLine: where.sourceLine, kind: kindOf(e, g), expected: e, got: g },
    sections,
  };
}

// The byte range of piece n (1-based) of a source, as the listing numbers
// them: each up to and including a newline, at most PIECE bytes (the
// module's pieceLimit).
export function pieceRange(source, n, PIECE) {
  let start = 0;
  for (let k = 1; start < source.length; k++) {
    let end = start;
    while (end < source.length && end - start < PIECE) {
      if (source[end++] === NL) break;
    }
    if (k === n) return { from: start, to: end };
    start = end;
  }
  return null;
}
