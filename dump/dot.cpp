// The tree as a Graphviz digraph: a box per node labelled with its kind,
// attribute and place, edges labelled with the roles, children kept in order
// (ordering=out), and a dashed red "missing" box where the parser left a part
// null. countTreeNodes counts what such a picture holds.
#include <string>
#include <vector>

#include "dump/dump.h"
#include "dump/walk.h"

namespace {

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

std::string label(const SyntaxNode* n, const PositionIndex& index) {
    std::string out = nodeName(n);
    Attribute a = attributeOf(n);
    switch (a.kind) {
    case ATTR_NONE: break;
    case ATTR_TYPE:
        out += ' ';
        out += a.text;
        break;
    case ATTR_NUMBER:
        out += ' ';
        out += std::to_string(a.number);
        break;
    case ATTR_OP:
    case ATTR_VARIABLE:
    case ATTR_NAME:
    case ATTR_TEXT:
        out += ' ';
        labelName(out, a.text);
        break;
    }
    const SourcePosition* at = positionOf(index, n);
    if (at != nullptr) out += "\\n" + std::to_string(at->line) + ":" + std::to_string(at->column);
    return out;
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
            std::fprintf(f, "  n%zu [label=\"%s\"];\n", id, label(e.node, index).c_str());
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
