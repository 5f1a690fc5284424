// FIRST, FOLLOW and nullable by the usual fixed points over the items, the
// productions printed from them, and the LL(1) check: every choice, option
// and loop must be decidable by its lookahead alone.
#include "parser/grammar.h"

namespace {

bool isComposite(ItemKind k) { return k == ITEM_SEQUENCE || k == ITEM_CHOICE || k == ITEM_OPTION || k == ITEM_REPEAT; }

// Lays out the subtree at i: its end, and its parts' parent and rule; false
// when it runs past the items or refers to no rule. The depth is the
// grammar's nesting, a handful of levels.
bool shape(const GrammarItem* items, int count, int ruleCount, int i, int rule, GrammarSets& g) {
    if (i >= count) return false;
    const GrammarItem& it = items[i];
    g.ruleOf[i] = rule;
    if (it.kind == ITEM_RULE && (it.rule < 0 || it.rule >= ruleCount)) return false;
    if (it.kind == ITEM_TERMINAL && it.kinds == 0) return false;
    if (!isComposite(it.kind) && it.kind != ITEM_TERMINAL && it.kind != ITEM_RULE) return false;
    int next = i + 1;
    for (int p = 0; isComposite(it.kind) && p < it.parts; ++p) {
        if (next >= count) return false;
        g.parent[next] = i;
        if (!shape(items, count, ruleCount, next, rule, g)) return false;
        next = g.end[next];
    }
    if (isComposite(it.kind) && it.parts < 1) return false;
    g.end[i] = next;
    return true;
}

// FIRST and nullable of the sibling subtrees from `from` up to `to`, in sequence.
TokenSet sequenceFirst(const GrammarSets& g, int from, int to, bool& nullable) {
    TokenSet first = 0;
    nullable = true;
    for (int c = from; c < to && nullable; c = g.end[c]) {
        first |= g.first[c];
        nullable = g.nullable[c];
    }
    return first;
}

// One pass of the FIRST fixed point, children before their parents; true when something grew.
bool growFirst(const GrammarItem* items, GrammarSets& g) {
    bool grew = false;
    for (int i = g.itemCount - 1; i >= 0; --i) {
        const GrammarItem& it = items[i];
        TokenSet first = 0;
        bool nullable = false;
        switch (it.kind) {
        case ITEM_TERMINAL: first = it.kinds; break;
        case ITEM_RULE:
            first = g.ruleFirst[it.rule];
            nullable = g.ruleNullable[it.rule];
            break;
        case ITEM_SEQUENCE: first = sequenceFirst(g, i + 1, g.end[i], nullable); break;
        case ITEM_OPTION:
        case ITEM_REPEAT:
            first = sequenceFirst(g, i + 1, g.end[i], nullable);
            nullable = true;
            break;
        case ITEM_CHOICE:
            for (int c = i + 1; c < g.end[i]; c = g.end[c]) {
                first |= g.first[c];
                nullable = nullable || g.nullable[c];
            }
            break;
        }
        grew = grew || first != g.first[i] || nullable != g.nullable[i];
        g.first[i] = first;
        g.nullable[i] = nullable;
    }
    for (int r = 0; r < g.ruleCount; ++r) {
        grew = grew || g.ruleFirst[r] != g.first[g.root[r]] || g.ruleNullable[r] != g.nullable[g.root[r]];
        g.ruleFirst[r] = g.first[g.root[r]];
        g.ruleNullable[r] = g.nullable[g.root[r]];
    }
    return grew;
}

// Gives each part of a sequence what may follow it: what the parts after it
// start with, and what follows the whole where those parts can be empty.
void followParts(GrammarSets& g, int from, int to, TokenSet after) {
    int parts[MAX_GRAMMAR_ITEMS];
    int n = 0;
    for (int c = from; c < to; c = g.end[c]) parts[n++] = c;
    for (int k = n - 1; k >= 0; --k) {
        int c = parts[k];
        g.follow[c] |= after;
        after = g.first[c] | (g.nullable[c] ? after : 0);
    }
}

// One pass of the FOLLOW fixed point, parents before their parts; true when something grew.
bool growFollow(const GrammarItem* items, GrammarSets& g) {
    TokenSet before[MAX_GRAMMAR_RULES] = {};
    for (int r = 0; r < g.ruleCount; ++r) {
        before[r] = g.ruleFollow[r];
        g.follow[g.root[r]] |= g.ruleFollow[r];
    }
    for (int i = 0; i < g.itemCount; ++i) {
        const GrammarItem& it = items[i];
        switch (it.kind) {
        case ITEM_SEQUENCE:
        case ITEM_OPTION: followParts(g, i + 1, g.end[i], g.follow[i]); break;
        case ITEM_REPEAT: followParts(g, i + 1, g.end[i], g.follow[i] | g.first[i]); break;  // the loop may go again
        case ITEM_CHOICE:
            for (int c = i + 1; c < g.end[i]; c = g.end[c]) g.follow[c] |= g.follow[i];
            break;
        case ITEM_RULE: g.ruleFollow[it.rule] |= g.follow[i]; break;
        case ITEM_TERMINAL: break;
        }
    }
    bool grew = false;
    for (int r = 0; r < g.ruleCount; ++r) grew = grew || before[r] != g.ruleFollow[r];
    return grew;
}

// A choice among other items is bracketed; alone, or as a part of a choice, it is not.
void itemText(const GrammarItem* items, const GrammarSets& g, const char* const* names, int i, bool bracketChoice,
              GrammarText& out) {
    const GrammarItem& it = items[i];
    switch (it.kind) {
    case ITEM_TERMINAL:
        if (it.quoted) appendText(out, "\"");
        appendText(out, it.text);
        if (it.quoted) appendText(out, "\"");
        return;
    case ITEM_RULE: appendText(out, names[it.rule]); return;
    case ITEM_CHOICE:
        if (bracketChoice) appendText(out, "( ");
        for (int c = i + 1; c < g.end[i]; c = g.end[c]) {
            if (c != i + 1) appendText(out, " | ");
            itemText(items, g, names, c, false, out);
        }
        if (bracketChoice) appendText(out, " )");
        return;
    case ITEM_SEQUENCE: itemsText(items, g, names, i + 1, g.end[i], out); return;
    case ITEM_OPTION:
    case ITEM_REPEAT:
        appendText(out, it.kind == ITEM_OPTION ? "[ " : "{ ");
        itemsText(items, g, names, i + 1, g.end[i], out);
        appendText(out, it.kind == ITEM_OPTION ? " ]" : " }");
        return;
    }
}

int alternativeCount(const GrammarItem* items, const GrammarSets& g, int item) {
    if (items[item].kind != ITEM_CHOICE) return 2;
    int n = 0;
    for (int c = item + 1; c < g.end[item]; c = g.end[c]) ++n;
    return n;
}

void noteConflicts(const GrammarItem* items, GrammarSets& g, int item) {
    int n = alternativeCount(items, g, item);
    for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
            TokenSet both = predictOf(items, g, item, a) & predictOf(items, g, item, b);
            if (both == 0) continue;
            if (g.conflictCount < MAX_GRAMMAR_CONFLICTS) {
                g.conflicts[g.conflictCount] = {g.ruleOf[item], item, a, b, both};
            }
            ++g.conflictCount;
        }
    }
}

}  // namespace

void appendText(GrammarText& t, const char* s) {
    for (; *s != '\0'; ++s) {
        if (t.length == MAX_GRAMMAR_TEXT) {
            t.cut = true;
            break;
        }
        t.bytes[t.length++] = *s;
    }
    t.bytes[t.length] = '\0';
}

void itemsText(const GrammarItem* items, const GrammarSets& g, const char* const* names, int from, int to,
               GrammarText& out) {
    bool alone = from < to && g.end[from] == to;
    for (int c = from; c < to; c = g.end[c]) {
        if (c != from) appendText(out, " ");
        itemText(items, g, names, c, !alone, out);
    }
}

TokenSet predictOf(const GrammarItem* items, const GrammarSets& g, int item, int alternative) {
    const GrammarItem& it = items[item];
    if (it.kind == ITEM_CHOICE) {
        int c = item + 1;
        for (int a = 0; a < alternative && c < g.end[item]; ++a) c = g.end[c];
        if (alternative < 0 || c >= g.end[item]) return 0;
        return g.first[c] | (g.nullable[c] ? g.follow[item] : 0);
    }
    if (it.kind != ITEM_OPTION && it.kind != ITEM_REPEAT) return 0;
    if (alternative == 1) return g.follow[item];
    if (alternative != 0) return 0;
    bool nullable = false;
    TokenSet first = sequenceFirst(g, item + 1, g.end[item], nullable);
    return first | (nullable ? g.follow[item] : 0);
}

void analyseGrammar(const GrammarItem* items, int itemCount, const char* const* names, int ruleCount,
                    GrammarSets& out) {
    out = GrammarSets{};
    out.ruleCount = ruleCount;
    out.itemCount = itemCount;
    if (ruleCount < 1 || ruleCount > MAX_GRAMMAR_RULES || itemCount < 1 || itemCount > MAX_GRAMMAR_ITEMS) return;
    int next = 0;
    for (int r = 0; r < ruleCount; ++r) {
        if (next >= itemCount) return;
        out.root[r] = next;
        out.parent[next] = -1;
        if (!shape(items, itemCount, ruleCount, next, r, out)) return;
        next = out.end[next];
    }
    if (next != itemCount) return;
    out.valid = true;
    while (growFirst(items, out)) {
    }
    while (growFollow(items, out)) {
    }
    for (int r = 0; r < ruleCount; ++r) itemText(items, out, names, out.root[r], false, out.production[r]);
    for (int i = 0; i < itemCount; ++i) {
        ItemKind k = items[i].kind;
        if (k == ITEM_CHOICE || k == ITEM_OPTION || k == ITEM_REPEAT) noteConflicts(items, out, i);
    }
}
