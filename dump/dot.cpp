// The tree as a Graphviz digraph: a box per node labelled with its kind,
// attribute and place, with its id and span as its tooltip, edges labelled
// with the roles, children kept in order (ordering=out), and a dashed red
// "missing" box where the parser left a part null. countTreeNodes counts
// what such a picture holds.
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
// that the SVG made from it stays valid XML, and U+FFFD for each byte that
// is not part of valid UTF-8.
void labelText(TextOut& out, const char* s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    for (;;) {
        // Runs of plain bytes copied whole: about 5 of --tree=dot's instructions per source byte.
        const unsigned char* run = p;
        while (isPlainQuoted(*p)) ++p;
        out.put(std::string_view(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run)));
        unsigned char c = *p;
        if (c == '\0') return;
        std::size_t len = 1;
        if (c == '"' || c == '\\') {
            out.put('\\');
            out.put(static_cast<char>(c));
        } else if (c == DEL) {
            out.put(CONTROL_PICTURE_DEL);
        } else if (c < ' ') {
            out.put("\xE2\x90");
            out.put(static_cast<char>(0x80 + c));
        } else {
            // The zero byte at the end is no continuation byte, so no sequence is read past it.
            len = utf8SequenceLength(p, LONGEST_UTF8);
            if (len == 0) {
                out.put(REPLACEMENT);
                len = 1;
            } else {
                out.put(std::string_view(reinterpret_cast<const char*>(p), len));
            }
        }
        p += len;
    }
}

void labelName(TextOut& out, const char* s) {
    if (s == nullptr) {
        out.put("(missing)");
    } else {
        labelText(out, s);
    }
}

// The label of a node: its kind and attribute.
void putLabel(TextOut& out, const SyntaxNode* n) {
    out.put(nodeName(n));
    Attribute a = attributeOf(n);
    switch (a.kind) {
    case ATTR_NONE: break;
    case ATTR_TYPE:
        out.put(' ');
        out.put(a.text);
        break;
    case ATTR_NUMBER:
        out.put(' ');
        out.number(a.number);
        break;
    case ATTR_OP:
    case ATTR_VARIABLE:
    case ATTR_NAME:
    case ATTR_TEXT:
        out.put(' ');
        labelName(out, a.text);
        break;
    }
}

// The most the rest of a box's lines take after its label: the place, the
// tooltip and the edge from its parent, each number at its longest.
constexpr std::size_t BOX_END_ROOM = 256;

// The last line number written and its digits. A box's three places are
// mostly on one line, the line of the box before: about 20 of --tree=dot's
// instructions per source byte, against formatting each.
struct LastLine {
    int line = -1;
    char digits[MAX_DECIMAL] = {};
    std::size_t size = 0;
};

// Writes line at p, which has MAX_DECIMAL bytes of room, and returns the end.
char* putLine(char* p, LastLine& last, int line) {
    if (line != last.line) {
        last.line = line;
        last.size = static_cast<std::size_t>(writeDecimal(last.digits, line) - last.digits);
    }
    std::memcpy(p, last.digits, MAX_DECIMAL);  // all of them, a fixed move; only size are kept
    return p + last.size;
}

// The rest of the box's lines after its label: the place under it ("\n", a
// line break in DOT, and line:column), the tooltip with its id and span
// (", tooltip=\"node 3: 4:1-4:26\""), and below the root the edge from its
// parent. Missing parts have neither place nor tooltip.
void putBoxEnd(TextOut& out, const Recording& rec, LastLine& last, std::string_view id, const TreeBox& b,
               BoxPlace place) {
    static const char MISSING_STYLE[] = ", style=dashed, color=red, fontcolor=red";
    const char* role = treeRoleName(b.role);
    std::size_t roleLength = std::strlen(role);
    char* p = out.room(BOX_END_ROOM + roleLength);
    if (b.node == nullptr) {
        p = copyTo(p, "missing\"");
        p = copyTo(p, MISSING_STYLE);
    } else {
        const NodeRecord* r = b.record;
        if (r != nullptr) {
            SourcePosition at = positionAt(rec, boxPlace(b, place));
            p = copyTo(p, "\\n");
            p = putLine(p, last, at.line);
            *p++ = ':';
            p = writeDecimal(p, at.column);
        }
        *p++ = '"';
        if (r != nullptr) {
            SourcePosition start = positionAt(rec, r->span.start);
            SourcePosition end = positionAt(rec, r->span.end);
            p = copyTo(p, ", tooltip=\"node ");
            p = writeDecimal(p, nodeId(rec, *r));
            p = copyTo(p, ": ");
            p = putLine(p, last, start.line);
            *p++ = ':';
            p = writeDecimal(p, start.column);
            *p++ = '-';
            p = putLine(p, last, end.line);
            *p++ = ':';
            p = writeDecimal(p, end.column);
            *p++ = '"';
        }
    }
    p = copyTo(p, "];\n");
    if (b.parent >= 0) {
        p = copyTo(p, "  n");
        p = writeDecimal(p, b.parent);
        p = copyTo(p, " -> n");
        p = copyTo(p, id.data(), id.size());
        p = copyTo(p, " [label=\"");
        p = copyTo(p, role, roleLength);
        *p++ = '"';
        if (b.node == nullptr) p = copyTo(p, MISSING_STYLE);
        p = copyTo(p, "];\n");
    }
    out.wrote(p);
}

// A box's lines: "  n12 [label=\"...\"...];" and, below the root, the edge
// from its parent, written in place in two pieces around the label rather
// than built in a text and copied (with the boxes streamed, the shared
// decimal writer and the other paths here: from 655 to 228 instructions per
// source byte).
void putBox(TextOut& out, const Recording& rec, LastLine& last, long long id, const TreeBox& b,
            const std::vector<std::string>* labels, BoxPlace place) {
    char number[MAX_DECIMAL];  // written once, for the box and its edge
    std::string_view name(number, static_cast<std::size_t>(writeDecimal(number, id) - number));
    char* p = out.room(MAX_DECIMAL + sizeof "  n [label=\"");
    p = copyTo(p, "  n");
    p = copyTo(p, name.data(), name.size());
    out.wrote(copyTo(p, " [label=\""));
    if (b.node != nullptr) {
        if (labels != nullptr && static_cast<std::size_t>(id) < labels->size()) {
            labelText(out, (*labels)[static_cast<std::size_t>(id)].c_str());
        } else {
            putLabel(out, b.node);
        }
    }
    putBoxEnd(out, rec, last, name, b, place);
}

// Hands each box to take(box, its number), in the order of their numbers:
// the boxes are made as they are needed, so a picture of a large tree never
// holds them all. false, with dumpRanOutOfMemory set, when memory ran out.
template <typename Take>
bool eachBox(const SyntaxNode* program, const Recording& rec, Take take) {
    PositionIndex index = indexPositions(rec);
    TreeWalk walk{};
    startWalk(walk, program);
    WalkEvent e{};
    Array<long long> open;  // the boxes of the nodes entered and not yet left
    long long made = 0;
    bool ok = true;
    while (ok && nextEvent(walk, e)) {
        long long parent = open.empty() ? -1 : open.back();
        if (e.kind == WALK_ENTER) {
            const NodeRecord* r = recordOf(index, e.node);
            ok = open.push(made) && take(TreeBox{parent, e.depth, e.role, e.node, r}, made);
            ++made;
        } else if (e.kind == WALK_LEAVE) {
            open.pop();
        } else if (e.kind == WALK_MISSING && !e.optional) {
            ok = take(TreeBox{parent, e.depth, e.role, nullptr, nullptr}, made);
            ++made;
        }
    }
    if (ok && made == 0) ok = take(TreeBox{-1, 0, ROLE_ROOT, nullptr, nullptr}, 0);
    return ok && !dumpRanOutOfMemory();
}

}  // namespace

long long boxPlace(const TreeBox& b, BoxPlace place) {
    const NodeRecord* r = b.record;
    if (r == nullptr) return -1;
    bool atStart = place == PLACE_PROGRAM_AT_START && b.parent < 0 && r->span.end > r->span.start;
    return atStart ? r->span.start : r->at;
}

std::vector<TreeBox> listTreeBoxes(const SyntaxNode* program, const Recording& rec) {
    Array<TreeBox> boxes;
    eachBox(program, rec, [&](const TreeBox& b, long long) { return boxes.push(b); });
    return std::vector<TreeBox>(boxes.begin(), boxes.end());
}

// Flattened, so that the walk, the lookups of places and the writing of each
// box are inlined into one loop: about 32 instructions per source byte.
[[gnu::flatten]] bool writeTreeDot(FILE* f, const SyntaxNode* program, const Recording& rec,
                                   const std::vector<std::string>* labels, BoxPlace place) {
    TextOut out(f);
    out.put(
        "digraph tree {\n"
        "  graph [ordering=out];\n"
        "  node [shape=box, fontname=\"Helvetica\", fontsize=11];\n"
        "  edge [fontname=\"Helvetica\", fontsize=9];\n");
    LastLine last;
    bool ok = eachBox(program, rec, [&](const TreeBox& b, long long id) {
        putBox(out, rec, last, id, b, labels, place);
        return true;
    });
    if (!ok) return false;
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
