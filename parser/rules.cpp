// The parser's grammar, one tree of items per rule of parser.cpp in the order
// of the Rule numbers, and the table of each rule's decision. Everything
// else (the productions, the sets, the prediction table) is worked out from
// the items once, on first use.
#include "parser/rules.h"

#include <iterator>

#include "scanner/scanner.h"

namespace {

constexpr TokenSet TYPE_KEYWORDS =
    tokenBit(TK_INT) | tokenBit(TK_BOOL) | tokenBit(TK_STRING) | tokenBit(TK_FLOAT) | tokenBit(TK_DOUBLE);
const char UNION[] = " \xE2\x88\xAA ";  // between two sets named: U+222A in UTF-8

constexpr GrammarItem IDENTIFIER = named(tokenBit(TK_ID), "identifier");

// A rule a line or two, its nested parts indented; one item a line would take a hundred.
// clang-format off
constexpr GrammarItem ITEMS[] = {
    // parse: { delc ";" } stmt_sequence end-of-input
    sequence(3), repetition(2), ruleRef(RULE_DELC), word(TK_SEMI, ";"),
                 ruleRef(RULE_STMT_SEQUENCE), named(tokenBit(TK_EOF), "end-of-input"),
    // delc: type-keyword varlist
    sequence(2), named(TYPE_KEYWORDS, "type-keyword"), ruleRef(RULE_VARLIST),
    // varlist: identifier { "," identifier }
    sequence(2), IDENTIFIER, repetition(2), word(TK_COMMA, ","), IDENTIFIER,
    // stmt_sequence: statement { ";" statement }
    sequence(2), ruleRef(RULE_STATEMENT), repetition(2), word(TK_SEMI, ";"), ruleRef(RULE_STATEMENT),
    // statement: if_stmt | repeat_stmt | read_stmt | write_stmt | while_stmt | assign_stmt
    choice(6), ruleRef(RULE_IF_STMT), ruleRef(RULE_REPEAT_STMT), ruleRef(RULE_READ_STMT), ruleRef(RULE_WRITE_STMT),
               ruleRef(RULE_WHILE_STMT), ruleRef(RULE_ASSIGN_STMT),
    // while_stmt: "do" stmt_sequence "while" exp
    sequence(4), word(TK_DO, "do"), ruleRef(RULE_STMT_SEQUENCE), word(TK_WHILE, "while"), ruleRef(RULE_EXP),
    // if_stmt: "if" exp "then" stmt_sequence [ "else" stmt_sequence ] "end"
    sequence(6), word(TK_IF, "if"), ruleRef(RULE_EXP), word(TK_THEN, "then"), ruleRef(RULE_STMT_SEQUENCE),
                 option(2), word(TK_ELSE, "else"), ruleRef(RULE_STMT_SEQUENCE),
                 word(TK_END, "end"),
    // repeat_stmt: "repeat" stmt_sequence "until" exp
    sequence(4), word(TK_REPEAT, "repeat"), ruleRef(RULE_STMT_SEQUENCE), word(TK_UNTIL, "until"), ruleRef(RULE_EXP),
    // assign_stmt: identifier ":=" exp
    sequence(3), IDENTIFIER, word(TK_ASSIGN, ":="), ruleRef(RULE_EXP),
    // read_stmt: "read" identifier
    sequence(2), word(TK_READ, "read"), IDENTIFIER,
    // write_stmt: "write" exp
    sequence(2), word(TK_WRITE, "write"), ruleRef(RULE_EXP),
    // exp: simple_exp [ ( "<" | "=" | "<=" | ">" | ">=" ) simple_exp ]
    sequence(2), ruleRef(RULE_SIMPLE_EXP),
                 option(2), choice(5), word(TK_LT, "<"), word(TK_EQ, "="), word(TK_LE, "<="), word(TK_GT, ">"),
                              word(TK_GE, ">="),
                   ruleRef(RULE_SIMPLE_EXP),
    // simple_exp: term { ( "+" | "-" ) term }
    sequence(2), ruleRef(RULE_TERM), repetition(2), choice(2), word(TK_PLUS, "+"), word(TK_MINUS, "-"),
                                                    ruleRef(RULE_TERM),
    // term: factor { ( "*" | "/" ) factor }
    sequence(2), ruleRef(RULE_FACTOR), repetition(2), choice(2), word(TK_STAR, "*"), word(TK_SLASH, "/"),
                                                      ruleRef(RULE_FACTOR),
    // factor: "true" | "false" | identifier | integer | string | float | "(" exp ")"
    // ("true" and "false" are one way: both make a bool leaf)
    choice(6), choice(2), word(TK_TRUE, "true"), word(TK_FALSE, "false"),
               IDENTIFIER, named(tokenBit(TK_INTLIT), "integer"), named(tokenBit(TK_STRLIT), "string"),
               named(tokenBit(TK_FLOATLIT), "float"),
               sequence(3), word(TK_LPAREN, "("), ruleRef(RULE_EXP), word(TK_RPAREN, ")"),
};
// clang-format on
constexpr int ITEM_COUNT = static_cast<int>(std::size(ITEMS));
static_assert(ITEM_COUNT <= MAX_GRAMMAR_ITEMS, "room for the items");
static_assert(MAX_ALTERNATIVES <= MAX_DECISION_ALTERNATIVES, "room for the alternatives");

// Each rule's decision: the alternatives as the trace spells them, numbered
// as parser/rules.h numbers them (a choice's ways in order, then its repair;
// into an option or loop, then past it), the one taken on a lookahead with
// no entry, and what taking it means then.
struct DecisionRow {
    const char* rule;
    int alternativeCount;
    int recovery;
    const char* alternatives[MAX_ALTERNATIVES];
    const char* repair;
};

constexpr DecisionRow ROWS[] = {
    {"parse", 2, CHOSE_STATEMENTS, {"delc", "stmt_sequence"}, "so the statements begin"},
    {"delc", 0, -1, {}, ""},
    {"varlist", 2, CHOSE_LAST_NAME, {"\",\" identifier", "end of the names"}, "so the names end"},
    {"stmt_sequence",
     2,
     CHOSE_ANOTHER_STATEMENT,
     {"\";\" statement", "end of the sequence"},
     "so a \";\" is taken as missing"},
    {"statement",
     7,
     CHOSE_NO_STATEMENT,
     {"if_stmt", "repeat_stmt", "read_stmt", "write_stmt", "while_stmt", "assign_stmt", "skip the token"},
     "so the token is skipped"},
    {"while_stmt", 0, -1, {}, ""},
    {"if_stmt", 2, CHOSE_NO_ELSE, {"else part", "no else part"}, "so there is no else part"},
    {"repeat_stmt", 0, -1, {}, ""},
    {"assign_stmt", 0, -1, {}, ""},
    {"read_stmt", 0, -1, {}, ""},
    {"write_stmt", 0, -1, {}, ""},
    {"exp", 2, CHOSE_NO_OPERATOR, {"comparison", "no comparison"}, "so there is no comparison"},
    {"simple_exp", 2, CHOSE_NO_OPERATOR, {"( \"+\" | \"-\" ) term", "end of the sum"}, "so the sum ends"},
    {"term", 2, CHOSE_NO_OPERATOR, {"( \"*\" | \"/\" ) factor", "end of the product"}, "so the product ends"},
    {"factor",
     7,
     CHOSE_NO_FACTOR,
     {"\"true\" | \"false\"", "identifier", "integer", "string", "float", "\"(\" exp \")\"", "skip the token"},
     "so the token is skipped"},
};
static_assert(std::size(ROWS) == RULE_COUNT, "a decision row per rule");

struct Decision {
    int item;  // -1: none
    TokenSet predict[MAX_ALTERNATIVES];
    TokenSet entries;
    GrammarText predictName[MAX_ALTERNATIVES];
    GrammarText entryName;
};

struct Tables {
    GrammarSets sets;
    Production productions[RULE_COUNT];
    Decision decisions[RULE_COUNT];
};

// "FIRST(...)" of the sibling items from `from` up to `to`, or only as far
// as the first that cannot be empty unless `whole`.
void firstName(const Tables& t, const char* const* names, int from, int to, bool whole, GrammarText& out) {
    int last = to;
    if (!whole) {
        last = from;
        while (last < to && t.sets.nullable[last]) last = t.sets.end[last];
        if (last < to) last = t.sets.end[last];
    }
    appendText(out, "FIRST(");
    itemsText(ITEMS, t.sets, names, from, last, out);
    appendText(out, ")");
}

// What predicts leaving the option or loop `item`: what comes after it in its
// sequence, or, where it ends the rule, what follows the rule.
void leaveName(const Tables& t, const char* const* names, int rule, int item, GrammarText& out) {
    int parent = t.sets.parent[item];
    int rest = t.sets.end[item];
    if (parent >= 0 && ITEMS[parent].kind == ITEM_SEQUENCE && rest < t.sets.end[parent]) {
        firstName(t, names, rest, t.sets.end[parent], false, out);
        bool nullable = true;
        for (int c = rest; c < t.sets.end[parent]; c = t.sets.end[c]) nullable = nullable && t.sets.nullable[c];
        if (!nullable) return;
        appendText(out, UNION);
    }
    appendText(out, "FOLLOW(");
    appendText(out, names[rule]);
    appendText(out, ")");
}

void describeDecision(Tables& t, const char* const* names, int rule) {
    Decision& d = t.decisions[rule];
    const GrammarSets& g = t.sets;
    d.item = -1;
    for (int i = g.root[rule]; i < g.end[g.root[rule]] && d.item < 0; ++i) {
        ItemKind k = ITEMS[i].kind;
        if (k == ITEM_CHOICE || k == ITEM_OPTION || k == ITEM_REPEAT) d.item = i;
    }
    if (d.item < 0) return;
    bool isChoice = ITEMS[d.item].kind == ITEM_CHOICE;
    int way = d.item + 1;
    for (int a = 0; a < ROWS[rule].alternativeCount; ++a) {
        d.predict[a] = predictOf(ITEMS, g, d.item, a);
        d.entries |= d.predict[a];
        if (isChoice && way < g.end[d.item]) {
            firstName(t, names, way, g.end[way], true, d.predictName[a]);
            way = g.end[way];
        } else if (!isChoice && a == 0) {
            firstName(t, names, d.item + 1, g.end[d.item], true, d.predictName[a]);
        } else if (!isChoice && a == 1) {
            leaveName(t, names, rule, d.item, d.predictName[a]);
        }
    }
    if (isChoice && d.item == g.root[rule]) {
        appendText(d.entryName, "FIRST(");
        appendText(d.entryName, names[rule]);
        appendText(d.entryName, ")");
        return;
    }
    for (int a = 0; a < ROWS[rule].alternativeCount; ++a) {
        if (d.predictName[a].length == 0) continue;
        if (d.entryName.length != 0) appendText(d.entryName, UNION);
        appendText(d.entryName, d.predictName[a].bytes);
    }
}

Tables build() {
    Tables t{};
    const char* names[RULE_COUNT];
    for (int r = 0; r < RULE_COUNT; ++r) names[r] = ROWS[r].rule;
    analyseGrammar(ITEMS, ITEM_COUNT, names, RULE_COUNT, t.sets);
    for (int r = 0; r < RULE_COUNT; ++r) {
        const DecisionRow& row = ROWS[r];
        Production& p = t.productions[r];
        p.rule = row.rule;
        p.body = t.sets.production[r].bytes;
        p.alternativeCount = row.alternativeCount;
        for (int a = 0; a < row.alternativeCount; ++a) p.alternatives[a] = row.alternatives[a];
        p.recovery = row.recovery;
        p.repair = row.repair;
        describeDecision(t, names, r);
    }
    return t;
}

// Worked out on first use, and never written again.
const Tables& tables() {
    static const Tables t = build();
    return t;
}

bool isRule(int rule) { return rule >= 0 && rule < RULE_COUNT; }

const Decision* decisionOf(int rule, int alternative) {
    if (!isRule(rule) || alternative < 0 || alternative >= ROWS[rule].alternativeCount) return nullptr;
    return &tables().decisions[rule];
}

}  // namespace

const Production* production(int rule) { return isRule(rule) ? &tables().productions[rule] : nullptr; }

const GrammarItem* grammarItems() { return ITEMS; }
const GrammarSets& grammarSets() { return tables().sets; }
int decisionItem(int rule) { return isRule(rule) ? tables().decisions[rule].item : -1; }

TokenSet firstSet(int rule) { return isRule(rule) ? tables().sets.ruleFirst[rule] : 0; }
TokenSet followSet(int rule) { return isRule(rule) ? tables().sets.ruleFollow[rule] : 0; }
bool isNullable(int rule) { return isRule(rule) && tables().sets.ruleNullable[rule]; }

TokenSet predictSet(int rule, int alternative) {
    const Decision* d = decisionOf(rule, alternative);
    return d != nullptr ? d->predict[alternative] : 0;
}

TokenSet entrySet(int rule) { return isRule(rule) ? tables().decisions[rule].entries : 0; }

bool leavesItem(int rule, int alternative) {
    const Decision* d = decisionOf(rule, alternative);
    return d != nullptr && d->item >= 0 && ITEMS[d->item].kind != ITEM_CHOICE && alternative == 1;
}

const char* predictName(int rule, int alternative) {
    const Decision* d = decisionOf(rule, alternative);
    return d != nullptr ? d->predictName[alternative].bytes : "";
}

const char* entryName(int rule) { return isRule(rule) ? tables().decisions[rule].entryName.bytes : ""; }

DecisionReason reasonFor(int rule, int alternative, int lookahead, bool halted) {
    if (halted) return BECAUSE_HALTED;
    if (lookahead < 0 || lookahead >= TOKEN_KIND_COUNT || (predictSet(rule, alternative) & tokenBit(lookahead)) == 0) {
        return BECAUSE_RECOVERY;
    }
    return leavesItem(rule, alternative) ? BECAUSE_FOLLOW : BECAUSE_FIRST;
}

TokenSet reasonSet(int rule, int alternative, DecisionReason because) {
    switch (because) {
    case BECAUSE_FIRST:
    case BECAUSE_FOLLOW: return predictSet(rule, alternative);
    case BECAUSE_RECOVERY: return entrySet(rule);
    case BECAUSE_HALTED: return 0;
    }
    return 0;
}
