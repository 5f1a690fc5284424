// The grammar as data: the productions it prints, its sets against a table
// written by hand from the grammar, its prediction table, and the LL(1)
// check, which must also find the conflicts of grammars made to have them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "parser/grammar.h"
#include "parser/rules.h"
#include "scanner/scanner.h"

namespace {

TokenSet kinds(std::initializer_list<TokenType> list) {
    TokenSet s = 0;
    for (TokenType t : list) s |= tokenBit(t);
    return s;
}

std::string names(TokenSet s) {
    std::string out;
    for (int k = 0; k < TOKEN_KIND_COUNT; ++k) {
        if ((s & tokenBit(k)) != 0) out += std::to_string(k) + " ";
    }
    return out;
}

const TokenSet STATEMENT_START = kinds({TK_IF, TK_REPEAT, TK_READ, TK_WRITE, TK_DO, TK_ID});
const TokenSet FACTOR_START = kinds({TK_TRUE, TK_FALSE, TK_ID, TK_INTLIT, TK_STRLIT, TK_FLOATLIT, TK_LPAREN});
const TokenSet TYPES = kinds({TK_INT, TK_BOOL, TK_STRING, TK_FLOAT, TK_DOUBLE});
const TokenSet ENDS_SEQUENCE = kinds({TK_EOF, TK_END, TK_ELSE, TK_UNTIL, TK_WHILE});
const TokenSet AFTER_STATEMENT = ENDS_SEQUENCE | tokenBit(TK_SEMI);
const TokenSet AFTER_EXP = AFTER_STATEMENT | kinds({TK_THEN, TK_RPAREN});
const TokenSet COMPARISONS = kinds({TK_LT, TK_EQ, TK_LE, TK_GT, TK_GE});
const TokenSet AFTER_SIMPLE_EXP = AFTER_EXP | COMPARISONS;
const TokenSet AFTER_TERM = AFTER_SIMPLE_EXP | kinds({TK_PLUS, TK_MINUS});
const TokenSet AFTER_FACTOR = AFTER_TERM | kinds({TK_STAR, TK_SLASH});

TEST(Grammar, ProductionsAsTheTracePrintsThem) {
    const char* const expected[RULE_COUNT] = {
        "{ delc \";\" } stmt_sequence end-of-input",
        "type-keyword varlist",
        "identifier { \",\" identifier }",
        "statement { \";\" statement }",
        "if_stmt | repeat_stmt | read_stmt | write_stmt | while_stmt | assign_stmt",
        "\"do\" stmt_sequence \"while\" exp",
        "\"if\" exp \"then\" stmt_sequence [ \"else\" stmt_sequence ] \"end\"",
        "\"repeat\" stmt_sequence \"until\" exp",
        "identifier \":=\" exp",
        "\"read\" identifier",
        "\"write\" exp",
        "simple_exp [ ( \"<\" | \"=\" | \"<=\" | \">\" | \">=\" ) simple_exp ]",
        "term { ( \"+\" | \"-\" ) term }",
        "factor { ( \"*\" | \"/\" ) factor }",
        "\"true\" | \"false\" | identifier | integer | string | float | \"(\" exp \")\"",
    };
    ASSERT_TRUE(grammarSets().valid);
    for (int r = 0; r < RULE_COUNT; ++r) {
        SCOPED_TRACE(production(r)->rule);
        EXPECT_STREQ(production(r)->body, expected[r]);
        EXPECT_FALSE(grammarSets().production[r].cut);
    }
    EXPECT_EQ(production(-1), nullptr);
    EXPECT_EQ(production(RULE_COUNT), nullptr);
}

TEST(Grammar, SetsAsWorkedOutByHand) {
    struct Row {
        Rule rule;
        TokenSet first;
        TokenSet follow;
    };
    const Row rows[] = {
        {RULE_PARSE, TYPES | STATEMENT_START, 0},
        {RULE_DELC, TYPES, tokenBit(TK_SEMI)},
        {RULE_VARLIST, tokenBit(TK_ID), tokenBit(TK_SEMI)},
        {RULE_STMT_SEQUENCE, STATEMENT_START, ENDS_SEQUENCE},
        {RULE_STATEMENT, STATEMENT_START, AFTER_STATEMENT},
        {RULE_WHILE_STMT, tokenBit(TK_DO), AFTER_STATEMENT},
        {RULE_IF_STMT, tokenBit(TK_IF), AFTER_STATEMENT},
        {RULE_REPEAT_STMT, tokenBit(TK_REPEAT), AFTER_STATEMENT},
        {RULE_ASSIGN_STMT, tokenBit(TK_ID), AFTER_STATEMENT},
        {RULE_READ_STMT, tokenBit(TK_READ), AFTER_STATEMENT},
        {RULE_WRITE_STMT, tokenBit(TK_WRITE), AFTER_STATEMENT},
        {RULE_EXP, FACTOR_START, AFTER_EXP},
        {RULE_SIMPLE_EXP, FACTOR_START, AFTER_SIMPLE_EXP},
        {RULE_TERM, FACTOR_START, AFTER_TERM},
        {RULE_FACTOR, FACTOR_START, AFTER_FACTOR},
    };
    ASSERT_EQ(std::size(rows), static_cast<std::size_t>(RULE_COUNT));
    for (const Row& row : rows) {
        SCOPED_TRACE(production(row.rule)->rule);
        EXPECT_EQ(names(firstSet(row.rule)), names(row.first));
        EXPECT_EQ(names(followSet(row.rule)), names(row.follow));
        EXPECT_FALSE(isNullable(row.rule));  // every rule reads at least one token
    }
    EXPECT_EQ(firstSet(RULE_COUNT), 0u);
}

TEST(Grammar, IsLL1) {
    const GrammarSets& g = grammarSets();
    ASSERT_TRUE(g.valid);
    for (int i = 0; i < g.conflictCount && i < MAX_GRAMMAR_CONFLICTS; ++i) {
        ADD_FAILURE() << production(g.conflicts[i].rule)->rule << ": alternatives " << g.conflicts[i].first << " and "
                      << g.conflicts[i].second << " both start with kinds " << names(g.conflicts[i].kinds);
    }
    EXPECT_EQ(g.conflictCount, 0);
}

// Each rule's row of the prediction table, written out: what predicts each
// alternative, and the one taken on any other lookahead.
TEST(Grammar, PredictionTable) {
    struct Row {
        Rule rule;
        std::initializer_list<TokenSet> predict;
        int recovery;
    };
    const Row rows[] = {
        {RULE_PARSE, {TYPES, STATEMENT_START}, CHOSE_STATEMENTS},
        {RULE_VARLIST, {tokenBit(TK_COMMA), tokenBit(TK_SEMI)}, CHOSE_LAST_NAME},
        {RULE_STMT_SEQUENCE, {tokenBit(TK_SEMI), ENDS_SEQUENCE}, CHOSE_ANOTHER_STATEMENT},
        {RULE_STATEMENT,
         {tokenBit(TK_IF), tokenBit(TK_REPEAT), tokenBit(TK_READ), tokenBit(TK_WRITE), tokenBit(TK_DO), tokenBit(TK_ID),
          0},
         CHOSE_NO_STATEMENT},
        {RULE_IF_STMT, {tokenBit(TK_ELSE), tokenBit(TK_END)}, CHOSE_NO_ELSE},
        {RULE_EXP, {COMPARISONS, AFTER_EXP}, CHOSE_NO_OPERATOR},
        {RULE_SIMPLE_EXP, {kinds({TK_PLUS, TK_MINUS}), AFTER_SIMPLE_EXP}, CHOSE_NO_OPERATOR},
        {RULE_TERM, {kinds({TK_STAR, TK_SLASH}), AFTER_TERM}, CHOSE_NO_OPERATOR},
        {RULE_FACTOR,
         {kinds({TK_TRUE, TK_FALSE}), tokenBit(TK_ID), tokenBit(TK_INTLIT), tokenBit(TK_STRLIT), tokenBit(TK_FLOATLIT),
          tokenBit(TK_LPAREN), 0},
         CHOSE_NO_FACTOR},
    };
    int deciding = 0;
    for (int r = 0; r < RULE_COUNT; ++r) deciding += decisionItem(r) >= 0 ? 1 : 0;
    EXPECT_EQ(deciding, static_cast<int>(std::size(rows)));
    for (const Row& row : rows) {
        const Production* p = production(row.rule);
        SCOPED_TRACE(p->rule);
        ASSERT_GE(decisionItem(row.rule), 0);
        ASSERT_EQ(p->alternativeCount, static_cast<int>(row.predict.size()));
        TokenSet all = 0;
        int a = 0;
        for (TokenSet s : row.predict) {
            EXPECT_EQ(names(predictSet(row.rule, a)), names(s)) << "alternative " << p->alternatives[a];
            all |= s;
            ++a;
        }
        EXPECT_EQ(names(entrySet(row.rule)), names(all));
        EXPECT_EQ(p->recovery, row.recovery);
    }
    // the errors' expected sets
    EXPECT_EQ(firstSet(RULE_STATEMENT), STATEMENT_START);
    EXPECT_EQ(firstSet(RULE_FACTOR), FACTOR_START);
}

TEST(Grammar, ReasonsAndTheirSets) {
    struct Case {
        Rule rule;
        int alternative;
        TokenType lookahead;
        bool halted;
        DecisionReason because;
        TokenSet set;
    };
    const Case cases[] = {
        {RULE_STATEMENT, CHOSE_IF_STMT, TK_IF, false, BECAUSE_FIRST, tokenBit(TK_IF)},
        {RULE_SIMPLE_EXP, CHOSE_NO_OPERATOR, TK_THEN, false, BECAUSE_FOLLOW, AFTER_SIMPLE_EXP},
        {RULE_STMT_SEQUENCE, CHOSE_ANOTHER_STATEMENT, TK_WRITE, false, BECAUSE_RECOVERY,
         ENDS_SEQUENCE | tokenBit(TK_SEMI)},
        {RULE_STATEMENT, CHOSE_NO_STATEMENT, TK_SEMI, false, BECAUSE_RECOVERY, STATEMENT_START},
        {RULE_TERM, CHOSE_NO_OPERATOR, TK_EOF, true, BECAUSE_HALTED, 0},
        {RULE_PARSE, CHOSE_STATEMENTS, TK_READ, false, BECAUSE_FOLLOW, STATEMENT_START},
        // a choice against the table: the lookahead has an entry, not this one
        {RULE_STATEMENT, CHOSE_IF_STMT, TK_READ, false, BECAUSE_RECOVERY, STATEMENT_START},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(production(c.rule)->rule) + " " + production(c.rule)->alternatives[c.alternative]);
        DecisionReason because = reasonFor(c.rule, c.alternative, c.lookahead, c.halted);
        EXPECT_EQ(because, c.because);
        EXPECT_EQ(names(reasonSet(c.rule, c.alternative, because)), names(c.set));
    }
}

TEST(Grammar, SetNames) {
    struct Case {
        Rule rule;
        int alternative;  // -1: the rule's entries
        const char* name;
    };
    const Case cases[] = {
        {RULE_STATEMENT, CHOSE_IF_STMT, "FIRST(if_stmt)"},
        {RULE_STATEMENT, CHOSE_NO_STATEMENT, ""},
        {RULE_STATEMENT, -1, "FIRST(statement)"},
        {RULE_FACTOR, CHOSE_BOOL, "FIRST(\"true\" | \"false\")"},
        {RULE_FACTOR, CHOSE_PARENTHESES, "FIRST(\"(\" exp \")\")"},
        {RULE_SIMPLE_EXP, CHOSE_OPERATOR, "FIRST(( \"+\" | \"-\" ) term)"},
        {RULE_SIMPLE_EXP, CHOSE_NO_OPERATOR, "FOLLOW(simple_exp)"},
        {RULE_STMT_SEQUENCE, -1, "FIRST(\";\" statement) \xE2\x88\xAA FOLLOW(stmt_sequence)"},
        {RULE_PARSE, CHOSE_STATEMENTS, "FIRST(stmt_sequence)"},
        {RULE_IF_STMT, CHOSE_NO_ELSE, "FIRST(\"end\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(production(c.rule)->rule);
        EXPECT_STREQ(c.alternative < 0 ? entryName(c.rule) : predictName(c.rule, c.alternative), c.name);
    }
}

// Small grammars of two rules, each made to have a fault (rule numbers 0 and 1).
TEST(Grammar, CheckFindsConflicts) {
    const char* const twoNames[] = {"s", "a"};
    struct Case {
        const char* what;
        std::initializer_list<GrammarItem> items;
        int conflicts;
        TokenSet kinds;  // of the first conflict
    };
    const Case cases[] = {
        {"two ways start alike",
         {choice(2), ruleRef(1), sequence(2), word(TK_ID, "x"), word(TK_SEMI, ";"), word(TK_ID, "x")},
         1,
         tokenBit(TK_ID)},
        {"an option whose body may follow it",
         {sequence(2), option(1), word(TK_ID, "x"), word(TK_ID, "x"), word(TK_SEMI, ";")},
         1,
         tokenBit(TK_ID)},
        {"a loop that can be empty",
         {sequence(2), repetition(1), ruleRef(1), word(TK_EOF, "end"), option(1), word(TK_ID, "x")},
         2,
         tokenBit(TK_EOF)},
        {"none", {sequence(2), ruleRef(1), word(TK_EOF, "end"), choice(2), word(TK_ID, "x"), word(TK_SEMI, ";")}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GrammarSets g{};
        analyseGrammar(c.items.begin(), static_cast<int>(c.items.size()), twoNames, 2, g);
        ASSERT_TRUE(g.valid);
        EXPECT_EQ(g.conflictCount, c.conflicts);
        if (c.conflicts > 0) {
            EXPECT_EQ(names(g.conflicts[0].kinds), names(c.kinds));
        }
    }
}

TEST(Grammar, MalformedItemsAreRefused) {
    const char* const oneName[] = {"s"};
    struct Case {
        const char* what;
        std::initializer_list<GrammarItem> items;
    };
    const Case cases[] = {
        {"parts past the end", {sequence(3), word(TK_ID, "x")}},
        {"a reference to no rule", {sequence(2), word(TK_ID, "x"), ruleRef(4)}},
        {"items left over", {word(TK_ID, "x"), word(TK_ID, "x")}},
        {"a composite without parts", {choice(0)}},
        {"a terminal of no kind", {named(0, "nothing")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GrammarSets g{};
        analyseGrammar(c.items.begin(), static_cast<int>(c.items.size()), oneName, 1, g);
        EXPECT_FALSE(g.valid);
    }
}

}  // namespace
