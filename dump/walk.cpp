// The tree walk, the names of kinds and roles, and UTF-8 repair.
#include "dump/walk.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "dump/dump.h"

namespace {

// Tells nextEvent how to follow a part: a child yields the node's own events, while the two chain
// links also bracket their members with begin and end events.
enum SlotLink : int {
    LINK_CHILD,  // one node
    LINK_CHAIN,  // statements linked by sibling
    LINK_NAMES,  // declared names linked by children[0]
};

// One part of a node: child is the index into children. Only the chain branch of nextEvent passes
// optional on, and there only when the chain is empty.
struct Slot {
    Role role;
    int child;
    SlotLink link;
    bool optional;
};

// A count of 0 marks a node with no parts, which the walk leaves on the call after it entered it.
struct Shape {
    const Slot* slots;
    int count;
};

// The parts of each kind of node, in child order, as the parser builds them.
const Slot PROGRAM_SLOTS[] = {{ROLE_BODY, 0, LINK_CHAIN, false}};
const Slot DECLARATION_SLOTS[] = {{ROLE_NAMES, 0, LINK_NAMES, false}};
// Serves both while and repeat, since the parser stores the body in children[0] and the condition
// in children[1] for either.
const Slot LOOP_SLOTS[] = {{ROLE_BODY, 0, LINK_CHAIN, false}, {ROLE_CONDITION, 1, LINK_CHILD, false}};
const Slot IF_SLOTS[] = {
    {ROLE_CONDITION, 0, LINK_CHILD, false}, {ROLE_THEN, 1, LINK_CHAIN, false}, {ROLE_ELSE, 2, LINK_CHAIN, true}};
const Slot VALUE_SLOTS[] = {{ROLE_VALUE, 0, LINK_CHILD, false}};
const Slot OP_SLOTS[] = {{ROLE_LEFT, 0, LINK_CHILD, false}, {ROLE_RIGHT, 1, LINK_CHILD, false}};

// N is deduced from the table, so a slot added to a table is walked without a count to update.
template <std::size_t N>
Shape shape(const Slot (&slots)[N]) {
    return {slots, static_cast<int>(N)};
}

Shape shapeOf(const SyntaxNode* n) {
    switch (n->nodeKind) {
    case NODE_PROG: return shape(PROGRAM_SLOTS);
    case NODE_DELC: return shape(DECLARATION_SLOTS);
    case NODE_STMT:
        switch (n->kind) {
        case STMT_WHILE:
        case STMT_REPEAT: return shape(LOOP_SLOTS);
        case STMT_IF: return shape(IF_SLOTS);
        case STMT_ASSIGN:
        case STMT_WRITE: return shape(VALUE_SLOTS);
        default: return {nullptr, 0};
        }
    // Only an operator has parts. An identifier in a declaration uses children[0] to link to the
    // next name, so giving it a slot here would nest the names instead of listing them.
    case NODE_EXP: return n->kind == EXP_OP ? shape(OP_SLOTS) : Shape{nullptr, 0};
    default: return {nullptr, 0};
    }
}

const SyntaxNode* nextInChain(const SyntaxNode* n, SlotLink link) {
    return link == LINK_NAMES ? n->children[0] : n->sibling;
}

WalkEvent event(WalkEventKind kind, Role role, const SyntaxNode* node, std::size_t depth) {
    return {kind, role, false, false, node, depth};
}

// Indexed by Role, so the order must follow the enumerators; the assertion checks only how many
// there are.
constexpr std::string_view ROLE_NAMES_TABLE[] = {"root", "body",  "names", "condition", "then",
                                                 "else", "value", "left",  "right"};
static_assert(std::size(ROLE_NAMES_TABLE) == ROLE_RIGHT + 1, "a name per role");

struct TokenName {
    std::string_view kind;
    const char* fixed;
};

// Indexed by token kind, in the order of the enumerators. A null fixed text marks a kind whose
// spelling varies or that has none.
const TokenName TOKEN_NAMES[] = {
    {"EOF", nullptr},      {"ERROR", nullptr},   {"IF", "if"},         {"THEN", "then"},    {"ELSE", "else"},
    {"END", "end"},        {"REPEAT", "repeat"}, {"UNTIL", "until"},   {"READ", "read"},    {"WRITE", "write"},
    {"TRUE", "true"},      {"FALSE", "false"},   {"OR", "or"},         {"AND", "and"},      {"NOT", "not"},
    {"INT", "int"},        {"BOOL", "bool"},     {"STRING", "string"}, {"DO", "do"},        {"WHILE", "while"},
    {"FLOAT", "float"},    {"DOUBLE", "double"}, {"ID", nullptr},      {"INTLIT", nullptr}, {"STRLIT", nullptr},
    {"FLOATLIT", nullptr}, {"ASSIGN", ":="},     {"EQ", "="},          {"LT", "<"},         {"GT", ">"},
    {"LE", "<="},          {"GE", ">="},         {"PLUS", "+"},        {"MINUS", "-"},      {"STAR", "*"},
    {"SLASH", "/"},        {"LPAREN", "("},      {"RPAREN", ")"},      {"SEMI", ";"},       {"COMMA", ","},
    {"QUOTE", "'"},
};
static_assert(std::size(TOKEN_NAMES) == TOKEN_KIND_COUNT, "a name per token kind");

const char* const TYPE_NAMES[] = {"int", "bool", "string", "float", "double"};
constexpr std::string_view STMT_NAMES[] = {"while", "if", "repeat", "assign", "read", "write"};
constexpr std::string_view EXP_NAMES[] = {"op", "integer", "id", "bool", "string", "float"};
const char* const REPAIR_NAMES[] = {"none", "pretended", "skipped"};
static_assert(std::size(REPAIR_NAMES) == REPAIR_SKIPPED + 1, "a name per repair");
const char* const TRACE_KIND_NAMES[] = {"enter", "exit", "token", "decision", "match",
                                        "skip",  "node", "error", "halt",     "pass"};
static_assert(std::size(TRACE_KIND_NAMES) == TRACE_KIND_COUNT, "a name per trace event");

const char* const BECAUSE_NAMES[] = {"first", "follow", "recovery", "halted"};
static_assert(std::size(BECAUSE_NAMES) == BECAUSE_HALTED + 1, "a name per reason");

// Looks i up with a bounds check, so a negative or too large number gives "unknown" instead of a
// read outside the table. Name may be a C string or a view, as both can be built from the literal.
template <typename Name, std::size_t N>
Name pick(const Name (&names)[N], int i) {
    return i >= 0 && static_cast<std::size_t>(i) < N ? names[i] : Name("unknown");
}

}  // namespace

std::string_view roleName(Role role) { return pick(ROLE_NAMES_TABLE, role); }

const char* treeRoleName(int role) { return pick(ROLE_NAMES_TABLE, role).data(); }  // each a whole literal
static_assert(TREE_ROLE_COUNT == std::size(ROLE_NAMES_TABLE), "a count per role name");

// Must run before the first nextEvent. Clearing the stack lets one TreeWalk be used again, even
// after a walk that was given up halfway.
void startWalk(TreeWalk& walk, const SyntaxNode* root) {
    walk.stack.clear();
    walk.root = root;
    walk.started = false;
}

// Each call yields one event and keeps its place in the top frame. For a program holding only x :=
// 1 the events are: enter program (depth 0), begin body chain (1), enter assign (1), enter integer
// (2), leave integer (2), leave assign (1), end chain (1), leave program (0).
bool nextEvent(TreeWalk& walk, WalkEvent& e) {
    if (!walk.started) {
        walk.started = true;
        if (walk.root == nullptr || !walk.stack.push({walk.root, 0, nullptr, false, ROLE_ROOT, false})) return false;
        e = event(WALK_ENTER, ROLE_ROOT, walk.root, 0);
        return true;
    }
    if (walk.stack.empty()) return false;
    // f refers into the stack's own storage, so each change to it is made before a push and it is
    // not used after one.
    TreeWalk::Frame& f = walk.stack.back();
    // The count includes f's own node, so it is the depth of that node's parts; the leave event
    // subtracts 1 to match the depth of the node's enter event.
    std::size_t depth = walk.stack.count;
    Shape s = shapeOf(f.node);
    if (f.slot >= s.count || s.slots == nullptr) {
        // The event copies what it needs from the frame before the pop removes it.
        e = event(WALK_LEAVE, f.role, f.node, depth - 1);
        e.inChain = f.member;
        walk.stack.pop();
        return true;
    }
    const Slot& slot = s.slots[f.slot];
    const SyntaxNode* link = f.node->children[slot.child];
    if (slot.link == LINK_CHILD) {
        // Moves on before the child is pushed, so that when the child has been left this frame
        // resumes at its next part.
        ++f.slot;
        if (link == nullptr) {
            e = event(WALK_MISSING, slot.role, nullptr, depth);
            return true;
        }
        if (!walk.stack.push({link, 0, nullptr, false, slot.role, false})) return false;
        e = event(WALK_ENTER, slot.role, link, depth);
        return true;
    }
    // First visit to a chain part. An empty chain gives a single missing event, with no begin or
    // end.
    if (!f.inChain) {
        if (link == nullptr) {
            ++f.slot;
            e = event(WALK_MISSING, slot.role, nullptr, depth);
            e.optional = slot.optional;
            return true;
        }
        f.inChain = true;
        f.cursor = link;
        e = event(WALK_BEGIN_CHAIN, slot.role, nullptr, depth);
        return true;
    }
    // All members have been walked and left; only now does the frame move to its next part.
    if (f.cursor == nullptr) {
        f.inChain = false;
        ++f.slot;
        e = event(WALK_END_CHAIN, slot.role, nullptr, depth);
        return true;
    }
    const SyntaxNode* member = f.cursor;
    // The cursor already stands on the following member while this one is walked, so the chain
    // continues when this frame is on top again.
    f.cursor = nextInChain(member, slot.link);
    if (!walk.stack.push({member, 0, nullptr, false, slot.role, true})) return false;
    e = event(WALK_ENTER, slot.role, member, depth);
    e.inChain = true;
    return true;
}

std::string_view nodeName(const SyntaxNode* n) {
    switch (n->nodeKind) {
    case NODE_PROG: return "program";
    case NODE_DELC: return "declaration";
    case NODE_STMT: return pick(STMT_NAMES, n->kind);
    case NODE_EXP: return pick(EXP_NAMES, n->kind);
    default: return "unknown";
    }
}

const char* typeName(int type) { return pick(TYPE_NAMES, type); }

const char* repairName(Repair repair) { return pick(REPAIR_NAMES, repair); }

const char* traceKindName(TraceKind kind) { return pick(TRACE_KIND_NAMES, kind); }

const char* becauseName(int because) { return pick(BECAUSE_NAMES, because); }

const char* errorKindName(ErrorKind kind) {
    switch (kind) {
    case ERROR_LEXICAL: return "lexical";
    case ERROR_SYNTAX: return "syntax";
    case ERROR_MEMORY: return "memory";
    default: return "unknown";
    }
}

const char* ruleName(int rule) {
    const Production* p = production(rule);
    return p != nullptr ? p->rule : "unknown";
}

const char* alternativeName(int rule, int choice) {
    const Production* p = production(rule);
    return p != nullptr && choice >= 0 && choice < p->alternativeCount ? p->alternatives[choice] : "unknown";
}

// Callers must go by the kind: text is null for a number and may be null for a name, and number is
// meaningful only for ATTR_NUMBER.
Attribute attributeOf(const SyntaxNode* n) {
    switch (n->nodeKind) {
    case NODE_DELC: return {ATTR_TYPE, "type", typeName(n->kind), 0};
    case NODE_STMT:
        // The other statements have nothing beside their kind and fall through to ATTR_NONE.
        if (n->kind == STMT_ASSIGN || n->kind == STMT_READ) return {ATTR_VARIABLE, "name", n->attribute.name, 0};
        break;
    case NODE_EXP:
        switch (n->kind) {
        case EXP_OP: {
            const char* op = tokenFixedText(n->attribute.op);
            return {ATTR_OP, "op", op != nullptr ? op : "unknown", 0};
        }
        case EXP_INT: return {ATTR_NUMBER, "number", nullptr, n->attribute.value};  // "value" is a role
        case EXP_ID: return {ATTR_NAME, "name", n->attribute.name, 0};
        // The parser keeps these constants as their source text in attribute.name, not as
        // converted values.
        case EXP_BOOL:
        case EXP_STRING:
        case EXP_FLOAT: return {ATTR_TEXT, "text", n->attribute.name, 0};
        default: break;
        }
        break;
    default: break;
    }
    return {ATTR_NONE, {}, nullptr, 0};
}

std::string_view tokenKindName(int kind) {
    return kind >= 0 && kind < TOKEN_KIND_COUNT ? TOKEN_NAMES[kind].kind : "UNKNOWN";
}

const char* tokenFixedText(int kind) {
    return kind >= 0 && kind < TOKEN_KIND_COUNT ? TOKEN_NAMES[kind].fixed : nullptr;
}

bool noteNode(PositionIndex& index, const SyntaxNode* node, std::size_t n) {
    auto address = reinterpret_cast<std::uintptr_t>(node);
    Array<NodeRun>& runs = index.runs;
    if (!runs.empty()) {
        NodeRun& run = runs[index.newestRun];
        if (address == run.first + run.count * sizeof(SyntaxNode) && n == run.record + run.count) {
            ++run.count;
            return true;
        }
    }
    // A new block: its run goes where its address puts it.
    if (!runs.push({address, n, 1})) {
        runs.clear();  // no index rather than a wrong one; the flag says why
        return false;
    }
    std::size_t i = runs.size() - 1;
    for (; i > 0 && runs[i - 1].first > address; --i) runs[i] = runs[i - 1];
    runs[i] = {address, n, 1};
    index.newestRun = i;
    return true;
}

PositionIndex indexPositions(const Recording& rec) {
    PositionIndex index{Array<NodeRun>(), &rec, 0, 0};
    for (std::size_t i = 0; i < rec.nodeCount; ++i) {
        if (!noteNode(index, rec.nodes[i].node, i)) break;
    }
    return index;
}

long long numberOf(const PositionIndex& index, const SyntaxNode* node) {
    auto address = reinterpret_cast<std::uintptr_t>(node);
    auto holds = [address](const NodeRun& run) {
        return address >= run.first && address - run.first < run.count * sizeof(SyntaxNode);
    };
    if (index.lastRun >= index.runs.size() || !holds(index.runs[index.lastRun])) {
        // The last run that starts at or before the node.
        const NodeRun* after = std::upper_bound(index.runs.begin(), index.runs.end(), address,
                                                [](std::uintptr_t a, const NodeRun& run) { return a < run.first; });
        if (after == index.runs.begin() || !holds(after[-1])) return -1;
        index.lastRun = static_cast<std::size_t>(after - 1 - index.runs.begin());
    }
    const NodeRun& run = index.runs[index.lastRun];
    std::uintptr_t distance = address - run.first;
    if (distance % sizeof(SyntaxNode) != 0) return -1;
    std::size_t n = run.record + distance / sizeof(SyntaxNode);
    return static_cast<long long>(n);
}

const NodeRecord* recordOf(const PositionIndex& index, const SyntaxNode* node) {
    long long n = numberOf(index, node);
    if (n < 0 || index.recording == nullptr) return nullptr;
    const NodeRecord* r = &index.recording->nodes[n];
    return r->node == node ? r : nullptr;
}

constexpr std::size_t TEXT_OUT_BUFFER = 1 << 16;
static_assert(MAX_ROOM <= TEXT_OUT_BUFFER, "room for any piece after a spill");
namespace {
char textOutBuffer[TEXT_OUT_BUFFER];  // TextOut's, off the stack
}  // namespace

// Every TextOut writes into the same buffer, so one must be finished before another begins, or
// their texts would mix.
TextOut::TextOut(FILE* f) : file(f), buffer(textOutBuffer), size(sizeof textOutBuffer) {}

// Spilling first keeps the output in order. A text larger than the whole buffer then goes straight
// to the file; one of exactly the buffer's size is still copied and fills it, and the next put
// spills it.
void TextOut::putSpilling(std::string_view text) {
    spill();
    if (text.size() > size) {
        if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) failed = true;
        return;
    }
    std::memcpy(buffer, text.data(), text.size());
    used = text.size();
}

// writeDecimal returns the end of the digits, so the difference is their length; no terminator is
// needed.
void appendNumber(Text& out, long long n) {
    char digits[MAX_DECIMAL];
    out.append(digits, static_cast<std::size_t>(writeDecimal(digits, n) - digits));
}

Text numberText(long long n) {
    Text t;
    appendNumber(t, n);
    return t;
}

// The buffer counts as empty even after a short write: writers carry on without checking, and
// failed keeps the news for finish.
void TextOut::spill() {
    if (used != 0 && std::fwrite(buffer, 1, used, file) != used) failed = true;
    used = 0;
}

// The spill comes before the tests because it may itself set failed.
bool TextOut::finish() {
    spill();
    // A text that memory ran out for is missing from what went out.
    return !failed && !dumpRanOutOfMemory() && std::fflush(file) == 0 && std::ferror(file) == 0;
}

// The view points into text or into repaired, so both must stay alive and unchanged while it is
// used. For valid text repaired is left untouched.
std::string_view validUtf8View(const char* text, Text& repaired) {
    std::size_t n = std::strlen(text);
    if (isValidUtf8(text, n)) return {text, n};
    validUtf8(repaired, text, n);
    return {repaired.data(), repaired.size()};
}

// out is cleared before text is read, so text must not point into out. The lambda hands each
// append's result back to repairUtf8.
bool validUtf8(Text& out, const char* text, std::size_t length) {
    out.clear();
    return repairUtf8(text, length, [&out](const char* piece, std::size_t n) { return out.append(piece, n); });
}

bool validUtf8(Text& out, const char* text) { return validUtf8(out, text, std::strlen(text)); }
