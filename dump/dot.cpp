// The tree as a Graphviz digraph: a box per node labelled with its kind,
// attribute and place, with its id and span as its tooltip, edges labelled
// with the roles, children kept in order (ordering=out), and a dashed red
// "missing" box where the parser left a part null. countTreeNodes counts
// what such a picture holds.
#include <string>
#include <vector>

#include "dump/dump.h"
#include "dump/walk.h"

namespace {

constexpr unsigned char DEL = 0x7F;
const char CONTROL_PICTURE_DEL[] = "\xE2\x90\xA1";  // U+2421

// A text inside a quoted DOT label: valid UTF-8, quotes and backslashes
// escaped, control bytes shown as their Unicode pictures (U+2400 + byte) so
// that the SVG made from it stays valid XML.
void labelText(std::string& out, const char* s) {
    for (unsigned char c : validUtf8(s)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == DEL) {
            out += CONTROL_PICTURE_DEL;
        } else if (c < ' ') {
            out += "\xE2\x90";
            out += static_cast<char>(0x80 + c);
        } else {
            out += static_cast<char>(c);
        }
    }
}

void labelName(std::string& out, const char* s) {
    if (s == nullptr) {
        out += "(missing)";
    } else {
        labelText(out, s);
    }
}

std::string place(const SourcePosition& p) { return std::to_string(p.line) + ":" + std::to_string(p.column); }

std::string label(const SyntaxNode* n, const PositionIndex& index) {
    std::string out = nodeName(n);
    if (n->nodeKind == NODE_DELC) {
        out += ' ';
        out += typeName(n->kind);
    } else if (n->nodeKind == NODE_STMT && (n->kind == STMT_ASSIGN || n->kind == STMT_READ)) {
        out += ' ';
        labelName(out, n->attribute.name);
    } else if (n->nodeKind == NODE_EXP) {
        if (n->kind == EXP_OP) {
            const char* op = tokenFixedText(n->attribute.op);
            out += ' ';
            labelText(out, op != nullptr ? op : "unknown");
        } else if (n->kind == EXP_INT) {
            out += ' ';
            out += std::to_string(n->attribute.value);
        } else if (n->kind == EXP_ID || n->kind == EXP_BOOL || n->kind == EXP_STRING || n->kind == EXP_FLOAT) {
            out += ' ';
            labelName(out, n->attribute.name);
        }
    }
    const NodeRecord* r = recordOf(index, n);
    if (r != nullptr) out += "\\n" + place(r->at);
    return out;
}

// "node 3: 4:1-4:26", the box's tooltip: its id and its span.
std::string tooltip(const SyntaxNode* n, const PositionIndex& index) {
    const NodeRecord* r = recordOf(index, n);
    if (r == nullptr) return nodeName(n);
    return "node " + std::to_string(r->id) + ": " + place(r->span.start) + "-" + place(r->span.end);
}

}  // namespace

bool writeTreeDot(FILE* f, const SyntaxNode* program, const Recording& rec) {
    std::fputs(
        "digraph tree {\n"
        "  graph [ordering=out];\n"
        "  node [shape=box, fontname=\"Helvetica\", fontsize=11];\n"
        "  edge [fontname=\"Helvetica\", fontsize=9];\n",
        f);
    PositionIndex index = indexPositions(rec);
    TreeWalk walk{};
    startWalk(walk, program);
    WalkEvent e{};
    std::vector<std::size_t> open;  // the ids of the nodes entered and not yet left
    std::size_t next = 0;
    while (nextEvent(walk, e)) {
        switch (e.kind) {
        case WALK_ENTER: {
            std::size_t id = next++;
            std::fprintf(f, "  n%zu [label=\"%s\", tooltip=\"%s\"];\n", id, label(e.node, index).c_str(),
                         tooltip(e.node, index).c_str());
            if (!open.empty()) std::fprintf(f, "  n%zu -> n%zu [label=\"%s\"];\n", open.back(), id, roleName(e.role));
            open.push_back(id);
            break;
        }
        case WALK_LEAVE: open.pop_back(); break;
        case WALK_MISSING: {
            if (e.optional) break;
            std::size_t id = next++;
            std::fprintf(f, "  n%zu [label=\"missing\", style=dashed, color=red, fontcolor=red];\n", id);
            std::fprintf(f, "  n%zu -> n%zu [label=\"%s\", style=dashed, color=red, fontcolor=red];\n", open.back(), id,
                         roleName(e.role));
            break;
        }
        case WALK_BEGIN_CHAIN:
        case WALK_END_CHAIN: break;
        }
    }
    if (next == 0) std::fputs("  n0 [label=\"missing\", style=dashed, color=red, fontcolor=red];\n", f);
    std::fputs("}\n", f);
    return std::fflush(f) == 0 && std::ferror(f) == 0;
}

std::size_t countTreeNodes(const SyntaxNode* program) {
    TreeWalk walk{};
    startWalk(walk, program);
    WalkEvent e{};
    std::size_t count = 0;
    while (nextEvent(walk, e)) {
        if (e.kind == WALK_ENTER || (e.kind == WALK_MISSING && !e.optional)) ++count;
    }
    return count;
}
