// The productions of the grammar, one row per rule of parser.cpp, in the
// words of the comments above the rules there.
#include "parser/rules.h"

#include <iterator>

namespace {

// Rule numbers from the parser's trace become printable grammar text here: production() uses the
// number as an index into this constant table. Rows therefore stand in the order of the Rule
// enumerators, and a row's alternatives in the order of its choice enumerators. RULE_IF_STMT is 6
// and finds the if_stmt row, where CHOSE_NO_ELSE, 1, finds "no else part".
constexpr Production PRODUCTIONS[] = {
    {"parse", "{ delc \";\" } stmt_sequence end-of-input", 2, {"delc", "stmt_sequence"}},
    {"delc", "type-keyword varlist", 0, {}},
    {"varlist", "identifier { \",\" identifier }", 2, {"\",\" identifier", "end of the names"}},
    {"stmt_sequence", "statement { \";\" statement }", 2, {"\";\" statement", "end of the sequence"}},
    {"statement",
     "if_stmt | repeat_stmt | read_stmt | write_stmt | while_stmt | assign_stmt",
     7,
     {"if_stmt", "repeat_stmt", "read_stmt", "write_stmt", "while_stmt", "assign_stmt", "skip the token"}},
    {"while_stmt", "\"do\" stmt_sequence \"while\" exp", 0, {}},
    {"if_stmt",
     "\"if\" exp \"then\" stmt_sequence [ \"else\" stmt_sequence ] \"end\"",
     2,
     {"else part", "no else part"}},
    {"repeat_stmt", "\"repeat\" stmt_sequence \"until\" exp", 0, {}},
    {"assign_stmt", "identifier \":=\" exp", 0, {}},
    {"read_stmt", "\"read\" identifier", 0, {}},
    {"write_stmt", "\"write\" exp", 0, {}},
    {"exp",
     "simple_exp [ ( \"<\" | \"=\" | \"<=\" | \">\" | \">=\" ) simple_exp ]",
     2,
     {"comparison", "no comparison"}},
    {"simple_exp", "term { ( \"+\" | \"-\" ) term }", 2, {"( \"+\" | \"-\" ) term", "end of the sum"}},
    {"term", "factor { ( \"*\" | \"/\" ) factor }", 2, {"( \"*\" | \"/\" ) factor", "end of the product"}},
    {"factor",
     "\"true\" | \"false\" | identifier | integer | string | float | \"(\" exp \")\"",
     7,
     {"\"true\" | \"false\"", "identifier", "integer", "string", "float", "\"(\" exp \")\"", "skip the token"}},
};
// The array is sized by its rows, so adding a rule without its row stops the build. Only the count
// is compared: two swapped rows would still compile.
static_assert(std::size(PRODUCTIONS) == RULE_COUNT, "a production per rule");

}  // namespace

// Both bounds are tested before indexing, so -1 and RULE_COUNT itself give null. The row is
// static, and the caller must not free it.
const Production* production(int rule) { return rule >= 0 && rule < RULE_COUNT ? &PRODUCTIONS[rule] : nullptr; }
