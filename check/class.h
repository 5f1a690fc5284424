// A whole course: every submission folder of a class graded by a
// daxo-check of its own (each student's cases then run apart from every
// other student's, in sandboxes of their own users), several at once; a
// summary table, a CSV of the scores and a report per student.
#pragma once

#include <string>
#include <vector>

struct ClassRequest {
    std::string folder;                   // one submission folder per student, named as the student
    int jobs = 1;                         // students graded at once
    std::string csv;                      // where the scores go, or ""
    std::string reports;                  // the folder of the students' reports, or ""
    std::string extension;                // of a report's file name: "txt", "json", ...
    std::vector<std::string> workerArgs;  // daxo-check's arguments for each student, but those below
    bool sandboxed = true;                // each worker gets a user of its own (when root)
};

// Grades the class; the exit status: 0 when every case of every student
// passed, 1 when one failed, 2 (with a message) when a student could not be
// graded or nothing could be written.
int runClass(const ClassRequest& request);

// Writes text to path through a file of its own beside it, renamed over
// path once whole; false, with why, on failure.
bool writeFileSafely(const std::string& path, const std::string& text, std::string& why);
