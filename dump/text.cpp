// The tokens and the errors as lines of text: tokens in the manner of
// `python -m tokenize`, errors in the manner of compilers, with the source
// line and a caret. Texts from the source are shown so that no byte of it
// can act on a terminal or hide: code points that Python's repr escapes are
// escaped the same way, and each byte that is not UTF-8 is escaped or marked.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "dump/dump.h"
#include "dump/memory.h"
#include "dump/unicode.h"
#include "dump/walk.h"
#include "parser/errors.h"
#include "parser/rules.h"

namespace {

// A zero byte or a byte that is not UTF-8, in a text shown outside quotes.
const char* const MARK = REPLACEMENT;
// Bytes of a long line quoted on each side of an error, and the mark of a cut.
constexpr std::size_t QUOTE_REACH = 500;
const char CUT[] = "...";

constexpr unsigned char CONTINUATION_MASK = 0xC0;
constexpr unsigned char CONTINUATION_BITS = 0x80;

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & CONTINUATION_MASK) == CONTINUATION_BITS; }

// Python's escape for cp, made in `escape`.
std::string_view escaped(char (&escape)[MAX_ESCAPE], char32_t cp) {
    return {escape, static_cast<std::size_t>(writeEscape(escape, cp, HEX_LOWER) - escape)};
}

// How the text views show one character: its own bytes or an escape, and
// the columns that takes.
struct Shown {
    std::string_view text;
    std::size_t columns;
};

// cp, the character of the valid UTF-8 sequence of len bytes at p, as the
// text views show it; an escape is made in `escape`.
Shown showChar(const unsigned char* p, std::size_t len, char32_t cp, char (&escape)[MAX_ESCAPE]) {
    if (cp == '\r' || cp == '\n') return {cp == '\r' ? "\\r" : "\\n", 2};
    std::string_view bytes(reinterpret_cast<const char*>(p), len);
    switch (charClass(cp)) {
    case CHAR_ESCAPED: {
        std::string_view shown = escaped(escape, cp);
        return {shown, shown.size()};
    }
    case CHAR_WIDE: return {bytes, 2};
    case CHAR_COMBINING: return {bytes, 0};
    default: return {bytes, 1};
    }
}

// What repr is written to: a text, or the output itself.
void putText(Text& out, std::string_view s) { out += s; }
void putText(TextOut& out, std::string_view s) { out.put(s); }

// Bytes that repr shows as they are whatever its quote: printable ASCII
// other than the quotes and the backslash.
bool isPlainRepr(unsigned char c) { return c >= ' ' && c < DEL && c != '\'' && c != '"' && c != '\\'; }

// text as Python's repr shows a str: in single quotes unless it holds one and
// no double quote, with backslash escapes for the quote, backslashes and the
// code points repr escapes; bytes that are not valid UTF-8 become \xNN as well.
template <typename Out>
void appendRepr(Out& out, const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    // Runs of plain bytes copied whole, and most texts are one such run:
    // about 148 of --tokens=text's instructions per source byte.
    while (isPlainRepr(*p)) ++p;
    auto plain = static_cast<std::size_t>(p - reinterpret_cast<const unsigned char*>(text));
    // What came before p holds no quote.
    const char* rest = text + plain;
    char q = std::strchr(rest, '\'') != nullptr && std::strchr(rest, '"') == nullptr ? '"' : '\'';
    putText(out, std::string_view(&q, 1));
    putText(out, std::string_view(text, plain));
    char escape[MAX_ESCAPE];
    while (*p != '\0') {
        unsigned char c = *p;
        // The zero byte at the end is no continuation byte, so no sequence is read past it.
        char32_t cp = 0;
        std::size_t len = decodeUtf8(p, LONGEST_UTF8, &cp);
        if (c == static_cast<unsigned char>(q) || c == '\\') {
            char pair[] = {'\\', static_cast<char>(c)};
            putText(out, std::string_view(pair, 2));
        } else if (c == '\t') {
            putText(out, "\\t");
        } else if (len == 0) {
            putText(out, escaped(escape, c));
        } else {
            putText(out, showChar(p, len, cp, escape).text);
        }
        p += std::max<std::size_t>(len, 1);
        const unsigned char* run = p;
        while (isPlainRepr(*p) || (*p == '\'' && q == '"') || (*p == '"' && q == '\'')) ++p;
        putText(out, std::string_view(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run)));
    }
    putText(out, std::string_view(&q, 1));
}

Text repr(const char* text) {
    Text out;
    appendRepr(out, text);
    return out;
}

// Where a byte's character starts in a shown text and in its pad: for
// ShownLine, which copies pieces of a line shown once.
struct ShownPlace {
    std::uint32_t shown;
    std::uint32_t pad;
};
constexpr ShownPlace INSIDE_CHARACTER{UINT32_MAX, UINT32_MAX};  // a byte after a character's first

// The places of a character of `bytes` bytes that starts at the ends of
// out and pad, when places are kept; false when memory ran out.
bool placeCharacter(Array<ShownPlace>* places, const Text& out, const Text& pad, std::size_t bytes) {
    if (places == nullptr) return true;
    bool ok = places->push({static_cast<std::uint32_t>(out.size()), static_cast<std::uint32_t>(pad.size())});
    for (std::size_t k = 1; k < bytes && ok; ++k) ok = places->push(INSIDE_CHARACTER);
    return ok;
}

// The places of a run of printable ASCII, bytes i to run of the text, to
// be shown at the ends of out and pad, the pad going up to byte upTo, when
// places are kept.
bool placeRun(Array<ShownPlace>* places, const Text& out, const Text& pad, std::size_t i, std::size_t run,
              std::size_t upTo) {
    for (std::size_t k = i; places != nullptr && k < run; ++k) {
        std::size_t padded = upTo >= i ? std::min(k, upTo) - i : 0;
        if (!places->push(
                {static_cast<std::uint32_t>(out.size() + (k - i)), static_cast<std::uint32_t>(pad.size() + padded)})) {
            return false;
        }
    }
    return true;
}

// Appends n bytes of text to out as a text view shows it outside quotes: a
// zero byte and each byte that is not UTF-8 as one MARK, a tab as itself,
// every other character by showChar. For the characters that end by byte
// upTo, pad gets what lines a caret up under what follows them: a tab under
// a tab, a blank per column. With places, it gets each byte's place in out
// and pad (and the end's); false when memory for them ran out.
bool show(const char* text, std::size_t n, Text& out, std::size_t upTo, Text& pad,
          Array<ShownPlace>* places = nullptr) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; i < n;) {
        // Fast path: a run of printable ASCII, a column a byte, copied whole;
        // a lookup per character took 73% of the errors_text fuzz target's time.
        std::size_t run = i;
        while (run < n && p[run] >= ' ' && p[run] < DEL) ++run;
        if (run != i) {
            if (!placeRun(places, out, pad, i, run, upTo)) return false;
            out.append(text + i, run - i);
            if (i < upTo) pad.append(std::min(run, upTo) - i, ' ');
            i = run;
            continue;
        }
        char32_t cp = 0;
        std::size_t len = p[i] == '\0' ? 0 : decodeUtf8(p + i, n - i, &cp);
        if (!placeCharacter(places, out, pad, std::max<std::size_t>(len, 1))) return false;
        std::size_t columns = 1;
        if (len == 0) {
            out += MARK;
            len = 1;
        } else if (p[i] == '\t') {
            out += '\t';
        } else {
            char escape[MAX_ESCAPE];
            Shown shown = showChar(p + i, len, cp, escape);
            out += shown.text;
            columns = shown.columns;
        }
        if (i + len <= upTo) pad.append(columns, p[i] == '\t' ? '\t' : ' ');
        i += len;
    }
    return placeCharacter(places, out, pad, 1);
}

Text printable(const char* text) {
    Text out;
    Text pad;
    show(text, std::strlen(text), out, 0, pad);
    return out;
}

// A token as an error report names it; `found` adds its text where it varies.
Text describe(int kind, const char* text, bool found) {
    const char* fixed = tokenFixedText(kind);
    if (fixed != nullptr) return Text("'") + fixed + "'";
    Text what;
    switch (kind) {
    case TK_EOF: return Text("end of input");
    case TK_ID: what = "identifier"; break;
    case TK_INTLIT: what = "integer"; break;
    case TK_FLOATLIT: what = "float number"; break;
    case TK_STRLIT: what = "string"; break;
    case TK_ERROR: what = "bad token"; break;
    default: what = "unknown token"; break;
    }
    if (!found || text[0] == '\0') return what;
    // A string's text has its own quotes; a number's needs none.
    if (kind == TK_STRLIT || kind == TK_INTLIT || kind == TK_FLOATLIT) return what + " " + printable(text);
    return what + " " + repr(text);
}

Text expectedList(TokenSet expected) {
    Text out;
    int left = 0;
    for (int k = 0; k < TOKEN_KIND_COUNT; ++k) left += (expected & tokenBit(k)) != 0 ? 1 : 0;
    for (int k = 0; k < TOKEN_KIND_COUNT; ++k) {
        if ((expected & tokenBit(k)) == 0) continue;
        out += describe(k, "", false);
        --left;
        if (left > 1) out += ", ";
        if (left == 1) out += " or ";
    }
    return out;
}

// A construct as the context of an error names it, after "the".
const char* constructName(int rule) {
    switch (rule) {
    case RULE_PARSE: return "program";
    case RULE_DELC: return "declaration";
    case RULE_STATEMENT: return "statement";
    case RULE_WHILE_STMT: return "'do'";
    case RULE_IF_STMT: return "'if'";
    case RULE_REPEAT_STMT: return "'repeat'";
    case RULE_ASSIGN_STMT: return "assignment";
    case RULE_READ_STMT: return "'read'";
    case RULE_WRITE_STMT: return "'write'";
    case RULE_FACTOR: return "'('";
    default: return "construct";
    }
}

Text at(RuleStart p) { return " at " + numberText(p.line) + ":" + numberText(p.column); }

// "the 'if' that began at 3:1"; the program, which begins with the file, without a place.
Text construct(int rule, RuleStart p) {
    Text out = Text("the ") + constructName(rule);
    if (rule != RULE_PARSE) out += (rule == RULE_FACTOR ? Text() : Text(" that began")) + at(p);
    return out;
}

// What the parser was in the middle of when the error came, as words that
// go on from the report: the construct the expected token belongs to and
// where it began. Empty where the report says it all (the scanner's).
Text context(const ErrorRecord& r) {
    ErrorSite site = errorSiteOf(r);
    // A match names the rule it is in; a skip, the construct around it.
    bool skip = site == SITE_NO_STATEMENT || site == SITE_NO_FACTOR;
    int rule = skip ? r.owner : r.rule;
    RuleStart start = skip ? r.ownerStart : r.ruleStart;
    if (r.found == TK_EOF && rule >= 0 && rule != RULE_PARSE && site != SITE_NESTING && site != SITE_NONE &&
        r.kind == ERROR_SYNTAX) {
        return "; the program ends inside " + construct(rule, start);
    }
    switch (site) {
    case SITE_DECLARATION_NAME: return " in " + construct(r.owner, r.ownerStart);
    case SITE_DECLARATION_SEMI: return " to end " + construct(r.returned, r.returnedStart);
    case SITE_STATEMENT_SEMI: return " after " + construct(r.returned, r.returnedStart);
    case SITE_IF_THEN:
    case SITE_ASSIGN:
    case SITE_READ_NAME: return " to go on with " + construct(rule, start);
    case SITE_IF_END:
    case SITE_REPEAT_UNTIL:
    case SITE_DO_WHILE:
    case SITE_CLOSE_PAREN: return " to close " + construct(rule, start);
    case SITE_NO_STATEMENT: return " for a statement of " + construct(rule, start);
    case SITE_NO_FACTOR:
        return (rule == RULE_FACTOR ? " for an operand inside " : " for an operand of ") + construct(rule, start);
    case SITE_CODE_ENDS: return Text("; the statements of the program ended before it, and the rest is not read");
    case SITE_NESTING: return "; more than " + numberText(MAX_NESTING) + " levels are open, and the rest is not read";
    default: return Text();
    }
}

// The text of an error report; short of what memory ran out for.
Text message(const ErrorRecord& r) {
    Text out;
    if (r.kind == ERROR_LEXICAL) {
        out = r.message;
        if (r.foundText[0] != '\0') out += ": " + repr(r.foundText);
        return out;
    }
    Text found = describe(r.found, r.foundText, true);
    if (r.kind == ERROR_SYNTAX && r.code == SYNTAX_UNEXPECTED) {
        out = "unexpected " + found;
    } else {
        out = Text(r.message) + " at " + found;
    }
    if (r.expected != 0) out += ", expected " + expectedList(r.expected);
    if (r.rule >= 0) out += context(r);
    return out;
}

// Why an error that follows from the one before came: that one's repair.
Text cause(const ErrorRecord& previous) {
    Text place = numberText(previous.at.line) + ":" + numberText(previous.at.column);
    Text found = describe(previous.found, previous.foundText, true);
    switch (previous.repair) {
    case REPAIR_PRETENDED:
        return "this follows from the repair at " + place + ", where " + expectedList(previous.expected) +
               " was taken as present";
    case REPAIR_SKIPPED: return "this follows from the repair at " + place + ", where " + found + " was skipped";
    default:
        return previous.kind == ERROR_LEXICAL ? "this follows from the bad token reported at " + place
                                              : "this follows from the error at " + place;
    }
}

// The line the reports quote, shown whole once with the place of each of
// its bytes, so that each report on it copies its piece and the caret's
// padding instead of showing them again character by character: a line
// with thousands of errors took 40% of the errors_text fuzz target's time
// so. Lines longer than SHOWN_LINE_LIMIT are shown for each report.
constexpr std::size_t SHOWN_LINE_LIMIT = std::size_t{1} << 20;
struct ShownLine {
    std::size_t first = 0;  // the line's bytes in the source, its ending not among them
    std::size_t last = 0;
    bool known = false;
    Text shown;
    Text pad;  // under every character of it
    Array<ShownPlace> places;
    // Bytes known to lie inside a line longer than the limit.
    std::size_t longFirst = 0;
    std::size_t longLast = 0;

    // Shows the line that holds bytes start to end; false when it is too
    // long or memory ran out.
    bool load(const char* bytes, std::size_t length, std::size_t start, std::size_t end) {
        known = false;
        if (longFirst <= start && end <= longLast && longFirst != longLast) return false;
        std::size_t a = start;
        while (a > 0 && bytes[a - 1] != '\n' && end - a <= SHOWN_LINE_LIMIT) --a;
        std::size_t b = end;
        while (b < length && bytes[b] != '\n' && b - a <= SHOWN_LINE_LIMIT) ++b;
        if (b - a > SHOWN_LINE_LIMIT) {
            longFirst = a;
            longLast = b;
            return false;
        }
        shown.clear();
        pad.clear();
        places.clear();
        if (!show(bytes + a, b - a, shown, b - a, pad, &places) || shown.size() >= UINT32_MAX) return false;
        first = a;
        last = b;
        known = true;
        return true;
    }
    // Bytes start to end of the source shown into line, and the padding up
    // to offset into pad, as show() shows them from start on; false where
    // the line cannot say (not loaded, or a piece that starts or ends inside
    // a character, where show() would read it otherwise).
    bool quote(const char* bytes, std::size_t length, std::size_t start, std::size_t end, std::size_t offset,
               Text& line, Text& padding) {
        if ((!known || start < first || end > last) && !load(bytes, length, start, end)) return false;
        ShownPlace from = places[start - first];
        ShownPlace to = places[end - first];
        ShownPlace caret = places[offset - first];
        if (from.shown == UINT32_MAX || to.shown == UINT32_MAX || caret.shown == UINT32_MAX) return false;
        line.append(shown.data() + from.shown, to.shown - from.shown);
        padding.append(pad.data() + from.pad, caret.pad - from.pad);
        return true;
    }
};

// The source line the error is on, found from its byte offset, without its
// line ending, and under it a caret at the error. A line that goes on more
// than QUOTE_REACH bytes from the error is cut there, with CUT in its place.
void sourceLine(FILE* f, const ErrorRecord& r, const char* bytes, std::size_t length, ShownLine& shownLine) {
    if (bytes == nullptr || r.at.offset < 0 || static_cast<unsigned long long>(r.at.offset) > length) return;
    auto offset = static_cast<std::size_t>(r.at.offset);
    std::size_t start = offset;
    std::size_t floor = offset > QUOTE_REACH ? offset - QUOTE_REACH : 0;
    while (start > floor && bytes[start - 1] != '\n') --start;
    bool cutBefore = start > 0 && bytes[start - 1] != '\n';
    // A cut starts and ends between characters, never inside one.
    for (std::size_t k = 0; cutBefore && k < LONGEST_UTF8 && start < offset && isContinuationByte(bytes[start]); ++k) {
        ++start;
    }
    std::size_t end = offset;
    std::size_t ceiling = length - offset > QUOTE_REACH ? offset + QUOTE_REACH : length;
    while (end < ceiling && bytes[end] != '\n') ++end;
    bool cutAfter = end < length && bytes[end] != '\n';
    for (std::size_t k = 0; cutAfter && k < LONGEST_UTF8 && end > offset && isContinuationByte(bytes[end]); ++k) --end;
    if (end < length && bytes[end] == '\n' && end > start && bytes[end - 1] == '\r') --end;  // CRLF
    if (start == end && offset >= length) return;  // at the end of input, past the last line
    Text line;
    Text pad;
    if (cutBefore) {
        line += CUT;
        pad.append(std::strlen(CUT), ' ');
    }
    if (!shownLine.quote(bytes, length, start, end, offset, line, pad)) {
        show(bytes + start, end - start, line, offset - start, pad);
    }
    if (cutAfter) line += CUT;
    line += '\n';
    pad += "^\n";
    std::fwrite(line.data(), 1, line.size(), f);
    std::fwrite(pad.data(), 1, pad.size(), f);
}

}  // namespace

// The columns of the place and of the kind, as "%-20s %-10s" pads them.
constexpr std::size_t RANGE_WIDTH = 20;
constexpr std::size_t KIND_WIDTH = 10;

// Blanks from p on, up to width past from.
char* padTo(char* p, const char* from, std::size_t width) {
    auto used = static_cast<std::size_t>(p - from);
    if (used >= width) return p;
    std::memset(p, ' ', width - used);
    return p + (width - used);
}

std::string expectedWords(TokenSet expected) {
    Text t = expectedList(expected);
    return std::string(t.data(), t.size());
}

std::string errorMessage(const ErrorRecord& r) {
    Text t = message(r);
    return std::string(t.data(), t.size());
}

bool writeTokensText(FILE* f, const Recording& rec) {
    TextOut out(f);
    LineCursor at;
    for (std::size_t i = 0; i < rec.tokenCount; ++i) {
        const TokenRecord& t = rec.tokens[i];
        std::string_view kind = tokenKindName(t.kind);
        std::size_t kindLength = kind.size();
        // The place and the kind, each padded, written in place.
        char* line = out.room(4 * MAX_DECIMAL + 3 + RANGE_WIDTH + KIND_WIDTH + kindLength + 2);
        SourcePosition start = positionAt(rec, at, tokenStartOffset(rec, i));
        SourcePosition end = positionAt(rec, at, tokenEndOffset(rec, i));
        char* p = writeDecimal(line, start.line);
        *p++ = ':';
        p = writeDecimal(p, start.column);
        *p++ = '-';
        p = writeDecimal(p, end.line);
        *p++ = ':';
        p = writeDecimal(p, end.column);
        p = padTo(p, line, RANGE_WIDTH);
        *p++ = ' ';
        char* kindStart = p;
        p = padTo(copyTo(p, kind.data(), kindLength), kindStart, KIND_WIDTH);
        *p++ = ' ';
        out.wrote(p);
        appendRepr(out, t.text);
        out.put('\n');
    }
    return out.finish();
}

std::string errorCause(const Recording& rec, std::size_t i) {
    if (i == 0 || i >= rec.errorCount || !rec.errors[i].followsRepair) return "";
    Text t = cause(rec.errors[i - 1]);
    return std::string(t.data(), t.size());
}

bool writeErrorsText(FILE* f, const Recording& rec, const char* fileName, const char* bytes, std::size_t length) {
    Text name = printable(fileName != nullptr ? fileName : "");
    ShownLine shownLine;
    for (std::size_t i = 0; i < rec.errorCount; ++i) {
        const ErrorRecord& r = rec.errors[i];
        const char* code = errorCodeOf(r);
        std::fprintf(f, "%s:%d:%d: error%s%s%s: %s\n", name.c_str(), r.at.line, r.at.column, code != nullptr ? "[" : "",
                     code != nullptr ? code : "", code != nullptr ? "]" : "", message(r).c_str());
        sourceLine(f, r, bytes, length, shownLine);
        if (i > 0 && r.followsRepair) {
            const ErrorRecord& p = rec.errors[i - 1];
            std::fprintf(f, "%s:%d:%d: note: %s\n", name.c_str(), p.at.line, p.at.column, cause(p).c_str());
        }
    }
    if (!rec.complete) std::fputs("note: memory ran out for the records; some errors may be missing\n", f);
    return std::fflush(f) == 0 && std::ferror(f) == 0 && !dumpRanOutOfMemory();
}
