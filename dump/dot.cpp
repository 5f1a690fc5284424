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
void labelText(Text& out, const char* s) {
    Text valid;
    validUtf8(valid, s);  // cut short when memory ran out, which the writer reports
    for (std::size_t i = 0; i < valid.size(); ++i) {
        auto c = static_cast<unsigned char>(valid.data()[i]);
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

void labelName(Text& out, const char* s) {
    if (s == nullptr) {
        out += "(missing)";
    } else {
        labelText(out, s);
    }
}

// The place a box shows under its label, as DOT writes a line break.
void appendPlace(Text& out, const SourcePosition* at) {
    if (at == nullptr) return;
    char place[32];
    std::snprintf(place, sizeof place, "\\n%d:%d", at->line, at->column);
    out += place;
}

Text label(const SyntaxNode* n, const SourcePosition* at) {
    Text out;
    out += nodeName(n);
    Attribute a = attributeOf(n);
    switch (a.kind) {
    case ATTR_NONE: break;
    case ATTR_TYPE:
        out += ' ';
        out += a.text;
        break;
    case ATTR_NUMBER:
        char number[16];
        std::snprintf(number, sizeof number, " %d", a.number);
        out += number;
        break;
    case ATTR_OP:
    case ATTR_VARIABLE:
    case ATTR_NAME:
    case ATTR_TEXT:
        out += ' ';
        labelName(out, a.text);
        break;
    }
    appendPlace(out, at);
    return out;
}

// The boxes into boxes; false, with dumpRanOutOfMemory set, when memory ran
// out (index lives as long as the boxes point into the records).
bool boxesOf(const SyntaxNode* program, const PositionIndex& index, Array<TreeBox>& boxes) {
    TreeWalk walk{};
    startWalk(walk, program);
    WalkEvent e{};
    Array<long long> open;  // the boxes of the nodes entered and not yet left
    bool ok = true;
    while (ok && nextEvent(walk, e)) {
        long long parent = open.empty() ? -1 : open.back();
        if (e.kind == WALK_ENTER) {
            ok = open.push(static_cast<long long>(boxes.size())) &&
                 boxes.push({parent, e.depth, e.role, e.node, positionOf(index, e.node)});
        } else if (e.kind == WALK_LEAVE) {
            open.pop();
        } else if (e.kind == WALK_MISSING && !e.optional) {
            ok = boxes.push({parent, e.depth, e.role, nullptr, nullptr});
        }
    }
    if (ok && boxes.empty()) ok = boxes.push({-1, 0, ROLE_ROOT, nullptr, nullptr});
    return ok && !dumpRanOutOfMemory();
}

}  // namespace

std::vector<TreeBox> listTreeBoxes(const SyntaxNode* program, const Recording& rec) {
    PositionIndex index = indexPositions(rec);
    Array<TreeBox> boxes;
    boxesOf(program, index, boxes);
    return std::vector<TreeBox>(boxes.begin(), boxes.end());
}

bool writeTreeDot(FILE* f, const SyntaxNode* program, const Recording& rec, const std::vector<std::string>* labels) {
    std::fputs(
        "digraph tree {\n"
        "  graph [ordering=out];\n"
        "  node [shape=box, fontname=\"Helvetica\", fontsize=11];\n"
        "  edge [fontname=\"Helvetica\", fontsize=9];\n",
        f);
    PositionIndex index = indexPositions(rec);
    Array<TreeBox> boxes;
    if (!boxesOf(program, index, boxes)) return false;
    for (std::size_t id = 0; id < boxes.size(); ++id) {
        const TreeBox& b = boxes[id];
        const char* missing = b.node == nullptr ? ", style=dashed, color=red, fontcolor=red" : "";
        if (b.node == nullptr) {
            std::fprintf(f, "  n%zu [label=\"missing\"%s];\n", id, missing);
        } else if (labels != nullptr && id < labels->size()) {
            Text text;
            labelText(text, (*labels)[id].c_str());
            appendPlace(text, b.at);
            std::fprintf(f, "  n%zu [label=\"%s\"];\n", id, text.c_str());
        } else {
            std::fprintf(f, "  n%zu [label=\"%s\"];\n", id, label(b.node, b.at).c_str());
        }
        if (b.parent >= 0) {
            std::fprintf(f, "  n%lld -> n%zu [label=\"%s\"%s];\n", b.parent, id, treeRoleName(b.role), missing);
        }
    }
    std::fputs("}\n", f);
    return std::fflush(f) == 0 && std::ferror(f) == 0 && !dumpRanOutOfMemory();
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
