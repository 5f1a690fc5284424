// The cursor's place in the views: the token and the innermost node under
// the editor's cursor, marked in the tokens table, the outline and the
// picture; and the stepper's step, which marks its own until it ends.

// session.last: the run shown; positions, tokens (the tokens pane) and tree
// (the tree pane) as their makers make them; view: the editor.
export function makeCursor(session, { positions, tokens, tree, view }) {
  const { tokenFrom } = positions;
  const { outline, picture } = tree;
  let currentBox = -1; // the innermost box whose node's span holds the cursor, -1 for none
  let stepBoxes = null; // {nodeMadeAt, boxes, madeAt: by box, boxOf: by node id}
  let step = null; // the stepper's step marked, showStep's arguments, until the cursor moves or the stepper ends

  function followCursor(state, redraw = false) {
    const last = session.last;
    if (!last) return;
    // A run that lands while a step is marked (one of the same program: an
    // edit ends the stepper) draws the step's marks again, not the cursor's.
    if (step && redraw) {
      showStep(...step);
      return;
    }
    const head = state.selection.main.head;
    const byte = last.byteOfChar[Math.min(head, last.byteOfChar.length - 1)];
    // The last token starting at or before the cursor, if the cursor is in it or at its end.
    let found = tokenFrom(byte + 1) - 1;
    if (found >= 0 && last.tokens.end[found] < byte) found = -1;
    const node = innermostBox(byte);
    if (found === tokens.current() && node === currentBox && !redraw) return;
    const moved = found !== tokens.current() || node !== currentBox;
    step = null;
    currentBox = node;
    tokens.markCurrent(found);
    markCurrentBoxes(moved);
  }

  // The innermost box whose node's span holds the byte (its end included), or -1.
  function innermostBox(byte) {
    const boxes = session.last && session.last.boxes;
    let best = -1;
    if (!boxes) return best;
    for (let i = 0; i < boxes.count; i++) {
      if (boxes.missing[i] || boxes.spanStart[i] < 0 || boxes.spanStart[i] > byte || boxes.spanEnd[i] < byte) continue;
      if (best < 0 || boxes.depth[i] > boxes.depth[best]) best = i;
    }
    return best;
  }

  // Marks the innermost box around the cursor, in the outline and the picture,
  // and brings it into view when the cursor moved.
  function markCurrentBoxes(scroll) {
    const last = session.last;
    const set = new Set();
    if (last && last.boxes && currentBox >= 0 && currentBox < last.boxes.count) set.add(currentBox);
    if (last && last.boxes) outline.markCurrent(set);
    picture.markCurrent(set, scroll);
    if (scroll && set.size) outline.reveal(set.values().next().value, true);
  }

  // The stepper's step: the lookahead's row marked in the tokens table, the
  // boxes of the node made last marked in the outline and the picture, and
  // those of the nodes not yet made at the event told apart (nodeMadeAt: by
  // node id, the event that made it); the cursor marks its own again once it
  // moves, or when the stepper ends (endStep).
  function showStep(token, node, at, nodeMadeAt) {
    const last = session.last;
    if (!last) return;
    step = [token, node, at, nodeMadeAt];
    tokens.markCurrent(token);
    const boxes = last.boxes;
    const set = new Set();
    if (boxes) {
      if (!stepBoxes || stepBoxes.nodeMadeAt !== nodeMadeAt || stepBoxes.boxes !== boxes) stepBoxes = boxesByMaking(boxes, nodeMadeAt);
      const b = node >= 0 && node < stepBoxes.boxOf.length ? stepBoxes.boxOf[node] : -1;
      if (b >= 0) set.add(b);
      outline.markMade({ madeAt: stepBoxes.madeAt, at });
      picture.markMade(stepBoxes.madeAt, at);
    }
    currentBox = set.size ? set.values().next().value : -1;
    if (boxes) outline.markCurrent(set);
    picture.markCurrent(set, set.size > 0);
  }

  // Each box's making: its node's event, or for the mark of a missing part its
  // parent's; never made, past every event.
  function boxesByMaking(boxes, nodeMadeAt) {
    const NEVER = 0x7fffffff;
    const madeAt = new Int32Array(boxes.count);
    const boxOf = new Int32Array(nodeMadeAt.length).fill(-1);
    for (let i = 0; i < boxes.count; i++) {
      const n = boxes.node[i];
      if (n >= 0 && n < nodeMadeAt.length) {
        boxOf[n] = i;
        madeAt[i] = nodeMadeAt[n] >= 0 ? nodeMadeAt[n] : NEVER;
      } else {
        // Boxes come in pre-order: the parent's making is known.
        madeAt[i] = boxes.parent[i] >= 0 ? madeAt[boxes.parent[i]] : NEVER;
      }
    }
    return { nodeMadeAt, boxes, madeAt, boxOf };
  }

  function endStep() {
    stepBoxes = null;
    step = null;
    outline.markMade(null);
    picture.markMade(null);
    followCursor(view.state, true);
  }

  return { follow: followCursor, markCurrentBoxes, showStep, endStep };
}
