// The tree as a Graphviz digraph: a box per node labelled with its kind,
// attribute and place, with its id and span as its tooltip, edges labelled
// with the roles, children kept in order (ordering=out), and a dashed red
// "missing" box where the parser left a part null. countTreeNodes counts
// what such a picture holds.
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "dump/dump.h"
#include "dump/walk.h"

namespace {

const char CONTROL_PICTURE_DEL[] = "\xE2\x90\xA1";  // U+2421

// A text inside a quoted DOT label: valid UTF-8, quotes and backslashes
// escaped, control bytes shown as their Unicode pictures (U+2400 + byte) so
// that the SVG made from it stays valid XML.
void labelText(Text& out, const char* s) {
    Text repaired;  // cut short when memory ran out, which the writer reports
    std::string_view valid = validUtf8View(s, repaired);
    for (unsigned char c : valid) {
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

// Appends the label of a node to out.
void appendLabel(Text& out, const SyntaxNode* n) {
    out += nodeName(n);
    Attribute a = attributeOf(n);
    switch (a.kind) {
    case ATTR_NONE: break;
    case ATTR_TYPE:
        out += ' ';
        out += a.text;
        break;
    case ATTR_NUMBER:
        out += ' ';
        appendNumber(out, a.number);
        break;
    case ATTR_OP:
    case ATTR_VARIABLE:
    case ATTR_NAME:
    case ATTR_TEXT:
        out += ' ';
        labelName(out, a.text);
        break;
    }
}

// The place under a label: "\n" (a line break in DOT) and line:column.
void appendPlace(Text& out, const Recording& rec, const NodeRecord* r) {
    if (r == nullptr) return;
    SourcePosition at = positionAt(rec, r->at);
    out += "\\n";
    appendNumber(out, at.line);
    out += ':';
    appendNumber(out, at.column);
}

// ", tooltip=\"node 3: 4:1-4:26\"": the box's id and span, when the node has a record.
void appendTooltip(Text& out, const SyntaxNode* n, const PositionIndex& index) {
    const NodeRecord* r = recordOf(index, n);
    if (r == nullptr) return;
    SourcePosition start = positionAt(*index.recording, r->span.start);
    SourcePosition end = positionAt(*index.recording, r->span.end);
    out += ", tooltip=\"node ";
    appendNumber(out, nodeId(*index.recording, *r));
    out += ": ";
    appendNumber(out, start.line);
    out += ':';
    appendNumber(out, start.column);
    out += '-';
    appendNumber(out, end.line);
    out += ':';
    appendNumber(out, end.column);
    out += '"';
}

}  // namespace

namespace {

// The boxes into boxes; false, with dumpRanOutOfMemory set, when memory ran out.
bool boxesOf(const SyntaxNode* program, const Recording& rec, Array<TreeBox>& boxes) {
    PositionIndex index = indexPositions(rec);
    TreeWalk walk{};
    startWalk(walk, program);
    WalkEvent e{};
    Array<long long> open;  // the boxes of the nodes entered and not yet left
    bool ok = true;
    while (ok && nextEvent(walk, e)) {
        long long parent = open.empty() ? -1 : open.back();
        if (e.kind == WALK_ENTER) {
            const NodeRecord* r = recordOf(index, e.node);
            ok = open.push(static_cast<long long>(boxes.size())) && boxes.push({parent, e.depth, e.role, e.node, r});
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
    Array<TreeBox> boxes;
    boxesOf(program, rec, boxes);
    return std::vector<TreeBox>(boxes.begin(), boxes.end());
}

bool writeTreeDot(FILE* f, const SyntaxNode* program, const Recording& rec, const std::vector<std::string>* labels) {
    TextOut out(f);
    out.put(
        "digraph tree {\n"
        "  graph [ordering=out];\n"
        "  node [shape=box, fontname=\"Helvetica\", fontsize=11];\n"
        "  edge [fontname=\"Helvetica\", fontsize=9];\n");
    Array<TreeBox> boxes;
    if (!boxesOf(program, rec, boxes)) return false;
    PositionIndex index = indexPositions(rec);
    Text line;  // one box's lines, its room kept from one box to the next
    for (std::size_t id = 0; id < boxes.size(); ++id) {
        const TreeBox& b = boxes[id];
        const char* missing = b.node == nullptr ? ", style=dashed, color=red, fontcolor=red" : "";
        line.assign("  n");
        appendNumber(line, static_cast<long long>(id));
        line += " [label=\"";
        if (b.node == nullptr) {
            line += "missing\"";
            line += missing;
        } else {
            if (labels != nullptr && id < labels->size()) {
                labelText(line, (*labels)[id].c_str());
            } else {
                appendLabel(line, b.node);
            }
            appendPlace(line, rec, b.record);
            line += '"';
            appendTooltip(line, b.node, index);
        }
        line += "];\n";
        if (b.parent >= 0) {
            line += "  n";
            appendNumber(line, b.parent);
            line += " -> n";
            appendNumber(line, static_cast<long long>(id));
            line += " [label=\"";
            line += treeRoleName(b.role);
            line += '"';
            line += missing;
            line += "];\n";
        }
        out.put(line);
    }
    out.put("}\n");
    return out.finish();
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
