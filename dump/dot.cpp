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

std::string label(const SyntaxNode* n, const SourcePosition* at) {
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
    if (at != nullptr) out += "\\n" + std::to_string(at->line) + ":" + std::to_string(at->column);
    return out;
}

std::string place(const SourcePosition& p) { return std::to_string(p.line) + ":" + std::to_string(p.column); }

// ", tooltip=\"node 3: 4:1-4:26\"": the box's id and span, when the node has a record.
std::string tooltip(const SyntaxNode* n, const PositionIndex& index) {
    const NodeRecord* r = recordOf(index, n);
    if (r == nullptr) return "";
    return ", tooltip=\"node " + std::to_string(r->id) + ": " + place(r->span.start) + "-" + place(r->span.end) + "\"";
}

}  // namespace

std::vector<TreeBox> listTreeBoxes(const SyntaxNode* program, const Recording& rec) {
    std::vector<TreeBox> boxes;
    PositionIndex index = indexPositions(rec);
    TreeWalk walk{};
    startWalk(walk, program);
    WalkEvent e{};
    std::vector<long long> open;  // the boxes of the nodes entered and not yet left
    while (nextEvent(walk, e)) {
        long long parent = open.empty() ? -1 : open.back();
        if (e.kind == WALK_ENTER) {
            open.push_back(static_cast<long long>(boxes.size()));
            boxes.push_back({parent, e.depth, e.role, e.node, positionOf(index, e.node)});
        } else if (e.kind == WALK_LEAVE) {
            open.pop_back();
        } else if (e.kind == WALK_MISSING && !e.optional) {
            boxes.push_back({parent, e.depth, e.role, nullptr, nullptr});
        }
    }
    if (boxes.empty()) boxes.push_back({-1, 0, ROLE_ROOT, nullptr, nullptr});
    return boxes;
}

bool writeTreeDot(FILE* f, const SyntaxNode* program, const Recording& rec, const std::vector<std::string>* labels) {
    std::fputs(
        "digraph tree {\n"
        "  graph [ordering=out];\n"
        "  node [shape=box, fontname=\"Helvetica\", fontsize=11];\n"
        "  edge [fontname=\"Helvetica\", fontsize=9];\n",
        f);
    std::vector<TreeBox> boxes = listTreeBoxes(program, rec);
    PositionIndex index = indexPositions(rec);
    for (std::size_t id = 0; id < boxes.size(); ++id) {
        const TreeBox& b = boxes[id];
        const char* missing = b.node == nullptr ? ", style=dashed, color=red, fontcolor=red" : "";
        if (b.node == nullptr) {
            std::fprintf(f, "  n%zu [label=\"missing\"%s];\n", id, missing);
        } else if (labels != nullptr && id < labels->size()) {
            std::string text;
            labelText(text, (*labels)[id].c_str());
            if (b.at != nullptr) text += "\\n" + std::to_string(b.at->line) + ":" + std::to_string(b.at->column);
            std::fprintf(f, "  n%zu [label=\"%s\"%s];\n", id, text.c_str(), tooltip(b.node, index).c_str());
        } else {
            std::fprintf(f, "  n%zu [label=\"%s\"%s];\n", id, label(b.node, b.at).c_str(),
                         tooltip(b.node, index).c_str());
        }
        if (b.parent >= 0) {
            std::fprintf(f, "  n%lld -> n%zu [label=\"%s\"%s];\n", b.parent, id, treeRoleName(b.role), missing);
        }
    }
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
