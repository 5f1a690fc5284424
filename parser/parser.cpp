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

#include "driver/globals.h"
#include "scanner/output.h"
#include "scanner/scanner.h"

namespace {

constexpr int MAX_NESTING = 1000;   // parenthesised factors plus open if, repeat and do statements
const char MATCH_PAD[] = "      ";  // follows a report from match, before whatever comes next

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
// The rules that every expression passes through are inlined where they are called.
#define INLINE_RULE [[gnu::always_inline]] inline

SyntaxNode* exp();
INLINE_RULE SyntaxNode* simple_exp();
INLINE_RULE SyntaxNode* term();
INLINE_RULE SyntaxNode* factor();

// The one place the lookahead advances. After the halt the lookahead stays
// TK_EOF, which is never a token a rule expects or consumes: only the two
// rules that skip whatever token they meet can stand on it, and they go
// through skipToken, which reads nothing once halted.
INLINE_RULE void advance() { token = getToken(); }

INLINE_RULE void skipToken() {
    if (!halted) advance();
}

void syntaxError(const char* message) {
    writeLiteral("\n>>> Syntax error at line ");
    writeNumber(lineno);
    writeLiteral(": ");
    writeText(message);  // no newline: the token display that follows ends the line
}

// The one place an unexpected token is reported.
void unexpectedToken(bool pad) {
    if (halted) return;
    syntaxError("unexpected token -> ");
    printToken(token, tokenString);
    if (pad) writeLiteral(MATCH_PAD);
}

INLINE_RULE void match(TokenType expected) {
    if (token == expected) {
        advance();
    } else {
        unexpectedToken(true);  // not consumed: the next rule sees it again
    }
}

// Opens a nesting level, or halts the parse when MAX_NESTING are open.
bool enterLevel() {
    if (depth >= MAX_NESTING) {
        syntaxError("Nesting too deep\n");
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

// declaration: type-keyword identifier { "," identifier }
SyntaxNode* delc() {
    SyntaxNode* d = newDelcNode(declType(token));
    SyntaxNode* names = varlist();  // consumes the keyword too, even without a node
    if (d != nullptr) d->children[0] = names;
    return d;
}

// The names of one declaration, chained through children[0]. The token after
// the keyword or "," names the variable whatever it is, then must be an identifier.
SyntaxNode* varlist() {
    SyntaxNode* first = nullptr;
    SyntaxNode* last = nullptr;
    do {
        advance();  // the keyword, then each ","
        SyntaxNode* n = newNamedExpNode(EXP_ID, tokenString);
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

SyntaxNode* statement() {
    switch (token) {
    case TK_IF: return if_stmt();
    case TK_REPEAT: return repeat_stmt();
    case TK_READ: return read_stmt();
    case TK_WRITE: return write_stmt();
    case TK_DO: return while_stmt();
    case TK_ID: return assign_stmt();
    default:
        unexpectedToken(false);
        skipToken();  // the offending token
        return nullptr;
    }
}

// do-while: "do" statement-sequence "while" exp
SyntaxNode* while_stmt() {
    if (!enterLevel()) return nullptr;
    SyntaxNode* t = newStmtNode(STMT_WHILE);
    match(TK_DO);
    SyntaxNode* body = stmt_sequence();
    match(TK_WHILE);
    SyntaxNode* condition = exp();
    if (t != nullptr) {
        t->children[0] = body;
        t->children[1] = condition;
    }
    leaveLevel();
    return t;
}

// if: "if" exp "then" statement-sequence [ "else" statement-sequence ] "end"
SyntaxNode* if_stmt() {
    if (!enterLevel()) return nullptr;
    SyntaxNode* t = newStmtNode(STMT_IF);
    match(TK_IF);
    SyntaxNode* condition = exp();
    match(TK_THEN);
    SyntaxNode* thenPart = stmt_sequence();
    SyntaxNode* elsePart = nullptr;
    if (token == TK_ELSE) {
        match(TK_ELSE);
        elsePart = stmt_sequence();
    }
    match(TK_END);
    if (t != nullptr) {
        t->children[0] = condition;
        t->children[1] = thenPart;
        t->children[2] = elsePart;
    }
    leaveLevel();
    return t;
}

// repeat: "repeat" statement-sequence "until" exp
SyntaxNode* repeat_stmt() {
    if (!enterLevel()) return nullptr;
    SyntaxNode* t = newStmtNode(STMT_REPEAT);
    match(TK_REPEAT);
    SyntaxNode* body = stmt_sequence();
    match(TK_UNTIL);
    SyntaxNode* condition = exp();
    if (t != nullptr) {
        t->children[0] = body;
        t->children[1] = condition;
    }
    leaveLevel();
    return t;
}

// assignment: identifier ":=" exp
SyntaxNode* assign_stmt() {
    SyntaxNode* t = newStmtNode(STMT_ASSIGN);
    if (t != nullptr && token == TK_ID) t->attribute.name = copyTokenText(tokenString);
    match(TK_ID);
    match(TK_ASSIGN);
    SyntaxNode* value = exp();
    if (t != nullptr) t->children[0] = value;
    return t;
}

// read: "read" identifier
SyntaxNode* read_stmt() {
    SyntaxNode* t = newStmtNode(STMT_READ);
    match(TK_READ);
    if (t != nullptr && token == TK_ID) t->attribute.name = copyTokenText(tokenString);
    match(TK_ID);
    return t;
}

// write: "write" exp
SyntaxNode* write_stmt() {
    SyntaxNode* t = newStmtNode(STMT_WRITE);
    match(TK_WRITE);
    SyntaxNode* value = exp();
    if (t != nullptr) t->children[0] = value;
    return t;
}

// The operator in the lookahead over left, its right operand parsed by
// Operand (a template argument, so the rule is inlined, not called through a
// pointer). Without memory for the node the operator is still consumed and
// the operand parsed, and left stays the result: the operand never takes the
// place of the missing operator.
template <SyntaxNode* (*Operand)()>
INLINE_RULE SyntaxNode* binary(SyntaxNode* left) {
    SyntaxNode* p = newExpNode(EXP_OP);
    if (p != nullptr) {
        p->children[0] = left;
        p->attribute.op = token;
    }
    match(token);
    SyntaxNode* right = Operand();
    if (p == nullptr) return left;
    p->children[1] = right;
    return p;
}

// exp: simple_exp [ comparison simple_exp ]; a second comparison is left to the caller.
SyntaxNode* exp() {
    SyntaxNode* t = simple_exp();
    if (isComparison(token)) t = binary<simple_exp>(t);
    return t;
}

// simple_exp: term { ("+" | "-") term }, left-associative.
// Inlined, with term and factor, into exp: a leaf then costs one call, not four.
INLINE_RULE SyntaxNode* simple_exp() {
    SyntaxNode* t = term();
    while (token == TK_PLUS || token == TK_MINUS) t = binary<term>(t);
    return t;
}

// term: factor { ("*" | "/") factor }, left-associative
INLINE_RULE SyntaxNode* term() {
    SyntaxNode* t = factor();
    while (token == TK_STAR || token == TK_SLASH) t = binary<factor>(t);
    return t;
}

// factor: "true" | "false" | identifier | integer | string | float | "(" exp ")"
INLINE_RULE SyntaxNode* factor() {
    SyntaxNode* t = nullptr;
    // The two commonest factors are tested before the switch, whose jump costs more.
    if (token == TK_ID) {
        t = newNamedExpNode(EXP_ID, tokenString);
        advance();
        return t;
    }
    if (token == TK_INTLIT) {
        t = newExpNode(EXP_INT);
        if (t != nullptr) t->attribute.value = integerValue(tokenString);
        advance();
        return t;
    }
    switch (token) {
    case TK_TRUE:
    case TK_FALSE:
        t = newNamedExpNode(EXP_BOOL, tokenString);
        advance();
        break;
    case TK_STRLIT:
        t = newNamedExpNode(EXP_STRING, tokenString);  // quotes included
        advance();
        break;
    case TK_FLOATLIT:
        t = newNamedExpNode(EXP_FLOAT, tokenString);  // kept as written
        advance();
        break;
    case TK_LPAREN:
        if (!enterLevel()) return nullptr;
        match(TK_LPAREN);
        t = exp();  // parentheses make no node
        match(TK_RPAREN);
        leaveLevel();
        break;
    default:
        unexpectedToken(false);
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
    token = getToken();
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
    if (token != TK_EOF) syntaxError("Code ends before file\n");
    SyntaxNode* p = newProgNode();
    if (p != nullptr) p->children[0] = head;
    return p;
}
