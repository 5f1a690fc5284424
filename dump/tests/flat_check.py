#!/usr/bin/env python3
"""flat_check.py FLAT NESTED: exits 0 when the flat tree (--tree=json --flat)
rebuilds to the nested one (--tree=json): every entry hung under its parent
by its role (in a list for the chains), its "node" as the nested "id", null
where the kind is null, and the same version, completeness and file. Prints the first difference, exits 1."""
import json
import sys

CHAINS = {"body", "names", "then", "else"}
OWN = {"id", "parent", "role"}


def rebuild(flat):
    nodes = flat["nodes"]
    built = []
    for i, entry in enumerate(nodes):
        if entry["id"] != i:
            sys.exit("entry %d has id %r" % (i, entry["id"]))
        # The node's own id, "id" in the nested form, is "node" in the flat one.
        node = None if entry["kind"] is None else {("id" if k == "node" else k): v for k, v in entry.items() if k not in OWN}
        built.append(node)
        parent = entry["parent"]
        if parent is None:
            if i != 0 or entry["role"] != "root":
                sys.exit("entry %d has no parent but is not the root" % i)
            continue
        if not 0 <= parent < i or built[parent] is None:
            sys.exit("entry %d names parent %r, which is not a node before it" % (i, parent))
        role = entry["role"]
        if role in CHAINS and node is not None:
            built[parent].setdefault(role, []).append(node)
        else:
            built[parent][role] = node
    return built[0] if built else None


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        flat = json.load(f)
    with open(sys.argv[2], encoding="utf-8") as f:
        nested = json.load(f)
    rebuilt = {k: v for k, v in flat.items() if k != "nodes"}
    rebuilt["tree"] = rebuild(flat)
    if rebuilt != nested:
        print("%s does not rebuild to %s" % (sys.argv[1], sys.argv[2]))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
