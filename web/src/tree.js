// daxo-dump's JSON documents made flat for the page: the tree as columns of
// boxes and the tokens as columns, so that no deep object crosses from the
// worker to the page (structured cloning recurses once per level and is slow
// for many small objects) and the page's walks need no recursion.

export const ROLES = ["root", "body", "names", "condition", "then", "else", "value", "left", "right"];
const ROLE_KEYS = ROLES.slice(1);

function nodeLabel(n) {
  let s = n.kind;
  if (n.type !== undefined) s += " " + n.type;
  if (n.op !== undefined) s += " " + n.op;
  if (n.number !== undefined) s += " " + n.number;
  if (n.name !== undefined) s += " " + (n.name === null ? "(missing)" : n.name);
  if (n.text !== undefined) s += " " + (n.text === null ? "(missing)" : n.text);
  return s;
}

// Every box of the picture in the order the DOT numbers them (n0, n1, ...):
// the nodes in pre-order and, among them, the marks for parts the parser left
// missing (an if without else has nothing to mark). Columns indexed by box:
// parent (-1 for the root), depth, role (index in ROLES), missing (0 or 1),
// at (byte offset of the node's token, -1 when unknown), line, column, label.
export function treeBoxes(doc) {
  const items = [];
  const stack = doc && doc.tree ? [{ node: doc.tree, role: 0, depth: 0, parent: -1 }] : [];
  if (stack.length === 0) items.push({ node: null, role: 0, depth: 0, parent: -1 });
  while (stack.length) {
    const item = stack.pop();
    const index = items.length;
    items.push(item);
    if (item.node === null) continue;
    const parts = [];
    ROLE_KEYS.forEach((key, k) => {
      if (!(key in item.node)) return;
      const v = item.node[key];
      const role = k + 1;
      const depth = item.depth + 1;
      if (v === null) {
        if (!(item.node.kind === "if" && key === "else")) parts.push({ node: null, role, depth, parent: index });
      } else if (Array.isArray(v)) {
        for (const n of v) parts.push({ node: n, role, depth, parent: index });
      } else {
        parts.push({ node: v, role, depth, parent: index });
      }
    });
    for (let k = parts.length - 1; k >= 0; k--) stack.push(parts[k]);
  }
  const n = items.length;
  const boxes = {
    count: n,
    parent: new Int32Array(n),
    depth: new Int32Array(n),
    role: new Uint8Array(n),
    missing: new Uint8Array(n),
    at: new Int32Array(n),
    line: new Int32Array(n),
    column: new Int32Array(n),
    label: new Array(n),
  };
  items.forEach((item, i) => {
    boxes.parent[i] = item.parent;
    boxes.depth[i] = item.depth;
    boxes.role[i] = item.role;
    boxes.missing[i] = item.node === null ? 1 : 0;
    const at = item.node && item.node.at;
    boxes.at[i] = at ? at.offset : -1;
    boxes.line[i] = at ? at.line : 0;
    boxes.column[i] = at ? at.column : 0;
    boxes.label[i] = item.node === null ? "missing" : nodeLabel(item.node);
  });
  return boxes;
}

// The tokens document as columns: start and end byte offsets, line and
// column of the start, kind and text.
export function tokenColumns(doc) {
  const list = (doc && doc.tokens) || [];
  const n = list.length;
  const tokens = {
    count: n,
    start: new Int32Array(n),
    end: new Int32Array(n),
    line: new Int32Array(n),
    column: new Int32Array(n),
    kind: new Array(n),
    text: new Array(n),
  };
  list.forEach((t, i) => {
    tokens.start[i] = t.start.offset;
    tokens.end[i] = t.end.offset;
    tokens.line[i] = t.start.line;
    tokens.column[i] = t.start.column;
    tokens.kind[i] = t.kind;
    tokens.text[i] = t.text;
  });
  return tokens;
}

// The typed arrays of columns, to transfer rather than copy.
export function buffersOf(...tables) {
  const out = [];
  for (const t of tables) {
    if (!t) continue;
    for (const v of Object.values(t)) if (ArrayBuffer.isView(v)) out.push(v.buffer);
  }
  return out;
}
