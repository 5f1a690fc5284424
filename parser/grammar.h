// A grammar as data and what follows from it: each rule one tree of items
// (sequence, choice, option, repetition, terminals by token kind, rule
// references), its production text, FIRST, FOLLOW and nullable, the
// prediction of every choice, option and loop, and the LL(1) conflicts.
// parser/rules.cpp holds the parser's own grammar; the unit tests feed others.
#pragma once

#include "base/record.h"

enum ItemKind : int {
    ITEM_SEQUENCE = 0,  // its parts one after the other
    ITEM_CHOICE = 1,    // one of its parts
    ITEM_OPTION = 2,    // [ parts ]: its parts in sequence, or nothing
    ITEM_REPEAT = 3,    // { parts }: its parts in sequence, any number of times
    ITEM_TERMINAL = 4,  // one token of a kind in `kinds`
    ITEM_RULE = 5,      // the rule `rule`
};

// The items of a grammar lie in preorder: a composite item is followed by
// its `parts` subtrees, and rule r is the r-th subtree of the whole array.
struct GrammarItem {
    ItemKind kind;
    int parts;
    TokenSet kinds;    // TERMINAL
    const char* text;  // TERMINAL: "if", shown quoted when `quoted`, or a class ("identifier")
    bool quoted;
    int rule;  // RULE
};

constexpr GrammarItem sequence(int parts) { return {ITEM_SEQUENCE, parts, 0, nullptr, false, -1}; }
constexpr GrammarItem choice(int parts) { return {ITEM_CHOICE, parts, 0, nullptr, false, -1}; }
constexpr GrammarItem option(int parts) { return {ITEM_OPTION, parts, 0, nullptr, false, -1}; }
constexpr GrammarItem repetition(int parts) { return {ITEM_REPEAT, parts, 0, nullptr, false, -1}; }
constexpr GrammarItem word(int kind, const char* spelling) {
    return {ITEM_TERMINAL, 0, tokenBit(kind), spelling, true, -1};
}
constexpr GrammarItem named(TokenSet kinds, const char* name) { return {ITEM_TERMINAL, 0, kinds, name, false, -1}; }
constexpr GrammarItem ruleRef(int rule) { return {ITEM_RULE, 0, 0, nullptr, false, rule}; }

constexpr int MAX_GRAMMAR_RULES = 16;
constexpr int MAX_GRAMMAR_ITEMS = 128;
constexpr int MAX_DECISION_ALTERNATIVES = 8;
constexpr int MAX_GRAMMAR_TEXT = 120;  // a production, or the name of a set
constexpr int MAX_GRAMMAR_CONFLICTS = 16;

// A text of bounded length, cut short (and so marked) when it would not fit.
struct GrammarText {
    char bytes[MAX_GRAMMAR_TEXT + 1];
    int length;
    bool cut;
};

// Where a choice, option or loop cannot choose by one token: `kinds` lead
// into two of its ways (alternatives `first` and `second`, numbered as a
// decision's are: parts of a choice, or 0 into and 1 past an option or loop).
struct GrammarConflict {
    int rule;
    int item;
    int first;
    int second;
    TokenSet kinds;
};

struct GrammarSets {
    int ruleCount;
    int itemCount;
    int root[MAX_GRAMMAR_RULES];    // each rule's item
    int end[MAX_GRAMMAR_ITEMS];     // just past each item's subtree
    int parent[MAX_GRAMMAR_ITEMS];  // -1 for a rule's item
    int ruleOf[MAX_GRAMMAR_ITEMS];
    TokenSet first[MAX_GRAMMAR_ITEMS];   // what each item can start with
    bool nullable[MAX_GRAMMAR_ITEMS];    // whether it can be empty
    TokenSet follow[MAX_GRAMMAR_ITEMS];  // what can come after it
    TokenSet ruleFirst[MAX_GRAMMAR_RULES];
    TokenSet ruleFollow[MAX_GRAMMAR_RULES];
    bool ruleNullable[MAX_GRAMMAR_RULES];
    GrammarText production[MAX_GRAMMAR_RULES];
    GrammarConflict conflicts[MAX_GRAMMAR_CONFLICTS];
    int conflictCount;  // may pass MAX_GRAMMAR_CONFLICTS; only so many are kept
    bool valid;         // false when the items do not form ruleCount well-shaped trees within the bounds
};

// Works out everything above for the ruleCount rules in items, names[r]
// being rule r's name as its references print it. The start rule is rule 0,
// which nothing follows: its production ends the input itself.
void analyseGrammar(const GrammarItem* items, int itemCount, const char* const* names, int ruleCount, GrammarSets& out);

// The way into the choice, option or loop `item` that `alternative` is
// (as numbered in GrammarConflict), as a set of lookahead kinds: FIRST of a
// part of a choice or of the body, or what follows an option or loop left.
TokenSet predictOf(const GrammarItem* items, const GrammarSets& g, int item, int alternative);

// The text of the items from `from` up to `to` (sibling subtrees), as a production spells them.
void itemsText(const GrammarItem* items, const GrammarSets& g, const char* const* names, int from, int to,
               GrammarText& out);

// Adds s to t, as far as it fits.
void appendText(GrammarText& t, const char* s);
