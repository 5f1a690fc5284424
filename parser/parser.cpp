// A recursive-descent parser with one token of lookahead. Each rule is named
// after the grammar symbol it reads, is entered with `token` at the first
// token of its construct, and returns with `token` at the first token after
// it. The calls run in the order the listing shows them: make the node, then
// match, then the sub-rules, since each advance may echo a line or trace a token.
//
// Errors are reported and repaired locally: match pretends the expected token
// was there, statement and factor skip one token. Nesting deeper than
// MAX_NESTING halts the parse: from then on the rules see TK_EOF, read nothing
// and report nothing more, and unwind keeping what they built.
//
// While the records are kept, each rule also says when it starts and returns,
// what it chose and why (by the grammar's prediction table, parser/rules.h),
// and when a node it made is built (its span), through the small functions
// below; decide and take record a choice and still read as the production. They are compiled into the front end of the
// tools (DAXO_PARSE_EVENTS) and left out of daxo's, which never asks for them: the tests they cost on every rule were
// 4% of daxo's instructions.
#include "parser/parser.h"

#include <cstdint>
#include <iterator>

#include "base/listing.h"
#include "base/record.h"
#include "driver/globals.h"
#include "parser/rules.h"
#include "scanner/scanner.h"

namespace {

#ifdef DAXO_PARSE_EVENTS
constexpr bool PARSE_EVENTS = true;
#else
constexpr bool PARSE_EVENTS = false;
#endif

const char MATCH_PAD[] = "      ";  // follows a report from match, before whatever comes next

static_assert(TOKEN_KIND_COUNT <= 64, "a token set holds every kind");

TokenType token;      // the lookahead; its text is in tokenString
int depth = 0;        // nesting levels open now
bool halted = false;  // set when the nesting limit was hit

SyntaxNode* delc();
SyntaxNode* varlist();
SyntaxNode* stmt_sequence();
SyntaxNode* statement();
SyntaxNode* while_stmt();
SyntaxNode* if_stmt();
SyntaxNode* repeat_stmt();
SyntaxNode* assign_stmt();
SyntaxNode* read_stmt();
SyntaxNode* write_stmt();
SyntaxNode* exp();
SyntaxNode* simple_exp();
SyntaxNode* term();
SyntaxNode* factor();

void enter(Rule r) {
    if (PARSE_EVENTS && recordingOn) traceEnter(r);
}

SyntaxNode* leave(Rule r, SyntaxNode* t) {
    if (PARSE_EVENTS && recordingOn) traceExit(r, t);
    return t;
}

void chose(Rule r, int alternative) {
    if (PARSE_EVENTS && recordingOn) traceDecision(r, alternative, reasonFor(r, alternative, token, halted));
}

// Records the rule's choice between its two ways, `taken` when cond holds
// and the other one when not, and returns cond, so that the loop or branch
// reads as its production.
bool decide(Rule r, int taken, bool cond) {
    chose(r, cond ? taken : 1 - taken);
    return cond;
}

// Records the way a rule chose, then takes it.
SyntaxNode* take(Rule r, int alternative, SyntaxNode* (*way)()) {
    chose(r, alternative);
    return way();
}

// t has all its tokens now: from its own first token on, or for an operator
// and the program from where the running rule started.
void built(const SyntaxNode* t) {
    if (PARSE_EVENTS && recordingOn && t != nullptr) closeSpan(t, false);
}

void builtFromRule(const SyntaxNode* t) {
    if (PARSE_EVENTS && recordingOn && t != nullptr) closeSpan(t, true);
}

// The one place the lookahead advances; the only other write to it is the
// halt in enterLevel, which sets it to TK_EOF. After the halt it stays
// TK_EOF, which is never a token a rule expects or consumes: only the two
// rules that skip whatever token they meet can stand on it, and they go
// through skipToken, which reads nothing once halted (nor does passToken).
void advance() { token = getToken(); }

void skipToken(Rule r) {
    if (halted) return;
    if (PARSE_EVENTS && recordingOn) traceSkip(r);
    advance();
}

// varlist's step past the type keyword or a ",", which it takes unmatched.
void passToken(Rule r) {
    if (halted) return;
    if (PARSE_EVENTS && recordingOn) tracePass(r);
    advance();
}

const char* const syntaxErrorMsg[] = {"unexpected token", "Code ends before file", "Nesting too deep"};
static_assert(std::size(syntaxErrorMsg) == SYNTAX_NESTING + 1, "one message per syntax error");

// The one writer of a syntax error: its report, ended by the token found or
// by a newline, then, while recording, its record with the repair that
// follows, so that the error's event comes when the report is whole.
void syntaxError(SyntaxError code, TokenSet expected, Repair repair = REPAIR_NONE) {
    writeLiteral("\n>>> Syntax error at line ");
    writeNumber(lineno);
    writeLiteral(": ");
    writeText(syntaxErrorMsg[code]);
    if (code == SYNTAX_UNEXPECTED) {
        writeLiteral(" -> ");
        printToken(token, tokenString);
        if (repair == REPAIR_PRETENDED) writeLiteral(MATCH_PAD);  // only match pads, and it pretends
    } else {
        writeChar('\n');
    }
    if (recordingOn) recordError(ERROR_SYNTAX, code, syntaxErrorMsg[code], expected, repair);
}

// The one place an unexpected token is reported; `expected` is what would
// have fitted. match pretends it was there; statement and factor skip it.
// Fast path: cold, so that match stays small enough to inline (about 2.5 instructions per source byte).
[[gnu::cold]] void unexpectedToken(bool pretend, TokenSet expected) {
    if (halted) return;
    syntaxError(SYNTAX_UNEXPECTED, expected, pretend ? REPAIR_PRETENDED : REPAIR_SKIPPED);
}

// The repair of statement and factor: a token that starts none of the
// rule's ways is reported and skipped.
// Fast path: cold, or factor grows by its inlined body (0.35 instructions per source byte).
[[gnu::cold]] void skipUnexpected(Rule r) {
    unexpectedToken(false, firstSet(r));
    skipToken(r);
}

void match(TokenType expected) {
    bool ok = token == expected;
    if (PARSE_EVENTS && recordingOn && !halted) traceMatch(expected, ok);
    if (ok) {
        advance();
    } else {
        unexpectedToken(true, tokenBit(expected));  // not consumed: the next rule sees it again
    }
}

// Opens a nesting level, or halts the parse when MAX_NESTING are open.
bool enterLevel() {
    if (depth >= MAX_NESTING) {
        syntaxError(SYNTAX_NESTING, 0);
        if (PARSE_EVENTS && recordingOn) traceHalt();
        halted = true;
        token = TK_EOF;
        return false;
    }
    ++depth;
    return true;
}

void leaveLevel() { --depth; }

bool isTypeKeyword(TokenType t) {
    return t == TK_INT || t == TK_BOOL || t == TK_STRING || t == TK_FLOAT || t == TK_DOUBLE;
}

bool endsSequence(TokenType t) { return t == TK_EOF || t == TK_END || t == TK_ELSE || t == TK_UNTIL || t == TK_WHILE; }

bool isComparison(TokenType t) { return t == TK_LT || t == TK_EQ || t == TK_LE || t == TK_GT || t == TK_GE; }

DeclType declType(TokenType t) {
    switch (t) {
    case TK_BOOL: return TYPE_BOOL;
    case TK_STRING: return TYPE_STRING;
    case TK_FLOAT: return TYPE_FLOAT;
    case TK_DOUBLE: return TYPE_DOUBLE;
    default: return TYPE_INT;
    }
}

// The decimal value of the leading digits of text, INT32_MAX when larger.
int integerValue(const char* text) {
    std::int64_t v = 0;
    for (const char* p = text; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        if (v > INT32_MAX) return INT32_MAX;
    }
    return static_cast<int>(v);
}

// A leaf named after the current token, or null.
SyntaxNode* namedLeaf(ExpKind kind) {
    SyntaxNode* t = newExpNode(kind);
    if (t != nullptr) t->attribute.name = copyString(tokenString);
    return t;
}

// declaration: type-keyword identifier { "," identifier }
SyntaxNode* delc() {
    enter(RULE_DELC);
    SyntaxNode* d = newDelcNode(declType(token));
    SyntaxNode* names = varlist();  // consumes the keyword too, even without a node
    if (d != nullptr) d->children[0] = names;
    built(d);
    return leave(RULE_DELC, d);
}

// The names of one declaration, chained through children[0], in a loop so
// that any number of names takes no stack. The token after the keyword or
// "," names the variable whatever it is, then must be an identifier.
SyntaxNode* varlist() {
    enter(RULE_VARLIST);
    SyntaxNode* first = nullptr;
    SyntaxNode* last = nullptr;
    do {
        passToken(RULE_VARLIST);  // the keyword, then each ","
        SyntaxNode* n = namedLeaf(EXP_ID);
        if (n != nullptr) {
            if (last != nullptr) {
                last->children[0] = n;
            } else {
                first = n;
            }
            last = n;
        }
        match(TK_ID);
        built(n);
    } while (decide(RULE_VARLIST, CHOSE_ANOTHER_NAME, token == TK_COMMA));
    return leave(RULE_VARLIST, first);
}

// statement-sequence: statement { ";" statement }
SyntaxNode* stmt_sequence() {
    enter(RULE_STMT_SEQUENCE);
    SyntaxNode* first = statement();
    SyntaxNode* last = first;
    while (decide(RULE_STMT_SEQUENCE, CHOSE_ANOTHER_STATEMENT, !endsSequence(token))) {
        match(TK_SEMI);
        SyntaxNode* q = statement();
        if (q == nullptr) continue;  // a failed statement leaves no gap
        if (first == nullptr) {
            first = q;
        } else {
            last->sibling = q;
        }
        last = q;
    }
    return leave(RULE_STMT_SEQUENCE, first);
}

// statement: if-stmt | repeat-stmt | read-stmt | write-stmt | do-while | assign-stmt
SyntaxNode* statement() {
    enter(RULE_STATEMENT);
    SyntaxNode* t = nullptr;
    switch (token) {
    case TK_IF: t = take(RULE_STATEMENT, CHOSE_IF_STMT, if_stmt); break;
    case TK_REPEAT: t = take(RULE_STATEMENT, CHOSE_REPEAT_STMT, repeat_stmt); break;
    case TK_READ: t = take(RULE_STATEMENT, CHOSE_READ_STMT, read_stmt); break;
    case TK_WRITE: t = take(RULE_STATEMENT, CHOSE_WRITE_STMT, write_stmt); break;
    case TK_DO: t = take(RULE_STATEMENT, CHOSE_WHILE_STMT, while_stmt); break;
    case TK_ID: t = take(RULE_STATEMENT, CHOSE_ASSIGN_STMT, assign_stmt); break;
    default:
        chose(RULE_STATEMENT, CHOSE_NO_STATEMENT);
        skipUnexpected(RULE_STATEMENT);
        break;
    }
    return leave(RULE_STATEMENT, t);
}

// The statement rules make their node first; where no node could be made,
// the sub-rules that would fill it are not called, and the matches still are.

// do-while: "do" statement-sequence "while" exp
SyntaxNode* while_stmt() {
    if (!enterLevel()) return nullptr;  // halted: the rule is not entered
    enter(RULE_WHILE_STMT);
    SyntaxNode* t = newStmtNode(STMT_WHILE);
    match(TK_DO);
    if (t != nullptr) t->children[0] = stmt_sequence();
    match(TK_WHILE);
    if (t != nullptr) t->children[1] = exp();
    leaveLevel();
    built(t);
    return leave(RULE_WHILE_STMT, t);
}

// if: "if" exp "then" statement-sequence [ "else" statement-sequence ] "end"
SyntaxNode* if_stmt() {
    if (!enterLevel()) return nullptr;  // halted: the rule is not entered
    enter(RULE_IF_STMT);
    SyntaxNode* t = newStmtNode(STMT_IF);
    match(TK_IF);
    if (t != nullptr) t->children[0] = exp();
    match(TK_THEN);
    if (t != nullptr) t->children[1] = stmt_sequence();
    if (decide(RULE_IF_STMT, CHOSE_ELSE, token == TK_ELSE)) {
        match(TK_ELSE);
        if (t != nullptr) t->children[2] = stmt_sequence();
    }
    match(TK_END);
    leaveLevel();
    built(t);
    return leave(RULE_IF_STMT, t);
}

// repeat: "repeat" statement-sequence "until" exp
SyntaxNode* repeat_stmt() {
    if (!enterLevel()) return nullptr;  // halted: the rule is not entered
    enter(RULE_REPEAT_STMT);
    SyntaxNode* t = newStmtNode(STMT_REPEAT);
    match(TK_REPEAT);
    if (t != nullptr) t->children[0] = stmt_sequence();
    match(TK_UNTIL);
    if (t != nullptr) t->children[1] = exp();
    leaveLevel();
    built(t);
    return leave(RULE_REPEAT_STMT, t);
}

// assignment: identifier ":=" exp
SyntaxNode* assign_stmt() {
    enter(RULE_ASSIGN_STMT);
    SyntaxNode* t = newStmtNode(STMT_ASSIGN);
    if (t != nullptr && token == TK_ID) t->attribute.name = copyString(tokenString);
    match(TK_ID);
    match(TK_ASSIGN);
    if (t != nullptr) t->children[0] = exp();
    built(t);
    return leave(RULE_ASSIGN_STMT, t);
}

// read: "read" identifier
SyntaxNode* read_stmt() {
    enter(RULE_READ_STMT);
    SyntaxNode* t = newStmtNode(STMT_READ);
    match(TK_READ);
    if (t != nullptr && token == TK_ID) t->attribute.name = copyString(tokenString);
    match(TK_ID);
    built(t);
    return leave(RULE_READ_STMT, t);
}

// write: "write" exp
SyntaxNode* write_stmt() {
    enter(RULE_WRITE_STMT);
    SyntaxNode* t = newStmtNode(STMT_WRITE);
    match(TK_WRITE);
    if (t != nullptr) t->children[0] = exp();
    built(t);
    return leave(RULE_WRITE_STMT, t);
}

// A node for the operator in the lookahead, over left; null without memory.
// The callers then still consume the operator and parse the right operand
// (so the loops end), and keep left as the result: the right operand never
// takes the place of the missing operator.
SyntaxNode* newOpNode(SyntaxNode* left) {
    SyntaxNode* p = newExpNode(EXP_OP);
    if (p != nullptr) {
        p->children[0] = left;
        p->attribute.op = token;
    }
    return p;
}

// exp: simple_exp [ comparison simple_exp ]; a second comparison is left to the caller.
// An operator's span starts where the rule that made it started, before its left operand.
SyntaxNode* exp() {
    enter(RULE_EXP);
    SyntaxNode* t = simple_exp();
    if (decide(RULE_EXP, CHOSE_OPERATOR, isComparison(token))) {
        SyntaxNode* p = newOpNode(t);
        match(token);
        SyntaxNode* right = simple_exp();
        if (p != nullptr) {
            p->children[1] = right;
            t = p;
            builtFromRule(p);
        }
    }
    return leave(RULE_EXP, t);
}

// simple_exp: term { ("+" | "-") term }, left-associative.
SyntaxNode* simple_exp() {
    enter(RULE_SIMPLE_EXP);
    SyntaxNode* t = term();
    while (decide(RULE_SIMPLE_EXP, CHOSE_OPERATOR, token == TK_PLUS || token == TK_MINUS)) {
        SyntaxNode* p = newOpNode(t);
        match(token);
        SyntaxNode* right = term();
        if (p != nullptr) {
            p->children[1] = right;
            t = p;
            builtFromRule(p);
        }
    }
    return leave(RULE_SIMPLE_EXP, t);
}

// term: factor { ("*" | "/") factor }, left-associative.
SyntaxNode* term() {
    enter(RULE_TERM);
    SyntaxNode* t = factor();
    while (decide(RULE_TERM, CHOSE_OPERATOR, token == TK_STAR || token == TK_SLASH)) {
        SyntaxNode* p = newOpNode(t);
        match(token);
        SyntaxNode* right = factor();
        if (p != nullptr) {
            p->children[1] = right;
            t = p;
            builtFromRule(p);
        }
    }
    return leave(RULE_TERM, t);
}

// factor: "true" | "false" | identifier | integer | string | float | "(" exp ")"
SyntaxNode* factor() {
    enter(RULE_FACTOR);
    SyntaxNode* t = nullptr;
    switch (token) {
    case TK_TRUE:
    case TK_FALSE:
        chose(RULE_FACTOR, CHOSE_BOOL);
        t = namedLeaf(EXP_BOOL);
        advance();
        break;
    case TK_ID:
        chose(RULE_FACTOR, CHOSE_ID);
        t = namedLeaf(EXP_ID);
        match(TK_ID);
        break;
    case TK_INTLIT:
        chose(RULE_FACTOR, CHOSE_INTEGER);
        t = newExpNode(EXP_INT);
        if (t != nullptr) t->attribute.value = integerValue(tokenString);
        match(TK_INTLIT);
        break;
    case TK_STRLIT:
        chose(RULE_FACTOR, CHOSE_STRING);
        t = namedLeaf(EXP_STRING);  // quotes included
        match(TK_STRLIT);
        break;
    case TK_FLOATLIT:
        chose(RULE_FACTOR, CHOSE_FLOAT);
        t = namedLeaf(EXP_FLOAT);  // kept as written
        match(TK_FLOATLIT);
        break;
    case TK_LPAREN:
        chose(RULE_FACTOR, CHOSE_PARENTHESES);
        if (!enterLevel()) return leave(RULE_FACTOR, nullptr);
        match(TK_LPAREN);
        t = exp();  // parentheses make no node: theirs is the node of exp, built already
        match(TK_RPAREN);
        leaveLevel();
        return leave(RULE_FACTOR, t);
    default:
        chose(RULE_FACTOR, CHOSE_NO_FACTOR);
        skipUnexpected(RULE_FACTOR);
        break;
    }
    built(t);
    return leave(RULE_FACTOR, t);
}

}  // namespace

// program: { declaration ";" } statement-sequence end-of-input
SyntaxNode* parse() {
    depth = 0;
    halted = false;
    enter(RULE_PARSE);
    advance();
    SyntaxNode* head = nullptr;
    SyntaxNode* last = nullptr;
    while (decide(RULE_PARSE, CHOSE_DECLARATION, isTypeKeyword(token))) {
        SyntaxNode* d = delc();
        match(TK_SEMI);
        if (d == nullptr) continue;
        if (last != nullptr) {
            last->sibling = d;
        } else {
            head = d;
        }
        last = d;
    }
    SyntaxNode* s = stmt_sequence();
    if (last != nullptr) {
        last->sibling = s;
    } else {
        head = s;
    }
    // Only a stray "end", "else", "until" or "while" stops the sequence early;
    // the rest of the file is then neither read nor traced.
    if (token != TK_EOF) syntaxError(SYNTAX_CODE_ENDS, tokenBit(TK_EOF));
    SyntaxNode* p = newProgNode();
    if (p != nullptr) p->children[0] = head;
    builtFromRule(p);
    return leave(RULE_PARSE, p);
}
