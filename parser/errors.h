// The error sites: every place in the scanner and the parser that reports an
// error, each with the stable code that names it outside the listing
// (daxo-dump, the trace, the playground) and the catalogue entry in
// docs/errors/ that explains it. The listing itself never shows a code.
#pragma once

#include <cstdint>

#include "base/record.h"
#include "parser/rules.h"

constexpr std::size_t MAX_ERROR_CODE = 8;  // characters in a code

// The rules whose start an error's context names as the construct being
// parsed: the program, a declaration, each statement and parentheses.
constexpr std::uint32_t ruleBit(int rule) { return std::uint32_t{1} << rule; }
static_assert(RULE_COUNT <= 32, "a bit per rule");
constexpr std::uint32_t CONSTRUCT_RULES = ruleBit(RULE_PARSE) | ruleBit(RULE_DELC) | ruleBit(RULE_WHILE_STMT) |
                                          ruleBit(RULE_IF_STMT) | ruleBit(RULE_REPEAT_STMT) |
                                          ruleBit(RULE_ASSIGN_STMT) | ruleBit(RULE_READ_STMT) |
                                          ruleBit(RULE_WRITE_STMT) | ruleBit(RULE_FACTOR);

// One number per site; the numbers and the codes are never reused.
enum ErrorSite : int {
    SITE_NONE = 0,  // no site of the source: memory ran out, or the records lost the rules running
    // The recognizer's, one per message, and the lone ":" apart.
    SITE_ILLEGAL_CHARACTER = 1,
    SITE_LONE_COLON = 2,
    SITE_STRING_NEWLINE = 3,
    SITE_STRING_OPEN = 4,
    SITE_COMMENT_OPEN = 5,
    SITE_COMMENT_NESTED = 6,
    SITE_NO_TOKEN = 7,
    // The matches that can fail; match then pretends the token was there.
    SITE_DECLARATION_NAME = 8,
    SITE_DECLARATION_SEMI = 9,
    SITE_STATEMENT_SEMI = 10,
    SITE_IF_THEN = 11,
    SITE_IF_END = 12,
    SITE_REPEAT_UNTIL = 13,
    SITE_DO_WHILE = 14,
    SITE_ASSIGN = 15,
    SITE_READ_NAME = 16,
    SITE_CLOSE_PAREN = 17,
    // The two skips, the early end and the halt.
    SITE_NO_STATEMENT = 18,
    SITE_NO_FACTOR = 19,
    SITE_CODE_ENDS = 20,
    SITE_NESTING = 21,
    ERROR_SITE_COUNT = 22,
};

// How an error of the site looks in the records, which is how a report is
// traced back to it: the kind and code; for a lexical error, the text when
// it decides; for the parser's, the rule that was running innermost and,
// for a match, the token it expected.
struct ErrorSiteRow {
    ErrorSite site;
    const char* code;   // "E0204": letters, then digits
    const char* title;  // one line, no full stop
    ErrorKind kind;
    int error;         // a ScanError or a SyntaxError
    const char* text;  // the lexical error's text, or null for any
    int rule;          // a Rule, or -1 for any
    int expected;      // the TokenType a match expected, or -1
};

// The row of a site number, or null outside the table.
const ErrorSiteRow* errorSiteRow(int site);
// The row whose code is `code` (exactly), or null.
const ErrorSiteRow* errorSiteByCode(const char* code);
// The site that reported the error, SITE_NONE for none.
ErrorSite errorSiteOf(const ErrorRecord& r);
// What the grammar says would have fitted at the site (parser/rules.h):
// the token a match expects, or what can start the rule that skips; 0 for
// the scanner's sites and the halt.
TokenSet errorSiteExpected(const ErrorSiteRow& s);
// The code of the site that reported the error, or null for SITE_NONE.
const char* errorCodeOf(const ErrorRecord& r);
