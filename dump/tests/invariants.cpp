// The invariants of a traced run; see invariants.h.
#include "dump/tests/invariants.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/frontend.h"
#include "dump/walk.h"
#include "parser/errors.h"

namespace {

// The leading newline is part of the match, so the offset where this is found equals the number of
// bytes listed before it: in "ab\nSyntax tree:\n" that is 2. checkEvents compares the last event's
// listing length with that number.
const char TREE_HEADER[] = "\nSyntax tree:\n";

// The listing of a run over the source, with or without the trace; the tree in program.
std::string listed(const char* bytes, std::size_t length, bool trace, bool& ok, const SyntaxNode*& program) {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (out == nullptr) {
        ok = false;
        return "";
    }
    // The untraced run records nothing at all, so comparing the two listings covers the effect of
    // recording as well as that of tracing.
    RecordSet what = trace ? static_cast<RecordSet>(RECORD_ALL | RECORD_TRACE) : RECORD_NONE;
    program = runFrontEnd({nullptr, bytes, length, "t.dxo"}, {out, what}).program;
    // The stream settles text and size only when flushed or closed, so both are read after this
    // call. The buffer stays the caller's to free.
    ok = std::fclose(out) == 0;
    // Built with the size, so zero bytes in the listing are kept and compared too.
    std::string listing(text != nullptr ? text : "", size);
    std::free(text);
    return listing;
}

// The source, and where each of its lines starts, counted by newlines
// once: a place is then looked up, not counted from the start again (which
// made the fuzz target quadratic in the input, at some 80 inputs a second).
struct Source {
    const char* bytes;
    std::size_t length;
    std::vector<std::size_t> lineStarts;

    Source(const char* b, std::size_t n) : bytes(b), length(n), lineStarts{0} {
        for (std::size_t i = 0; i < n; ++i) {
            if (b[i] == '\n') lineStarts.push_back(i + 1);
        }
    }
};

// The place the offset has in the source: lines counted by newlines, columns in bytes.
bool placeAgrees(const SourcePosition& p, const Source& source) {
    if (p.offset < 0 || static_cast<std::size_t>(p.offset) > source.length) return false;
    auto offset = static_cast<std::size_t>(p.offset);
    // The lines that start at or before the offset: the last is its own.
    auto after = std::upper_bound(source.lineStarts.begin(), source.lineStarts.end(), offset);
    auto line = static_cast<long long>(after - source.lineStarts.begin());
    return p.line == line && p.column == static_cast<long long>(offset - after[-1]) + 1;
}

std::string at(const char* what, std::size_t i) { return std::string(what) + " " + std::to_string(i) + ": "; }

std::string checkTokens(const Recording& rec, const Source& source) {
    for (std::size_t i = 0; i < rec.tokenCount; ++i) {
        const TokenRecord& t = rec.tokens[i];
        SourcePosition first = positionAt(rec, tokenStartOffset(rec, i));
        SourcePosition last = positionAt(rec, tokenEndOffset(rec, i));
        if (!placeAgrees(first, source) || !placeAgrees(last, source)) {
            return at("token", i) + "a place disagrees with its offset";
        }
        if (last.offset < first.offset) return at("token", i) + "ends before it starts";
        // The text as kept: the first 40 characters, up to a zero byte.
        std::size_t n = std::strlen(t.text);
        auto start = static_cast<std::size_t>(first.offset);
        if (n > static_cast<std::size_t>(last.offset) - start ||
            (n != 0 && std::memcmp(source.bytes + start, t.text, n) != 0)) {
            return at("token", i) + "its place does not hold its text";
        }
    }
    return "";
}

// Bounds may coincide and a span may be empty. The last condition rejects a reversed span: 5 to 4
// inside 3 to 9 passes the first two.
bool within(const SourceSpan& inner, const SourceSpan& outer) {
    return outer.start <= inner.start && inner.end <= outer.end && inner.start <= inner.end;
}

// Every node of the tree once, each within its parent; fills the ids met.
std::string checkTree(const SyntaxNode* program, const Recording& rec, const Source& source,
                      std::vector<long long>& ids) {
    PositionIndex index = indexPositions(rec);
    std::vector<const NodeRecord*> open;
    TreeWalk walk{};
    startWalk(walk, program);
    WalkEvent e{};
    while (nextEvent(walk, e)) {
        if (e.kind == WALK_LEAVE) open.pop_back();
        if (e.kind != WALK_ENTER) continue;
        const NodeRecord* r = recordOf(index, e.node);
        if (r == nullptr) return "a node of the tree has no record";
        auto id = static_cast<std::size_t>(nodeId(rec, *r));
        if (!placeAgrees(positionAt(rec, r->span.start), source) ||
            !placeAgrees(positionAt(rec, r->span.end), source) || !placeAgrees(positionAt(rec, r->at), source)) {
            return at("node", id) + "a place of its span disagrees with its offset";
        }
        if (!open.empty() && !within(r->span, open.back()->span)) {
            return at("node", id) + "its span is not within its parent's";
        }
        ids.push_back(nodeId(rec, *r));
        open.push_back(r);
    }
    return "";
}

// Takes the tree's ids by value because it sorts them. The rule stack, the counters and the last
// listing length are carried across one pass over the events.
std::string checkEvents(const Recording& rec, std::vector<long long> treeIds, std::size_t beforeTree) {
    std::vector<int> rules;
    std::vector<long long> nodeIds;
    std::size_t tokens = 0;
    std::size_t errors = 0;
    std::size_t listing = 0;
    for (std::size_t i = 0; i < rec.eventCount; ++i) {
        const TraceEvent& e = rec.events[i];
        if (e.listing < listing) return at("event", i) + "the listing got shorter";
        listing = e.listing;
        switch (e.kind) {
        case TRACE_ENTER: rules.push_back(e.rule); break;
        case TRACE_EXIT:
            // Matching against the innermost open rule makes entries and exits nest, not merely
            // balance: enter A, enter B, exit A fails because B is on top.
            if (rules.empty() || rules.back() != e.rule) return at("event", i) + "an exit that no entry opened";
            rules.pop_back();
            break;
        case TRACE_TOKEN:
            // Token events must carry 0, 1, 2 and so on. With the count compared after the loop,
            // each record has exactly one event.
            if (e.token != static_cast<long long>(tokens++)) return at("event", i) + "a token out of order";
            break;
        case TRACE_NODE: nodeIds.push_back(e.item); break;
        case TRACE_ERROR:
            if (e.item != static_cast<long long>(errors++)) return at("event", i) + "an error out of order";
            break;
        default: break;
        }
    }
    if (!rules.empty()) return "rules entered and never left";
    if (tokens != rec.tokenCount) return "token events and token records differ in number";
    if (errors != rec.errorCount) return "error events and error records differ in number";
    // Sorting makes the comparison independent of the order in which nodes were recorded and
    // walked. Duplicates stay, so a node reported twice still fails: 1, 1, 2 differs from 1, 2.
    std::sort(treeIds.begin(), treeIds.end());
    std::sort(nodeIds.begin(), nodeIds.end());
    if (treeIds != nodeIds) return "the node events are not the nodes of the tree";
    if (listing != beforeTree) {
        return "the last event's listing is " + std::to_string(listing) + " bytes, the listing before the tree " +
               std::to_string(beforeTree);
    }
    return "";
}

// The alternative the prediction table gives the rule on the lookahead kind:
// the one whose predict set holds it, or the rule's recovery when none does.
int tableChoice(int rule, int kind) {
    const Production* p = production(rule);
    for (int a = 0; a < p->alternativeCount; ++a) {
        if ((predictSet(rule, a) & tokenBit(kind)) != 0) return a;
    }
    return p->recovery;
}

// Each decision's reason agrees with the grammar's table and with the choice
// the parser made; each error's expected set is FIRST of the rule that skips
// or the kind its match wanted; each error's event comes where its report
// ends in the listing.
std::string checkReasons(const Recording& rec, const std::string& listing, long long& decisions) {
    const char PAD[] = "\n      ";  // after a report from match, which pretends
    bool halted = false;
    int lastMatch = -1;  // the kind the last failed match expected
    int lastRule = -1;   // the rule of the last decision
    for (std::size_t i = 0; i < rec.eventCount; ++i) {
        const TraceEvent& e = rec.events[i];
        if (e.kind == TRACE_HALT) halted = true;
        if (e.kind == TRACE_MATCH && !e.ok) lastMatch = e.choice;
        if (e.kind == TRACE_ERROR && e.item >= 0 && static_cast<std::size_t>(e.item) < rec.errorCount) {
            const ErrorRecord& r = rec.errors[e.item];
            if (e.listing == 0 || e.listing > listing.size()) return at("event", i) + "an error beyond the listing";
            // What the listing holds just before the event: a copy of all of it
            // for each error made the fuzz target quadratic in the errors.
            std::size_t before = e.listing;
            bool whole = listing[before - 1] == '\n' ||
                         (r.repair == REPAIR_PRETENDED && before >= 7 && listing.compare(before - 7, 7, PAD) == 0);
            if (!whole) return at("event", i) + "an error's event inside its report";
            TokenSet want = r.expected;
            if (r.kind == ERROR_SYNTAX && r.code == SYNTAX_UNEXPECTED) {
                want = r.repair == REPAIR_PRETENDED ? tokenBit(lastMatch) : firstSet(lastRule);
            } else if (r.kind == ERROR_SYNTAX && r.code == SYNTAX_CODE_ENDS) {
                want = tokenBit(END_OF_INPUT_KIND);
            }
            if (r.expected != want) return at("event", i) + "an error expects what its site does not";
        }
        if (e.kind != TRACE_DECISION) continue;
        ++decisions;
        lastRule = e.rule;
        const Production* p = production(e.rule);
        if (p == nullptr || e.choice < 0 || e.choice >= p->alternativeCount) return at("event", i) + "no such choice";
        if ((e.because == BECAUSE_HALTED) != halted) return at("event", i) + "halted, or not, against the halt";
        // Past the halt every rule sees the end of input.
        int kind = halted ? END_OF_INPUT_KIND : rec.tokens[e.token].kind;
        bool entry = (entrySet(e.rule) & tokenBit(kind)) != 0;
        if (e.choice != tableChoice(e.rule, kind)) return at("event", i) + "a choice the table does not make";
        switch (e.because) {
        case BECAUSE_FIRST:
        case BECAUSE_FOLLOW:
            if ((reasonSet(e.rule, e.choice, e.because) & tokenBit(kind)) == 0) {
                return at("event", i) + "the lookahead is not in the reason's set";
            }
            if ((e.because == BECAUSE_FOLLOW) != leavesItem(e.rule, e.choice)) {
                return at("event", i) + "follow for a way in, or first for a way out";
            }
            break;
        case BECAUSE_RECOVERY:
            if (entry || e.choice != p->recovery) return at("event", i) + "a recovery where the table has an entry";
            break;
        case BECAUSE_HALTED: break;
        }
    }
    return "";
}

// Every error of the source comes from a site of the table.
std::string checkErrorSites(const Recording& rec) {
    for (std::size_t i = 0; i < rec.errorCount; ++i) {
        const ErrorRecord& e = rec.errors[i];
        if (e.kind != ERROR_MEMORY && errorSiteOf(e) == SITE_NONE) {
            return at("error", i) + "no site of the table reported \"" + e.message + "\"";
        }
    }
    return "";
}

}  // namespace

std::string checkInvariants(const char* bytes, std::size_t length) {
    long long decisions = 0;
    return checkInvariants(bytes, length, decisions);
}

std::string checkInvariants(const char* bytes, std::size_t length, long long& decisions) {
    bool ok = true;
    const SyntaxNode* program = nullptr;
    std::string plain = listed(bytes, length, false, ok, program);
    std::string traced = listed(bytes, length, true, ok, program);  // this run's tree lives until the next run
    if (!ok) return "a listing could not be captured";
    if (plain != traced) return "the trace changed the listing";
    const Recording& rec = recording();
    if (!rec.complete) return "";  // memory ran out: records were dropped, and nothing is promised
    std::size_t beforeTree = traced.rfind(TREE_HEADER);
    if (beforeTree == std::string::npos) return "no syntax tree in the listing";
    Source source(bytes, length);
    std::string problem = checkTokens(rec, source);
    if (!problem.empty()) return problem;
    std::vector<long long> ids;
    problem = checkTree(program, rec, source, ids);
    if (!problem.empty()) return problem;
    problem = checkErrorSites(rec);
    if (!problem.empty()) return problem;
    problem = checkEvents(rec, ids, beforeTree);
    if (!problem.empty()) return problem;
    return checkReasons(rec, traced, decisions);
}
