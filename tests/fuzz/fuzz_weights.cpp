// daxo-check's reader of a --weights file, on any bytes. What it accepts
// must hold only weights from 0 up to MAX_WEIGHT for names without blanks,
// and read the same once written back out; what it refuses must be told
// with the file's name and a line of the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "check/weights.h"

namespace {

constexpr double UNSET = -1;  // a section the file left alone
const char FILE_NAME[] = "weights";

struct Read {
    bool ok = false;
    std::vector<std::pair<std::string, double>> cases;
    double sections[SECTION_COUNT] = {UNSET, UNSET, UNSET, UNSET, UNSET};
    std::string why;
};

Read readText(const std::string& text) {
    Read r;
    r.ok = parseWeights(text, FILE_NAME, r.cases, r.sections, r.why);
    return r;
}

bool inRange(double w) { return w >= 0 && w < MAX_WEIGHT; }

// The weights as a file would give them, each number in full.
std::string writtenOut(const Read& r) {
    std::string text;
    char number[64];
    for (const auto& c : r.cases) {
        std::snprintf(number, sizeof number, "%.17g", c.second);
        text += "case " + c.first + " " + number + "\n";
    }
    for (int s = 0; s < SECTION_COUNT; ++s) {
        if (r.sections[s] == UNSET) continue;
        std::snprintf(number, sizeof number, "%.17g", r.sections[s]);
        text += std::string("section ") + sectionName(static_cast<Section>(s)) + " " + number + "\n";
    }
    return text;
}

long long lines(const std::string& text) {
    long long n = 1;
    for (char c : text) n += c == '\n' ? 1 : 0;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Read r = readText(text);
    if (!r.ok) {
        // "weights:LINE: ..." with LINE one of the input's.
        std::string prefix = std::string(FILE_NAME) + ":";
        if (r.why.compare(0, prefix.size(), prefix) != 0) std::abort();
        long long line = std::strtoll(r.why.c_str() + prefix.size(), nullptr, 10);
        if (line < 1 || line > lines(text)) std::abort();
        return 0;
    }
    if (!r.why.empty()) std::abort();
    for (const auto& c : r.cases) {
        if (c.first.empty() || c.first.find_first_of(" \t\r\n") != std::string::npos) std::abort();
        if (!inRange(c.second)) std::abort();
    }
    for (double w : r.sections) {
        if (w != UNSET && !inRange(w)) std::abort();
    }
    Read again = readText(writtenOut(r));
    if (!again.ok || again.cases != r.cases) std::abort();
    if (std::memcmp(again.sections, r.sections, sizeof r.sections) != 0) std::abort();
    return 0;
}
