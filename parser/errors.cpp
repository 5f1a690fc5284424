// The table of error sites, one row per place that reports, named by what
// the records show of it; parser.cpp and scan.cpp report, this table only
// says which report came from where.
#include "parser/errors.h"

#include <cstring>
#include <iterator>

#include "parser/rules.h"
#include "scanner/scanner.h"

namespace {

constexpr int ANY = -1;

// In the order of ErrorSite. A code, once given, keeps its meaning for good.
constexpr ErrorSiteRow SITES[] = {
    {SITE_NONE, "", "no site in the source", ERROR_MEMORY, 0, nullptr, ANY, ANY},
    // getToken
    {SITE_ILLEGAL_CHARACTER, "E0101", "a character the language does not use", ERROR_LEXICAL, ERR_ILLEGAL_CHAR, nullptr,
     ANY, ANY},
    {SITE_LONE_COLON, "E0102", "a \":\" without \"=\" after it", ERROR_LEXICAL, ERR_ILLEGAL_CHAR, ":", ANY, ANY},
    {SITE_STRING_NEWLINE, "E0103", "a string that does not end on its line", ERROR_LEXICAL, ERR_STRING_NEWLINE, nullptr,
     ANY, ANY},
    {SITE_STRING_OPEN, "E0104", "the file ends inside a string", ERROR_LEXICAL, ERR_OPEN_STRING, nullptr, ANY, ANY},
    {SITE_COMMENT_OPEN, "E0105", "the file ends inside a comment", ERROR_LEXICAL, ERR_OPEN_COMMENT, nullptr, ANY, ANY},
    {SITE_COMMENT_NESTED, "E0106", "a \"{\" inside a comment", ERROR_LEXICAL, ERR_NESTED_COMMENT, nullptr, ANY, ANY},
    {SITE_NO_TOKEN, "E0107", "a \"}\" or other character that starts no token", ERROR_LEXICAL, ERR_UNKNOWN, nullptr,
     ANY, ANY},
    // match
    {SITE_DECLARATION_NAME, "E0201", "a declaration without a name where one belongs", ERROR_SYNTAX, SYNTAX_UNEXPECTED,
     nullptr, RULE_VARLIST, TK_ID},
    {SITE_DECLARATION_SEMI, "E0202", "a declaration not ended by \";\"", ERROR_SYNTAX, SYNTAX_UNEXPECTED, nullptr,
     RULE_PARSE, TK_SEMI},
    {SITE_STATEMENT_SEMI, "E0203", "two statements without \";\" between them", ERROR_SYNTAX, SYNTAX_UNEXPECTED,
     nullptr, RULE_STMT_SEQUENCE, TK_SEMI},
    {SITE_IF_THEN, "E0204", "an if whose condition is not followed by \"then\"", ERROR_SYNTAX, SYNTAX_UNEXPECTED,
     nullptr, RULE_IF_STMT, TK_THEN},
    {SITE_IF_END, "E0205", "an if not closed by \"end\"", ERROR_SYNTAX, SYNTAX_UNEXPECTED, nullptr, RULE_IF_STMT,
     TK_END},
    {SITE_REPEAT_UNTIL, "E0206", "a repeat not closed by \"until\"", ERROR_SYNTAX, SYNTAX_UNEXPECTED, nullptr,
     RULE_REPEAT_STMT, TK_UNTIL},
    {SITE_DO_WHILE, "E0207", "a do not closed by \"while\"", ERROR_SYNTAX, SYNTAX_UNEXPECTED, nullptr, RULE_WHILE_STMT,
     TK_WHILE},
    {SITE_ASSIGN, "E0208", "a name at the start of a statement not followed by \":=\"", ERROR_SYNTAX, SYNTAX_UNEXPECTED,
     nullptr, RULE_ASSIGN_STMT, TK_ASSIGN},
    {SITE_READ_NAME, "E0209", "a read without the name of a variable", ERROR_SYNTAX, SYNTAX_UNEXPECTED, nullptr,
     RULE_READ_STMT, TK_ID},
    {SITE_CLOSE_PAREN, "E0210", "a \"(\" not closed by \")\"", ERROR_SYNTAX, SYNTAX_UNEXPECTED, nullptr, RULE_FACTOR,
     TK_RPAREN},
    // statement, factor and parse
    {SITE_NO_STATEMENT, "E0301", "a token that starts no statement where a statement belongs", ERROR_SYNTAX,
     SYNTAX_UNEXPECTED, nullptr, RULE_STATEMENT, ANY},
    {SITE_NO_FACTOR, "E0302", "a token that starts no operand where an operand belongs", ERROR_SYNTAX,
     SYNTAX_UNEXPECTED, nullptr, RULE_FACTOR, ANY},
    {SITE_CODE_ENDS, "E0401", "more of the file after the statements have ended", ERROR_SYNTAX, SYNTAX_CODE_ENDS,
     nullptr, RULE_PARSE, TK_EOF},
    {SITE_NESTING, "E0402", "nesting deeper than the parser goes", ERROR_SYNTAX, SYNTAX_NESTING, nullptr, ANY, ANY},
};
static_assert(std::size(SITES) == ERROR_SITE_COUNT, "a row per site");

constexpr bool inOrder() {
    for (int i = 0; i < ERROR_SITE_COUNT; ++i) {
        if (SITES[i].site != i) return false;
    }
    return true;
}
static_assert(inOrder(), "the rows in the order of their sites");

constexpr bool codesFit() {
    for (const ErrorSiteRow& s : SITES) {
        std::size_t n = 0;
        while (s.code[n] != '\0') ++n;
        if (n > MAX_ERROR_CODE) return false;
    }
    return true;
}
static_assert(codesFit(), "every code fits MAX_ERROR_CODE");

bool fits(const ErrorSiteRow& s, const ErrorRecord& r) {
    if (s.kind != r.kind || s.error != r.code) return false;
    if (s.text != nullptr && std::strcmp(s.text, r.foundText) != 0) return false;
    if (s.rule != ANY && s.rule != r.rule) return false;
    // A skip expects a set; a match, its one token, and only it repairs by pretending.
    if (r.kind == ERROR_SYNTAX && r.code == SYNTAX_UNEXPECTED &&
        (s.expected != ANY) != (r.repair == REPAIR_PRETENDED)) {
        return false;
    }
    return s.expected == ANY || r.expected == tokenBit(s.expected);
}

}  // namespace

const ErrorSiteRow* errorSiteRow(int site) { return site >= 0 && site < ERROR_SITE_COUNT ? &SITES[site] : nullptr; }

const ErrorSiteRow* errorSiteByCode(const char* code) {
    for (const ErrorSiteRow& s : SITES) {
        if (s.site != SITE_NONE && code != nullptr && std::strcmp(s.code, code) == 0) return &s;
    }
    return nullptr;
}

// The rows with a text come before the rows that take any, so the first fit is the site.
ErrorSite errorSiteOf(const ErrorRecord& r) {
    if (r.kind == ERROR_MEMORY) return SITE_NONE;
    for (const ErrorSiteRow& s : SITES) {
        if (s.site != SITE_NONE && s.text != nullptr && fits(s, r)) return s.site;
    }
    for (const ErrorSiteRow& s : SITES) {
        if (s.site != SITE_NONE && s.text == nullptr && fits(s, r)) return s.site;
    }
    return SITE_NONE;
}

TokenSet errorSiteExpected(const ErrorSiteRow& s) {
    if (s.kind != ERROR_SYNTAX || s.error == SYNTAX_NESTING) return 0;
    // A skip expected whatever starts the rule that skipped; the others, their one token.
    return s.expected == ANY ? firstSet(s.rule) : tokenBit(s.expected);
}

const char* errorCodeOf(const ErrorRecord& r) {
    ErrorSite s = errorSiteOf(r);
    return s == SITE_NONE ? nullptr : SITES[s].code;
}
