// The parser's grammar as text: each rule's production with its FIRST and
// FOLLOW sets and whether it can be empty, then the prediction table, one
// row per way of each decision with the lookahead kinds that predict it,
// the recovery marked: the way taken on any lookahead without an entry.
#include <algorithm>
#include <string_view>

#include "dump/dump.h"
#include "dump/walk.h"

namespace {

void kinds(FILE* f, TokenSet set) {
    if (set == 0) std::fputs(" (none)", f);
    for (int k = 0; k < TOKEN_KIND_COUNT; ++k) {
        if ((set & tokenBit(k)) == 0) continue;
        std::string_view name = tokenKindName(k);
        std::fprintf(f, " %.*s", static_cast<int>(name.size()), name.data());
    }
}

void writeSets(FILE* f) {
    std::fputs("Rules, with FIRST and FOLLOW of each:\n", f);
    for (int r = 0; r < RULE_COUNT; ++r) {
        std::fprintf(f, "%s: %s\n  FIRST:", ruleName(r), production(r)->body);
        kinds(f, firstSet(r));
        std::fputs("\n  FOLLOW:", f);
        kinds(f, followSet(r));
        std::fprintf(f, "\n  nullable: %s\n", isNullable(r) ? "yes" : "no");
    }
}

// One line per alternative of each decision, the names in a column as wide as the longest.
void writeTable(FILE* f) {
    std::fputs(
        "\nPrediction table: each way of a decision and the lookaheads that predict it;\n"
        "* marks the recovery, taken on any lookahead that has no entry.\n",
        f);
    std::size_t width = 0;
    for (int r = 0; r < RULE_COUNT; ++r) {
        for (int a = 0; a < production(r)->alternativeCount; ++a) {
            width = std::max(width, std::string_view(production(r)->alternatives[a]).size());
        }
    }
    for (int r = 0; r < RULE_COUNT; ++r) {
        const Production* p = production(r);
        if (decisionItem(r) < 0) continue;
        std::fprintf(f, "%s:\n", p->rule);
        for (int a = 0; a < p->alternativeCount; ++a) {
            bool recovery = a == p->recovery;
            std::fprintf(f, "  %c %-*s ", recovery ? '*' : ' ', static_cast<int>(width), p->alternatives[a]);
            TokenSet predict = predictSet(r, a);
            if (predict != 0) kinds(f, predict);
            if (recovery) std::fprintf(f, "%s any other (%s)", predict != 0 ? ", and" : "", p->repair);
            std::fputc('\n', f);
        }
    }
}

void writeConflicts(FILE* f) {
    const GrammarSets& g = grammarSets();
    if (g.conflictCount == 0) {
        std::fputs("\nLL(1): no conflicts.\n", f);
        return;
    }
    std::fprintf(f, "\nLL(1) conflicts: %d\n", g.conflictCount);
    for (int i = 0; i < g.conflictCount && i < MAX_GRAMMAR_CONFLICTS; ++i) {
        std::fprintf(f, "  %s:", ruleName(g.conflicts[i].rule));
        kinds(f, g.conflicts[i].kinds);
        std::fputc('\n', f);
    }
}

}  // namespace

bool writeGrammarText(FILE* f) {
    writeSets(f);
    writeTable(f);
    writeConflicts(f);
    return std::fflush(f) == 0 && std::ferror(f) == 0;
}
