// The tree as an S-expression in the manner of tree-sitter: one part per
// line, "role: (kind [line:column-line:column] attribute ...)" with the
// node's span, chains as one part per member under the same role,
// "(MISSING)" where the parser left a part null.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "dump/dump.h"
#include "dump/unicode.h"
#include "dump/walk.h"

namespace {

// Indentation stops growing here, so a chain of 100,000 "+" does not write
// gigabytes of blanks; the parentheses still carry the structure.
constexpr std::size_t MAX_INDENT_DEPTH = 64;

void newline(TextOut& f, std::size_t depth) {
    std::size_t blanks = 2 * std::min(depth, MAX_INDENT_DEPTH);
    char* p = f.room(1 + blanks);
    *p = '\n';
    std::memset(p + 1, ' ', blanks);
    f.wrote(p + 1 + blanks);
}

// One character of a quoted string that is not plain: cp, the len bytes at
// p, a valid UTF-8 sequence.
void quotedChar(TextOut& f, const unsigned char* p, std::size_t len, char32_t cp) {
    if (cp == '"' || cp == '\\') {
        f.put('\\');
        f.put(static_cast<char>(cp));
    } else if (charClass(cp) == CHAR_ESCAPED) {
        char* at = f.room(MAX_ESCAPE);
        f.wrote(writeEscape(at, cp, HEX_UPPER));
    } else {
        f.put(std::string_view(reinterpret_cast<const char*>(p), len));
    }
}

// A quoted string: valid UTF-8, with quotes and backslashes escaped, and the
// code points the text views escape (control bytes among them) as \xHH,
// \uHHHH or \UHHHHHHHH. A byte that is not part of valid UTF-8 stands for U+FFFD.
void quoted(TextOut& f, const char* s) {
    if (s == nullptr) {
        f.put("(MISSING)");
        return;
    }
    f.put('"');
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    for (;;) {
        // Runs of plain bytes copied whole: about 69 of --tree=sexp's instructions per source byte.
        const unsigned char* run = p;
        while (isPlainQuoted(*p)) ++p;
        f.put(std::string_view(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run)));
        if (*p == '\0') break;
        // The zero byte at the end is no continuation byte, so no sequence is read past it.
        char32_t cp = 0;
        std::size_t len = decodeUtf8(p, LONGEST_UTF8, &cp);
        if (len == 0) {
            quotedChar(f, reinterpret_cast<const unsigned char*>(REPLACEMENT), sizeof REPLACEMENT - 1, U'\uFFFD');
            len = 1;
        } else {
            quotedChar(f, p, len, cp);
        }
        p += len;
    }
    f.put('"');
}

// " [line:column-line:column]"
void putSpan(TextOut& f, SourcePosition start, SourcePosition end) {
    char* p = f.room(4 * MAX_DECIMAL + sizeof " [:-:]");
    p = writeDecimal(copyTo(p, " ["), start.line);
    *p++ = ':';
    p = writeDecimal(p, start.column);
    *p++ = '-';
    p = writeDecimal(p, end.line);
    *p++ = ':';
    p = writeDecimal(p, end.column);
    *p++ = ']';
    f.wrote(p);
}

void head(TextOut& f, const SyntaxNode* n, const PositionIndex& index) {
    f.put('(');
    f.put(nodeName(n));
    const NodeRecord* r = recordOf(index, n);
    if (r != nullptr) {
        const Recording& rec = *index.recording;
        putSpan(f, positionAt(rec, r->span.start), positionAt(rec, r->span.end));
    }
    Attribute a = attributeOf(n);
    switch (a.kind) {
    case ATTR_NONE: break;
    case ATTR_TYPE:
        f.put(" type: ");
        f.put(a.text);
        break;
    case ATTR_VARIABLE:
        f.put(" name: ");
        quoted(f, a.text);
        break;
    case ATTR_NUMBER:
        f.put(' ');
        f.number(a.number);
        break;
    case ATTR_OP:
    case ATTR_NAME:
    case ATTR_TEXT:
        f.put(' ');
        quoted(f, a.text);
        break;
    }
}

}  // namespace

// Flattened, as the DOT writer is: about 27 instructions per source byte.
[[gnu::flatten]] bool writeTreeSexp(FILE* file, const SyntaxNode* program, const Recording& rec) {
    TextOut f(file);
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
                f.put(roleName(e.role));
                f.put(": ");
            }
            head(f, e.node, index);
            any = true;
            break;
        case WALK_LEAVE: f.put(')'); break;
        case WALK_MISSING:
            if (e.optional) break;
            newline(f, e.depth);
            f.put(roleName(e.role));
            f.put(": (MISSING)");
            break;
        case WALK_BEGIN_CHAIN:
        case WALK_END_CHAIN: break;
        }
    }
    if (!any) f.put("(MISSING)");  // no tree: memory ran out for the program node
    f.put('\n');
    return f.finish();
}
