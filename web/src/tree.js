// The tree of daxo-dump's JSON as a flat list of boxes, so that no deep
// object crosses from the worker to the page (structured cloning recurses
// once per level) and the page's walks need no recursion.

const ROLE_KEYS = ["body", "names", "condition", "then", "else", "value", "left", "right"];

// Every box of the picture in the order the DOT numbers them (n0, n1, ...):
// the nodes in pre-order and, among them, the marks for parts the parser left
// missing (an if without else has nothing to mark).
export function treeBoxes(doc) {
  const boxes = [];
  if (!doc || !doc.tree) {
    boxes.push({ missing: true, role: "root", depth: 0, index: 0, node: null });
    return boxes;
  }
  const stack = [{ node: doc.tree, role: "root", depth: 0 }];
  while (stack.length) {
    const item = stack.pop();
    const index = boxes.length;
    const fields = {};
    if (!item.missing) {
      for (const key in item.node) if (!ROLE_KEYS.includes(key)) fields[key] = item.node[key];
    }
    boxes.push({ missing: !!item.missing, role: item.role, depth: item.depth, parent: item.parent, index, node: item.missing ? null : fields });
    if (item.missing) continue;
    const parts = [];
    for (const role of ROLE_KEYS) {
      if (!(role in item.node)) continue;
      const v = item.node[role];
      if (v === null) {
        if (!(item.node.kind === "if" && role === "else")) parts.push({ missing: true, role, depth: item.depth + 1, parent: index });
      } else if (Array.isArray(v)) {
        for (const n of v) parts.push({ node: n, role, depth: item.depth + 1, parent: index });
      } else {
        parts.push({ node: v, role, depth: item.depth + 1, parent: index });
      }
    }
    for (let k = parts.length - 1; k >= 0; k--) stack.push(parts[k]);
  }
  return boxes;
}

