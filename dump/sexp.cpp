// The tree as an S-expression in the manner of tree-sitter: one part per
// line, "role: (kind [line:column-line:column] attribute ...)" with the
// node's span, chains as one part per member under the same role,
// "(MISSING)" where the parser left a part null.
#include <algorithm>
#include <string>

#include "dump/dump.h"
#include "dump/unicode.h"
#include "dump/walk.h"

namespace {

// Indentation stops growing here, so a chain of 100,000 "+" does not write
// gigabytes of blanks; the parentheses still carry the structure.
constexpr std::size_t MAX_INDENT_DEPTH = 64;
constexpr char32_t LAST_LATIN1 = 0xFF;
constexpr char32_t LAST_BMP = 0xFFFF;

void newline(FILE* f, std::size_t depth) {
    std::fputc('\n', f);
    for (std::size_t i = 0; i < std::min(depth, MAX_INDENT_DEPTH); ++i) std::fputs("  ", f);
}

// A quoted string: valid UTF-8, with quotes and backslashes escaped, and the
// code points the text views escape (control bytes among them) as \xHH,
// \uHHHH or \UHHHHHHHH.
void quoted(FILE* f, const char* s) {
    if (s == nullptr) {
        std::fputs("(MISSING)", f);
        return;
    }
    std::fputc('"', f);
    std::string valid = validUtf8(s);
    const auto* p = reinterpret_cast<const unsigned char*>(valid.data());
    for (std::size_t i = 0; i < valid.size();) {
        std::size_t len = std::max<std::size_t>(utf8SequenceLength(p + i, valid.size() - i), 1);
        char32_t cp = decodeUtf8(p + i, len);
        if (cp == '"' || cp == '\\') {
            std::fputc('\\', f);
            std::fputc(static_cast<int>(cp), f);
        } else if (charClass(cp) == CHAR_ESCAPED) {
            auto value = static_cast<unsigned long>(cp);
            const char* form = cp <= LAST_LATIN1 ? "\\x%02lX" : cp <= LAST_BMP ? "\\u%04lX" : "\\U%08lX";
            std::fprintf(f, form, value);
        } else {
            std::fwrite(p + i, 1, len, f);
        }
        i += len;
    }
    std::fputc('"', f);
}

void head(FILE* f, const SyntaxNode* n, const PositionIndex& index) {
    std::fputc('(', f);
    std::fputs(nodeName(n), f);
    const NodeRecord* r = recordOf(index, n);
    if (r != nullptr) {
        std::fprintf(f, " [%d:%d-%d:%d]", r->span.start.line, r->span.start.column, r->span.end.line,
                     r->span.end.column);
    }
    Attribute a = attributeOf(n);
    switch (a.kind) {
    case ATTR_NONE: break;
    case ATTR_TYPE: std::fprintf(f, " type: %s", a.text); break;
    case ATTR_VARIABLE:
        std::fputs(" name: ", f);
        quoted(f, a.text);
        break;
    case ATTR_NUMBER: std::fprintf(f, " %d", a.number); break;
    case ATTR_OP:
    case ATTR_NAME:
    case ATTR_TEXT:
        std::fputc(' ', f);
        quoted(f, a.text);
        break;
    }
}

}  // namespace

bool writeTreeSexp(FILE* f, const SyntaxNode* program, const Recording& rec) {
    PositionIndex index = indexPositions(rec);
    TreeWalk walk{};
    startWalk(walk, program);
    WalkEvent e{};
    bool any = false;
    while (nextEvent(walk, e)) {
        switch (e.kind) {
        case WALK_ENTER:
            if (e.role != ROLE_ROOT) {
                newline(f, e.depth);
                std::fprintf(f, "%s: ", roleName(e.role));
            }
            head(f, e.node, index);
            any = true;
            break;
        case WALK_LEAVE: std::fputc(')', f); break;
        case WALK_MISSING:
            if (e.optional) break;
            newline(f, e.depth);
            std::fprintf(f, "%s: (MISSING)", roleName(e.role));
            break;
        case WALK_BEGIN_CHAIN:
        case WALK_END_CHAIN: break;
        }
    }
    if (!any) std::fputs("(MISSING)", f);  // no tree: memory ran out for the program node
    std::fputc('\n', f);
    return std::fflush(f) == 0 && std::ferror(f) == 0;
}
