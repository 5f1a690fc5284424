// Between the front end's byte offsets and the editor's characters, and from
// an offset to its token, for the run session.last shows.
import { charRange } from "./bytes.js";

export function makePositions(session, view) {
  function charOf(offset) {
    const map = session.last.charOfByte;
    const b = Math.max(0, Math.min(offset, map.length - 1));
    return Math.min(map[b], view.state.doc.length);
  }

  // The first token starting at or after byte offset (binary search: tokens come in source order).
  function tokenFrom(offset) {
    const start = session.last.tokens.start;
    let lo = 0;
    let hi = session.last.tokens.count;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (start[mid] < offset) lo = mid + 1;
      else hi = mid;
    }
    return lo;
  }

  // The editor range of bytes start..end: whole characters, so not empty
  // unless end <= start, even for a byte inside a character.
  function rangeOf(start, end) {
    const r = charRange(session.last.charOfByte, start, end);
    const n = view.state.doc.length;
    return { from: Math.min(r.from, n), to: Math.min(r.to, n) };
  }

  // The editor range of the token that starts at byte offset, or an empty range there.
  function tokenRange(offset) {
    const tokens = session.last.tokens;
    const i = tokenFrom(offset);
    const found = i < tokens.count && tokens.start[i] === offset;
    const r = rangeOf(offset, found ? tokens.end[i] : offset);
    return { from: r.from, to: r.to, token: found ? i : -1 };
  }

  return { charOf, rangeOf, tokenFrom, tokenRange };
}
