// What the compare view needs of a listing's and a source's bytes besides
// the comparison itself, which is daxo-check's (check/compare.cpp, compiled
// into the page's module): the bytes as text, and where a piece of the
// source that the listing echoes lies.

const NL = 10;

// Bytes as a string of the same length, one character per byte.
export function latin(bytes, from = 0, to = bytes.length) {
  let s = "";
  for (let i = from; i < to; i += 8192) s += String.fromCharCode(...bytes.subarray(i, Math.min(to, i + 8192)));
  return s;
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
