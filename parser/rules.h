// The parser's grammar as data: its fifteen rules as items (parser/grammar.h),
// each rule's name as the code spells it, the production printed from its
// items, and the alternatives its decision chooses between with the
// lookahead kinds that predict each. The parser reports its course by these
// numbers and takes the errors' expected sets from here; daxo-dump and the
// playground print the grammar from this one table.
#pragma once

#include "base/record.h"
#include "parser/grammar.h"

enum Rule : int {
    RULE_PARSE = 0,
    RULE_DELC = 1,
    RULE_VARLIST = 2,
    RULE_STMT_SEQUENCE = 3,
    RULE_STATEMENT = 4,
    RULE_WHILE_STMT = 5,
    RULE_IF_STMT = 6,
    RULE_REPEAT_STMT = 7,
    RULE_ASSIGN_STMT = 8,
    RULE_READ_STMT = 9,
    RULE_WRITE_STMT = 10,
    RULE_EXP = 11,
    RULE_SIMPLE_EXP = 12,
    RULE_TERM = 13,
    RULE_FACTOR = 14,
    RULE_COUNT = 15,
};

// The alternatives of each decision, numbered as in the rule's row of the table.
enum ParseChoice : int { CHOSE_DECLARATION = 0, CHOSE_STATEMENTS = 1 };
enum VarlistChoice : int { CHOSE_ANOTHER_NAME = 0, CHOSE_LAST_NAME = 1 };
enum SequenceChoice : int { CHOSE_ANOTHER_STATEMENT = 0, CHOSE_SEQUENCE_END = 1 };
enum StatementChoice : int {
    CHOSE_IF_STMT = 0,
    CHOSE_REPEAT_STMT = 1,
    CHOSE_READ_STMT = 2,
    CHOSE_WRITE_STMT = 3,
    CHOSE_WHILE_STMT = 4,
    CHOSE_ASSIGN_STMT = 5,
    CHOSE_NO_STATEMENT = 6,
};
enum IfChoice : int { CHOSE_ELSE = 0, CHOSE_NO_ELSE = 1 };
enum OperatorChoice : int { CHOSE_OPERATOR = 0, CHOSE_NO_OPERATOR = 1 };  // exp, simple_exp and term
enum FactorChoice : int {
    CHOSE_BOOL = 0,
    CHOSE_ID = 1,
    CHOSE_INTEGER = 2,
    CHOSE_STRING = 3,
    CHOSE_FLOAT = 4,
    CHOSE_PARENTHESES = 5,
    CHOSE_NO_FACTOR = 6,
};

constexpr int MAX_ALTERNATIVES = 7;

struct Production {
    const char* rule;      // "if_stmt"
    const char* body;      // "\"if\" exp \"then\" stmt_sequence [ \"else\" stmt_sequence ] \"end\""
    int alternativeCount;  // of its decisions; 0 for a rule that decides nothing
    const char* alternatives[MAX_ALTERNATIVES];
    int recovery;        // the alternative taken on a lookahead that predicts none; -1 for none
    const char* repair;  // what taking it means then: "so the token is skipped"
};

// The row of rule, or null for a number that is no rule.
const Production* production(int rule);

// The grammar's items and what follows from them (parser/grammar.h).
const GrammarItem* grammarItems();
const GrammarSets& grammarSets();
// The choice, option or loop whose ways are the rule's alternatives (its
// first one), or -1 for a rule that decides nothing.
int decisionItem(int rule);

// What a rule can start with and what can follow it; 0 for no rule. The
// errors' expected sets are these, or the one kind a match expects.
TokenSet firstSet(int rule);
TokenSet followSet(int rule);
bool isNullable(int rule);

// The lookahead kinds on which rule takes alternative (0 for its recovery
// alternative where that is no way of the grammar), and those with any entry.
TokenSet predictSet(int rule, int alternative);
TokenSet entrySet(int rule);
// Whether the alternative leaves an option or loop rather than entering a way.
bool leavesItem(int rule, int alternative);
// The set that predicts the alternative, named: "FIRST(if_stmt)",
// "FOLLOW(simple_exp)"; and the kinds with an entry: "FIRST(statement)".
const char* predictName(int rule, int alternative);
const char* entryName(int rule);

// Why the rule took alternative on the lookahead kind (TK_EOF once halted).
DecisionReason reasonFor(int rule, int alternative, int lookahead, bool halted);
// The set the reason refers to: the alternative's predict set, the entries
// that the lookahead missed, or none after the halt.
TokenSet reasonSet(int rule, int alternative, DecisionReason because);
