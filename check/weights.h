// The text of --weights FILE: lines "case NAME WEIGHT" (the case's maximum
// score) and "section NAME WEIGHT" (the section's share of each case's
// score); blank lines and lines starting with "#" are passed over. Words
// are separated by blanks, tabs and CRs.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "check/compare.h"

constexpr double MAX_WEIGHT = 1e9;  // far past any grading scale

// Reads text, the file named file (for the messages), adding its cases'
// weights to caseWeights in order and setting its sections' weights; false,
// with why ("FILE:LINE: ..."), at the first line that is neither.
bool parseWeights(const std::string& text, const std::string& file,
                  std::vector<std::pair<std::string, double>>& caseWeights, double sectionWeights[SECTION_COUNT],
                  std::string& why);
