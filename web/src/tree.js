// daxo-dump's JSON documents made flat for the page: the tree as columns of
// boxes and the tokens as columns, so that no deep object crosses from the
// worker to the page (structured cloning recurses once per level and is slow
// for many small objects) and the page's walks need no recursion.

import { decodeForEditor } from "./bytes.js";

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

// The tokens as columns, from web/entry.cpp's binary table (32-bit integers:
// the count n, then n each of kind, start line, start column, start offset,
// end offset and end of text, then the texts' bytes): kind (an index into
// kindNames), start and end byte offsets, line and column of the start, and
// the texts' bytes with where each ends. The texts are decoded only for the
// rows shown (tokenText).
export function tokenColumns(table, kindNames) {
  const n = table.length >= 4 ? new DataView(table.buffer, table.byteOffset, 4).getInt32(0, true) : 0;
  const ints = new Int32Array(table.buffer, table.byteOffset, 1 + 6 * n);
  const column = (k) => ints.slice(1 + k * n, 1 + (k + 1) * n);
  return {
    count: n,
    kind: column(0),
    line: column(1),
    column: column(2),
    start: column(3),
    end: column(4),
    textEnd: column(5),
    texts: table.slice(4 * (1 + 6 * n)),
    kindNames,
  };
}

// The kind names of the tokens' JSON, by kind number.
export function kindNamesOf(doc) {
  return ((doc && doc.tokens) || []).map((t) => t.kind);
}

// Token i's text as the tokens' JSON gives it: each byte that starts no valid
// UTF-8 sequence becomes U+FFFD.
export function tokenText(tokens, i) {
  const from = i > 0 ? tokens.textEnd[i - 1] : 0;
  return decodeForEditor(tokens.texts.subarray(from, tokens.textEnd[i])).text;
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
