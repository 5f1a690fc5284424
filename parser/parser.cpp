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
#include "parser/parser.h"

#include <cstdint>
#include <iterator>

#include "base/listing.h"
#include "base/record.h"
#include "driver/globals.h"
#include "scanner/scanner.h"

namespace {

const char MATCH_PAD[] = "      ";  // follows a report from match, before whatever comes next

static_assert(TOKEN_KIND_COUNT <= 64, "a token set holds every kind");

// What can start a statement and a factor, for the records of an error.
constexpr TokenSet STATEMENT_START =
    tokenBit(TK_IF) | tokenBit(TK_REPEAT) | tokenBit(TK_READ) | tokenBit(TK_WRITE) | tokenBit(TK_DO) | tokenBit(TK_ID);
constexpr TokenSet FACTOR_START = tokenBit(TK_TRUE) | tokenBit(TK_FALSE) | tokenBit(TK_ID) | tokenBit(TK_INTLIT) |
                                  tokenBit(TK_STRLIT) | tokenBit(TK_FLOATLIT) | tokenBit(TK_LPAREN);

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

// The one place the lookahead advances; the only other write to it is the
// halt in enterLevel, which sets it to TK_EOF. After the halt it stays
// TK_EOF, which is never a token a rule expects or consumes: only the two
// rules that skip whatever token they meet can stand on it, and they go
// through skipToken, which reads nothing once halted.
void advance() { token = getToken(); }

void skipToken() {
    if (!halted) advance();
}

const char* const syntaxErrorMsg[] = {"unexpected token", "Code ends before file", "Nesting too deep"};
static_assert(std::size(syntaxErrorMsg) == SYNTAX_NESTING + 1, "one message per syntax error");

// The one writer of a syntax error, to the listing and, while recording, to
// the records. No newline: the caller ends the line, or the token display
// that follows does.
void syntaxError(SyntaxError code, TokenSet expected) {
    writeLiteral("\n>>> Syntax error at line ");
    writeNumber(lineno);
    writeLiteral(": ");
    writeText(syntaxErrorMsg[code]);
    if (recordingOn) recordError(ERROR_SYNTAX, code, syntaxErrorMsg[code], expected);
}

// The one place an unexpected token is reported; `expected` is what would have fitted.
// Fast path: cold, so that match stays small enough to inline (about 2 instructions per source byte).
[[gnu::cold]] void unexpectedToken(bool pad, TokenSet expected) {
    if (halted) return;
    syntaxError(SYNTAX_UNEXPECTED, expected);
    writeLiteral(" -> ");
    printToken(token, tokenString);
    if (pad) writeLiteral(MATCH_PAD);
}

void match(TokenType expected) {
    if (token == expected) {
        advance();
    } else {
        unexpectedToken(true, tokenBit(expected));  // not consumed: the next rule sees it again
    }
}

// Opens a nesting level, or halts the parse when MAX_NESTING are open.
bool enterLevel() {
    if (depth >= MAX_NESTING) {
        syntaxError(SYNTAX_NESTING, 0);
        writeChar('\n');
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
    SyntaxNode* d = newDelcNode(declType(token));
    SyntaxNode* names = varlist();  // consumes the keyword too, even without a node
    if (d != nullptr) d->children[0] = names;
    return d;
}

// The names of one declaration, chained through children[0], in a loop so
// that any number of names takes no stack. The token after the keyword or
// "," names the variable whatever it is, then must be an identifier.
SyntaxNode* varlist() {
    SyntaxNode* first = nullptr;
    SyntaxNode* last = nullptr;
    do {
        advance();  // the keyword, then each ","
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
    } while (token == TK_COMMA);
    return first;
}

// statement-sequence: statement { ";" statement }
SyntaxNode* stmt_sequence() {
    SyntaxNode* first = statement();
    SyntaxNode* last = first;
    while (!endsSequence(token)) {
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
    return first;
}

// statement: if-stmt | repeat-stmt | read-stmt | write-stmt | do-while | assign-stmt
SyntaxNode* statement() {
    switch (token) {
    case TK_IF: return if_stmt();
    case TK_REPEAT: return repeat_stmt();
    case TK_READ: return read_stmt();
    case TK_WRITE: return write_stmt();
    case TK_DO: return while_stmt();
    case TK_ID: return assign_stmt();
    default:
        unexpectedToken(false, STATEMENT_START);
        skipToken();  // the offending token
        return nullptr;
    }
}

// The statement rules make their node first; where no node could be made,
// the sub-rules that would fill it are not called, and the matches still are.

// do-while: "do" statement-sequence "while" exp
SyntaxNode* while_stmt() {
    if (!enterLevel()) return nullptr;
    SyntaxNode* t = newStmtNode(STMT_WHILE);
    match(TK_DO);
    if (t != nullptr) t->children[0] = stmt_sequence();
    match(TK_WHILE);
    if (t != nullptr) t->children[1] = exp();
    leaveLevel();
    return t;
}

// if: "if" exp "then" statement-sequence [ "else" statement-sequence ] "end"
SyntaxNode* if_stmt() {
    if (!enterLevel()) return nullptr;
    SyntaxNode* t = newStmtNode(STMT_IF);
    match(TK_IF);
    if (t != nullptr) t->children[0] = exp();
    match(TK_THEN);
    if (t != nullptr) t->children[1] = stmt_sequence();
    if (token == TK_ELSE) {
        match(TK_ELSE);
        if (t != nullptr) t->children[2] = stmt_sequence();
    }
    match(TK_END);
    leaveLevel();
    return t;
}

// repeat: "repeat" statement-sequence "until" exp
SyntaxNode* repeat_stmt() {
    if (!enterLevel()) return nullptr;
    SyntaxNode* t = newStmtNode(STMT_REPEAT);
    match(TK_REPEAT);
    if (t != nullptr) t->children[0] = stmt_sequence();
    match(TK_UNTIL);
    if (t != nullptr) t->children[1] = exp();
    leaveLevel();
    return t;
}

// assignment: identifier ":=" exp
SyntaxNode* assign_stmt() {
    SyntaxNode* t = newStmtNode(STMT_ASSIGN);
    if (t != nullptr && token == TK_ID) t->attribute.name = copyString(tokenString);
    match(TK_ID);
    match(TK_ASSIGN);
    if (t != nullptr) t->children[0] = exp();
    return t;
}

// read: "read" identifier
SyntaxNode* read_stmt() {
    SyntaxNode* t = newStmtNode(STMT_READ);
    match(TK_READ);
    if (t != nullptr && token == TK_ID) t->attribute.name = copyString(tokenString);
    match(TK_ID);
    return t;
}

// write: "write" exp
SyntaxNode* write_stmt() {
    SyntaxNode* t = newStmtNode(STMT_WRITE);
    match(TK_WRITE);
    if (t != nullptr) t->children[0] = exp();
    return t;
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
SyntaxNode* exp() {
    SyntaxNode* t = simple_exp();
    if (isComparison(token)) {
        SyntaxNode* p = newOpNode(t);
        match(token);
        SyntaxNode* right = simple_exp();
        if (p != nullptr) {
            p->children[1] = right;
            t = p;
        }
    }
    return t;
}

// simple_exp: term { ("+" | "-") term }, left-associative.
SyntaxNode* simple_exp() {
    SyntaxNode* t = term();
    while (token == TK_PLUS || token == TK_MINUS) {
        SyntaxNode* p = newOpNode(t);
        match(token);
        SyntaxNode* right = term();
        if (p != nullptr) {
            p->children[1] = right;
            t = p;
        }
    }
    return t;
}

// term: factor { ("*" | "/") factor }, left-associative.
SyntaxNode* term() {
    SyntaxNode* t = factor();
    while (token == TK_STAR || token == TK_SLASH) {
        SyntaxNode* p = newOpNode(t);
        match(token);
        SyntaxNode* right = factor();
        if (p != nullptr) {
            p->children[1] = right;
            t = p;
        }
    }
    return t;
}

// factor: "true" | "false" | identifier | integer | string | float | "(" exp ")"
SyntaxNode* factor() {
    SyntaxNode* t = nullptr;
    switch (token) {
    case TK_TRUE:
    case TK_FALSE:
        t = namedLeaf(EXP_BOOL);
        advance();
        break;
    case TK_ID:
        t = namedLeaf(EXP_ID);
        match(TK_ID);
        break;
    case TK_INTLIT:
        t = newExpNode(EXP_INT);
        if (t != nullptr) t->attribute.value = integerValue(tokenString);
        match(TK_INTLIT);
        break;
    case TK_STRLIT:
        t = namedLeaf(EXP_STRING);  // quotes included
        match(TK_STRLIT);
        break;
    case TK_FLOATLIT:
        t = namedLeaf(EXP_FLOAT);  // kept as written
        match(TK_FLOATLIT);
        break;
    case TK_LPAREN:
        if (!enterLevel()) return nullptr;
        match(TK_LPAREN);
        t = exp();  // parentheses make no node
        match(TK_RPAREN);
        leaveLevel();
        break;
    default:
        unexpectedToken(false, FACTOR_START);
        skipToken();  // the offending token
        break;
    }
    return t;
}

}  // namespace

// program: { declaration ";" } statement-sequence end-of-input
SyntaxNode* parse() {
    depth = 0;
    halted = false;
    advance();
    SyntaxNode* head = nullptr;
    SyntaxNode* last = nullptr;
    while (isTypeKeyword(token)) {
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
    if (token != TK_EOF) {
        syntaxError(SYNTAX_CODE_ENDS, tokenBit(TK_EOF));
        writeChar('\n');
    }
    SyntaxNode* p = newProgNode();
    if (p != nullptr) p->children[0] = head;
    return p;
}
