// The context of an error in its words: the construct the expected token
// belongs to and where it began, and the note when an error follows from
// the repair of the one before. One row per program, naming the first error
// of a code, what its message must hold, and what its note must hold (or
// that it has none).
#include <gtest/gtest.h>

#include <string>

#include "driver/frontend.h"
#include "dump/dump.h"
#include "parser/errors.h"

namespace {

struct Case {
    const char* source;
    const char* code;     // of the error the row is about: the first with this code
    const char* message;  // text its message must hold
    const char* cause;    // text its note must hold; null: it has no note
};

const Case CASES[] = {
    // if, repeat, do/while and parentheses, in the middle and at the end of input
    {"int x;\nif x > 0\n  write x\nend\n", "E0204", "expected 'then' to go on with the 'if' that began at 2:1",
     nullptr},
    {"if 1 then\n  write 1\n", "E0205", "expected 'end'; the program ends inside the 'if' that began at 1:1", nullptr},
    {"if 1 then write 1 else write 2 until", "E0205", "expected 'end' to close the 'if' that began at 1:1", nullptr},
    {"x := 0;\n  repeat\n    x := x + 1\n", "E0206",
     "expected 'until'; the program ends inside the 'repeat' that began at 2:3", nullptr},
    {"repeat x := 1 end", "E0206", "expected 'until' to close the 'repeat' that began at 1:1", nullptr},
    {"x := 1;\ndo\n  x := 1\nend", "E0207", "expected 'while' to close the 'do' that began at 2:1", nullptr},
    {"x := (1 + 2;\n", "E0210", "expected ')' to close the '(' at 1:6", nullptr},
    {"x := ((1) + (2 * 3\n", "E0210", "expected ')'; the program ends inside the '(' at 1:13", nullptr},
    {"write (1 + );\n", "E0302", "for an operand inside the '(' at 1:7", nullptr},
    // the statements, the operands and what holds them
    {"read x\nwrite x\n", "E0203", "expected ';' after the statement that began at 1:1", nullptr},
    {"read n;\nif n then ; end", "E0301", "for a statement of the 'if' that began at 2:1", nullptr},
    {"end", "E0301", "for a statement of the program", nullptr},
    {"repeat read x until ;", "E0302", "for an operand of the 'repeat' that began at 1:1", nullptr},
    {"int x;\n  x :=", "E0302", "; the program ends inside the assignment that began at 2:3", nullptr},
    {"read 5", "E0209", "expected identifier to go on with the 'read' that began at 1:1", nullptr},
    // the declarations
    {"int x y;\n", "E0202", "expected ';' to end the declaration that began at 1:1", nullptr},
    {"int a;\n  bool , b;\n", "E0201", "expected identifier in the declaration that began at 2:3", nullptr},
    // the end of the statements, and the end of input
    {"x := 1\nend\n", "E0401", "the statements of the program ended before it", nullptr},
    {"", "E0301", "unexpected end of input", nullptr},
    // what follows from a repair, and from a bad token
    {"x : = 1", "E0208", "expected ':=' to go on with the assignment that began at 1:1",
     "this follows from the bad token reported at 1:3"},
    {"x : = 1", "E0302", "for an operand of the assignment",
     "this follows from the repair at 1:3, where ':=' was taken as present"},
    {"write * 2", "E0203", "after the statement that began at 1:1",
     "this follows from the repair at 1:7, where '*' was skipped"},
    {"read x;\nwrite x;\nend", "E0301", "for a statement of the program", nullptr},
    {"if x then write x;\nend", "E0205", "; the program ends inside the 'if' that began at 1:1",
     "this follows from the repair at 2:1, where 'end' was skipped"},
};

TEST(ErrorContext, NamesTheConstructAndWhereItBegan) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.source);
        std::string source = c.source;
        runFrontEnd({nullptr, source.data(), source.size(), "t.dxo"}, {nullptr, RECORD_ERRORS});
        const Recording& rec = recording();
        std::size_t i = 0;
        auto hasCode = [&](const ErrorRecord& r) {
            const char* code = errorCodeOf(r);
            return code != nullptr && std::string(code) == c.code;
        };
        while (i < rec.errorCount && !hasCode(rec.errors[i])) ++i;
        ASSERT_LT(i, rec.errorCount) << "no error " << c.code;
        std::string message = errorMessage(rec.errors[i]);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        std::string cause = errorCause(rec, i);
        if (c.cause == nullptr) {
            EXPECT_EQ(cause, "");
        } else {
            EXPECT_NE(cause.find(c.cause), std::string::npos) << cause;
        }
    }
}

}  // namespace
