// The tree as an S-expression in the manner of tree-sitter: one part per
// line, "role: (kind [line:column-line:column] attribute ...)" with the
// node's span, chains as one part per member under the same role,
// "(MISSING)" where the parser left a part null.
#include <algorithm>
#include <string>

#include "dump/dump.h"
#include "dump/walk.h"

namespace {

// Indentation stops growing here, so a chain of 100,000 "+" does not write
// gigabytes of blanks; the parentheses still carry the structure.
constexpr std::size_t MAX_INDENT_DEPTH = 64;
constexpr unsigned char DEL = 0x7F;

void newline(FILE* f, std::size_t depth) {
    std::fputc('\n', f);
    for (std::size_t i = 0; i < std::min(depth, MAX_INDENT_DEPTH); ++i) std::fputs("  ", f);
}

// A quoted string: valid UTF-8, with quotes, backslashes and control bytes escaped.
void quoted(FILE* f, const char* s) {
    if (s == nullptr) {
        std::fputs("(MISSING)", f);
        return;
    }
    std::fputc('"', f);
    for (unsigned char c : validUtf8(s)) {
        if (c == '"' || c == '\\') {
            std::fputc('\\', f);
            std::fputc(c, f);
        } else if (c < ' ' || c == DEL) {
            std::fprintf(f, "\\x%02X", c);
        } else {
            std::fputc(c, f);
        }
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
    if (n->nodeKind == NODE_DELC) {
        std::fprintf(f, " type: %s", typeName(n->kind));
    } else if (n->nodeKind == NODE_STMT && (n->kind == STMT_ASSIGN || n->kind == STMT_READ)) {
        std::fputs(" name: ", f);
        quoted(f, n->attribute.name);
    } else if (n->nodeKind == NODE_EXP) {
        if (n->kind == EXP_OP) {
            const char* op = tokenFixedText(n->attribute.op);
            std::fputc(' ', f);
            quoted(f, op != nullptr ? op : "unknown");
        } else if (n->kind == EXP_INT) {
            std::fprintf(f, " %d", n->attribute.value);
        } else if (n->kind == EXP_ID || n->kind == EXP_BOOL || n->kind == EXP_STRING || n->kind == EXP_FLOAT) {
            std::fputc(' ', f);
            quoted(f, n->attribute.name);
        }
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
