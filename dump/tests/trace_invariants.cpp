// trace_invariants [--generated N] FILE...: checks the invariants of
// invariants.h over each file and over N generated programs, each also in
// a few mutated forms (bytes deleted, replaced and inserted, tokens of the
// language put where they do not belong, the text cut short). The programs
// come from a seeded generator, so a failure names a program that can be
// made again. Prints what failed and exits 1, or the counts (sources and
// the decisions whose reasons were checked) and exits 0.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dump/tests/invariants.h"

namespace {

// The nesting budget sequence starts with. Each nested body, condition and parenthesis gets depth
// - 1, and at 0 factor and statement draw only from the cases that do not nest, so the recursion
// ends.
constexpr int MAX_DEPTH = 4;
constexpr int MUTATIONS = 4;
const char* const WORDS[] = {"if",  "then", "else", "end", "repeat", "until", "read", "write", "do", "while",
                             "int", "bool", "true", "x",   "y1",     "42",    "3.5",  "'s'",   ":=", ";",
                             ",",   "(",    ")",    "+",   "-",      "*",     "/",    "<",     "<=", "=",
                             "{",   "}",    "'",    ":",   "\n",     "\t",    ".",    "#",     "end"};
// An array of bytes, not a string literal, so sizeof counts exactly the entries listed, the
// leading zero byte among them.
const char BYTES[] = {'\0', '\n', '\r', '{', '}', '\'', ':', '=', ';', '(', ')', '\xff', '\x80', ' ', 'a', '1'};

// The state of random carries over from program to each mutated call, so the order of calls is
// part of the result: mutation 2 of a seed can be made again only after program and mutations 0
// and 1.
struct Generator {
    std::mt19937 random;
    std::string out;

    // A number from 0 to n - 1; n must be above 0. The standard fixes the output of mt19937 but
    // not that of its distributions, so the plain remainder gives the same programs with any
    // library.
    int pick(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

    void factor(int depth) {
        // The parenthesised case must stay last: at depth 0 the draw is 0 to 5 and cannot reach
        // it.
        switch (pick(depth > 0 ? 7 : 6)) {
        case 0: out += pick(2) ? "true" : "false"; break;
        case 1: out += "v" + std::to_string(pick(5)); break;
        case 2: out += std::to_string(pick(1000)); break;
        case 3: out += "'text'"; break;
        case 4: out += "2.5"; break;
        case 5: out += "n"; break;
        default:
            out += "(";
            exp(depth - 1);
            out += ")";
            break;
        }
    }
    void term(int depth) {
        factor(depth);
        for (int n = pick(3); n > 0; --n) {
            out += pick(2) ? " * " : " / ";
            factor(depth);
        }
    }
    void simple(int depth) {
        term(depth);
        for (int n = pick(3); n > 0; --n) {
            out += pick(2) ? " + " : " - ";
            term(depth);
        }
    }
    // Holds at most one comparison; a second one can come only inside parentheses.
    void exp(int depth) {
        simple(depth);
        if (pick(3) == 0) {
            const char* ops[] = {" < ", " = ", " <= ", " > ", " >= "};
            out += ops[pick(5)];
            simple(depth);
        }
    }
    void sequence(int depth) {
        statement(depth);
        for (int n = pick(3); n > 0; --n) {
            out += ";\n";
            statement(depth);
        }
    }
    void statement(int depth) {
        // Cases 0 to 2 hold no statements of their own, and at depth 0 only they can be drawn.
        switch (pick(depth > 0 ? 6 : 3)) {
        case 0: out += "read v" + std::to_string(pick(5)); break;
        case 1:
            out += "write ";
            exp(depth);
            break;
        case 2:
            out += "v" + std::to_string(pick(5)) + " := ";
            exp(depth);
            break;
        case 3:
            out += "if ";
            exp(depth - 1);
            out += " then\n";
            sequence(depth - 1);
            if (pick(2)) {
                out += "\nelse\n";
                sequence(depth - 1);
            }
            out += "\nend";
            break;
        case 4:
            out += "repeat\n";
            sequence(depth - 1);
            out += "\nuntil ";
            exp(depth - 1);
            break;
        default:
            out += "do\n";
            sequence(depth - 1);
            out += "\nwhile ";
            exp(depth - 1);
            break;
        }
    }
    std::string program() {
        out.clear();
        if (pick(4) == 0) out += "{ generated }\n";
        const char* types[] = {"int", "bool", "string", "float", "double"};
        // Up to two declarations, each starting with v0: with k from 2 down, one reads "int v0,
        // v2, v1;". Statements use v0 to v4 and n, so repeated and undeclared names come up even
        // before any mutation.
        for (int n = pick(3); n > 0; --n) {
            out += std::string(types[pick(5)]) + " v0";
            for (int k = pick(3); k > 0; --k) out += ", v" + std::to_string(k);
            out += ";\n";
        }
        sequence(MAX_DEPTH);
        if (pick(2)) out += "\n";
        return out;
    }

    // The program with a few faults put in at random places.
    std::string mutated(std::string s) {
        for (int n = 1 + pick(3); n > 0; --n) {
            // The end of the text is a possible place too: inserting there appends and erasing
            // there does nothing, but there is no byte to replace, hence the test in case 1.
            std::size_t at = s.empty() ? 0 : static_cast<std::size_t>(pick(static_cast<int>(s.size()) + 1));
            switch (pick(5)) {
            case 0: s.erase(at, static_cast<std::size_t>(1 + pick(6))); break;
            case 1:
                if (at < s.size()) s[at] = BYTES[pick(static_cast<int>(sizeof BYTES))];
                break;
            case 2: s.insert(at, 1, BYTES[pick(static_cast<int>(sizeof BYTES))]); break;
            // The blanks keep the word from joining a neighbouring name or number.
            case 3: s.insert(at, std::string(" ") + WORDS[pick(static_cast<int>(std::size(WORDS)))] + " "); break;
            // Since at is at most the size, this only shortens; at 0 it leaves an empty text, from
            // which the next round goes on.
            default: s.resize(at); break;
            }
        }
        return s;
    }
};

long long decisions = 0;  // checked over all sources

bool check(const std::string& what, const std::string& source, int& failures) {
    std::string problem = checkInvariants(source.data(), source.size(), decisions);
    if (problem.empty()) return true;
    std::fprintf(stderr, "%s: %s\n", what.c_str(), problem.c_str());
    if (source.size() < 2000) std::fprintf(stderr, "--- source ---\n%s\n--------------\n", source.c_str());
    ++failures;
    return false;
}

// Appends to bytes, so the caller passes an empty string; after a read error it returns false with
// what came before still in there.
bool readFile(const char* path, std::string& bytes) {
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) != 0;) bytes.append(chunk, n);
    // fread returns 0 at the end and on an error alike; ferror tells them apart and must be asked
    // before the file is closed.
    bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}

}  // namespace

int main(int argc, char* argv[]) {
    int generated = 0;
    int failures = 0;
    int checked = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--generated") == 0 && i + 1 < argc) {
            generated = std::atoi(argv[++i]);
            continue;
        }
        std::string bytes;
        if (!readFile(argv[i], bytes)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 2;
        }
        check(argv[i], bytes, failures);
        ++checked;
    }
    for (int seed = 0; seed < generated; ++seed) {
        Generator g{std::mt19937(static_cast<unsigned>(seed)), {}};
        std::string program = g.program();
        check("generated program " + std::to_string(seed), program, failures);
        ++checked;
        for (int m = 0; m < MUTATIONS; ++m) {
            check("generated program " + std::to_string(seed) + ", mutation " + std::to_string(m), g.mutated(program),
                  failures);
            ++checked;
        }
        if (failures > 10) break;
    }
    if (failures != 0) {
        std::fprintf(stderr, "%d of %d sources broke an invariant\n", failures, checked);
        return 1;
    }
    std::printf("the invariants hold over %d sources: programs %d, decisions %lld, inconsistent: 0\n", checked, checked,
                decisions);
    return 0;
}
