// Between the front end's byte offsets and the editor's characters, and from
// an offset to its token, for the run session.last shows.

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

  // The editor range of the token that starts at byte offset, or an empty range there.
  function tokenRange(offset) {
    const tokens = session.last.tokens;
    const i = tokenFrom(offset);
    const found = i < tokens.count && tokens.start[i] === offset;
    const from = charOf(offset);
    const to = found ? charOf(tokens.end[i]) : from;
    return { from, to: Math.max(from, to), token: found ? i : -1 };
  }

  return { charOf, tokenFrom, tokenRange };
}
