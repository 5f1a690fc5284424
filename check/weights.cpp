// The weights file's lines, read.
#include "check/weights.h"

#include <cstdlib>

namespace {

// The words of a line, between blanks, tabs and CRs.
std::vector<std::string> blankSeparated(const std::string& row) {
    std::vector<std::string> words;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::size_t i = 0;
    while (i < row.size()) {
        while (i < row.size() && blank(row[i])) i++;
        std::size_t j = i;
        while (j < row.size() && !blank(row[j])) j++;
        if (j > i) words.push_back(row.substr(i, j - i));
        i = j;
    }
    return words;
}

// The word as a weight from 0 up to MAX_WEIGHT; false for anything else,
// a number followed by more (a zero byte included) among it.
bool readWeight(const std::string& word, double& w) {
    char* stop = nullptr;
    w = std::strtod(word.c_str(), &stop);
    return stop == word.c_str() + word.size() && !word.empty() && w >= 0 && w < MAX_WEIGHT;
}

}  // namespace

bool parseWeights(const std::string& text, const std::string& file,
                  std::vector<std::pair<std::string, double>>& caseWeights, double sectionWeights[SECTION_COUNT],
                  std::string& why) {
    std::size_t at = 0;
    for (int line = 1; at < text.size(); line++) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string row = text.substr(at, end - at);
        at = end + 1;
        std::vector<std::string> words = blankSeparated(row);
        if (words.empty() || words[0][0] == '#') continue;
        std::string where = file + ":" + std::to_string(line) + ": ";
        double w = 0;
        if (words.size() != 3 || !readWeight(words[2], w)) {
            why = where + "give \"case NAME WEIGHT\" or \"section NAME WEIGHT\", with a weight from 0 up";
            return false;
        }
        Section s;
        if (words[0] == "case") {
            caseWeights.emplace_back(words[1], w);
        } else if (words[0] == "section" && findSection(words[1], s)) {
            sectionWeights[s] = w;
        } else {
            why =
                where + "unknown " + (words[0] == "section" ? "section '" + words[1] + "'" : "word '" + words[0] + "'");
            return false;
        }
    }
    return true;
}
