// The class run: one worker daxo-check per student (this very program, run
// again with --submission and the student's own sandbox user), up to `jobs`
// at once. A worker's JSON report goes to a file of a folder only we can
// read; the summary is made from those once every worker has ended.
#include "check/class.h"

#include <dirent.h>
#include <fcntl.h>
#include <rapidjson/document.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "check/run.h"
#include "utf8/utf8.h"

namespace {

constexpr long long MAX_WORKER_REPORT = 64LL << 20;  // a worker's JSON: far more than any suite makes
constexpr int EXIT_NOT_GRADED = 2;
constexpr double PLACES = 10000;
constexpr mode_t PRIVATE_FILE = 0600;
constexpr mode_t FOLDER = 0755;

struct Student {
    std::string name;
    pid_t pid = -1;
    int status = -1;
    std::string message;  // why the student could not be graded
    double score = 0;
    double maxScore = 0;
    std::vector<std::pair<std::string, double>> cases;
    bool allPassed = false;
};

// A field of the CSV, quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string r = "\"";
    for (char c : s) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

std::string number(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", std::round(x * PLACES) / PLACES);
    return text;
}

// A name shown in the table: no byte a terminal would act on.
std::string shown(const std::string& s) {
    std::string r;
    for (unsigned char c : s) {
        if (c < ' ' || c == DEL) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", c);
            r += esc;
        } else {
            r += static_cast<char>(c);
        }
    }
    return r;
}

bool listStudents(const std::string& folder, std::vector<Student>& students, std::string& why) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        why = "cannot read the class " + folder + ": " + std::strerror(errno);
        return false;
    }
    while (dirent* d = readdir(dir)) {
        if (d->d_name[0] == '.') continue;
        struct stat st;
        std::string path = folder + "/" + d->d_name;
        if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            Student s;
            s.name = d->d_name;
            students.push_back(s);
        }
    }
    closedir(dir);
    std::sort(students.begin(), students.end(), [](const Student& a, const Student& b) { return a.name < b.name; });
    if (students.empty()) why = "no submission folders in the class " + folder;
    return !students.empty();
}

// Starts the worker of student i, in slot; false, with why, when no process can be had.
bool startWorker(const ClassRequest& q, Student& s, std::size_t i, int slot, uid_t firstUid, const std::string& work,
                 std::string& why) {
    std::vector<std::string> args = {"daxo-check"};
    args.insert(args.end(), q.workerArgs.begin(), q.workerArgs.end());
    args.insert(args.end(), {"--submission", q.folder + "/" + s.name});
    if (q.sandboxed && geteuid() == 0) args.insert(args.end(), {"--sandbox-user", std::to_string(firstUid + slot)});
    if (!q.reports.empty()) args.insert(args.end(), {"--report-file", q.reports + "/" + s.name + "." + q.extension});
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string out = work + "/" + std::to_string(i) + ".json";
    std::string err = work + "/" + std::to_string(i) + ".err";
    pid_t pid = fork();
    if (pid == 0) {
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, PRIVATE_FILE);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, PRIVATE_FILE);
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(EXIT_NOT_GRADED);
        execv("/proc/self/exe", argv.data());
        _exit(EXIT_NOT_GRADED);
    }
    if (pid < 0) {
        why = std::string("cannot start a worker: ") + std::strerror(errno);
        return false;
    }
    s.pid = pid;
    return true;
}

// Reads a finished worker's report into s.
void readWorker(Student& s, std::size_t i, const std::string& work) {
    std::string text;
    std::string why;
    std::string base = work + "/" + std::to_string(i);
    if (!WIFEXITED(s.status) || WEXITSTATUS(s.status) > 1) {
        readBoundedFile(base + ".err", ERR_KEEP, text, why);
        while (!text.empty() && text.back() == '\n') text.pop_back();
        s.message = text.empty() ? std::string("its grader ended without a report") : text;
        return;
    }
    rapidjson::Document doc;
    if (!readBoundedFile(base + ".json", MAX_WORKER_REPORT, text, why) || doc.Parse(text.c_str()).HasParseError() ||
        !doc.IsObject() || !doc.HasMember("cases") || !doc["cases"].IsArray()) {
        s.message = "its grader's report cannot be read";
        return;
    }
    s.allPassed = true;
    for (const auto& c : doc["cases"].GetArray()) {
        if (!c.IsObject() || !c.HasMember("name") || !c["name"].IsString() || !c.HasMember("score") ||
            !c["score"].IsNumber() || !c.HasMember("maxScore") || !c["maxScore"].IsNumber() || !c.HasMember("passed") ||
            !c["passed"].IsBool()) {
            s.message = "its grader's report cannot be read";
            return;
        }
        double score = c["score"].GetDouble();
        s.cases.emplace_back(c["name"].GetString(), score);
        s.score += score;
        s.maxScore += c["maxScore"].GetDouble();
        s.allPassed = s.allPassed && c["passed"].GetBool();
    }
}

void removeWork(const std::string& work, std::size_t count) {
    for (std::size_t i = 0; i < count; i++) {
        unlink((work + "/" + std::to_string(i) + ".json").c_str());
        unlink((work + "/" + std::to_string(i) + ".err").c_str());
    }
    rmdir(work.c_str());
}

// Runs the workers, `jobs` at once, and reads each one's report as it ends;
// false, with why, when no more could be started (those started are waited for).
bool gradeAll(const ClassRequest& q, std::vector<Student>& students, const std::string& work, std::string& why) {
    int jobs = std::max(q.jobs, 1);
    uid_t firstUid = geteuid() == 0 ? freeSandboxUsers(jobs) : 0;
    std::vector<int> slotOf(students.size(), -1);
    std::vector<bool> slotBusy(static_cast<std::size_t>(jobs), false);
    std::size_t next = 0;
    std::size_t running = 0;
    bool failed = false;
    while (next < students.size() || running > 0) {
        while (!failed && next < students.size() && static_cast<int>(running) < jobs) {
            int slot = static_cast<int>(std::find(slotBusy.begin(), slotBusy.end(), false) - slotBusy.begin());
            if (!startWorker(q, students[next], next, slot, firstUid, work, why)) {
                failed = true;
                break;
            }
            slotBusy[static_cast<std::size_t>(slot)] = true;
            slotOf[next] = slot;
            next++;
            running++;
        }
        if (running == 0) break;
        int status = 0;
        pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0 && errno == EINTR) continue;
        if (pid < 0) break;
        for (std::size_t i = 0; i < students.size(); i++) {
            if (students[i].pid != pid) continue;
            students[i].status = status;
            students[i].pid = -1;
            slotBusy[static_cast<std::size_t>(slotOf[i])] = false;
            readWorker(students[i], i, work);
            running--;
        }
    }
    return !failed;
}

// The table on standard output and the CSV; the class's exit status.
int summarize(const ClassRequest& q, const std::vector<Student>& students) {
    std::string why;
    // The cases' names, from the first student graded: every worker ran the same suites.
    std::vector<std::string> caseNames;
    for (const auto& s : students) {
        if (!s.message.empty()) continue;
        for (const auto& c : s.cases) caseNames.push_back(c.first);
        break;
    }
    std::string table = "student\tscore\tmax";
    std::string csv = "student,score,max_score";
    for (const auto& c : caseNames) {
        table += "\t" + shown(c);
        csv += "," + csvField(c);
    }
    table += "\n";
    csv += "\n";
    bool allPassed = true;
    bool allGraded = true;
    for (const auto& s : students) {
        table += shown(s.name);
        csv += csvField(s.name);
        if (!s.message.empty()) {
            table += "\tnot graded: " + shown(s.message) + "\n";
            csv += ",,\n";
            allGraded = false;
            continue;
        }
        allPassed = allPassed && s.allPassed;
        table += "\t" + number(s.score) + "\t" + number(s.maxScore);
        csv += "," + number(s.score) + "," + number(s.maxScore);
        for (const auto& name : caseNames) {
            auto it = std::find_if(s.cases.begin(), s.cases.end(), [&name](const auto& c) { return c.first == name; });
            std::string value = it != s.cases.end() ? number(it->second) : "";
            table += "\t" + value;
            csv += "," + value;
        }
        table += "\n";
        csv += "\n";
    }
    std::fputs(table.c_str(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "daxo-check: error writing the report\n");
        return EXIT_NOT_GRADED;
    }
    if (!q.csv.empty() && !writeFileSafely(q.csv, csv, why)) {
        std::fprintf(stderr, "daxo-check: %s\n", why.c_str());
        return EXIT_NOT_GRADED;
    }
    if (!allGraded) {
        std::fprintf(stderr, "daxo-check: a student could not be graded (see the table)\n");
        return EXIT_NOT_GRADED;
    }
    return allPassed ? 0 : 1;
}

}  // namespace

bool writeFileSafely(const std::string& path, const std::string& text, std::string& why) {
    std::string temp;
    int fd = ownTemporary(path, temp);
    if (fd < 0) {
        why = "cannot write beside " + path + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    bool ok = done == text.size() && close(fd) == 0;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        why = "cannot write " + path + ": " + std::strerror(errno);
        unlink(temp.c_str());
    }
    return ok;
}

int runClass(const ClassRequest& request) {
    const ClassRequest& q = request;
    std::vector<Student> students;
    std::string why;
    if (!listStudents(q.folder, students, why)) {
        std::fprintf(stderr, "daxo-check: %s\n", why.c_str());
        return EXIT_NOT_GRADED;
    }
    if (!q.reports.empty() && mkdir(q.reports.c_str(), FOLDER) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "daxo-check: cannot make %s: %s\n", q.reports.c_str(), std::strerror(errno));
        return EXIT_NOT_GRADED;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string work = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/daxo-check.XXXXXX";
    if (mkdtemp(work.data()) == nullptr) {
        std::fprintf(stderr, "daxo-check: cannot make a folder for the workers: %s\n", std::strerror(errno));
        return EXIT_NOT_GRADED;
    }
    bool failed = !gradeAll(q, students, work, why);
    removeWork(work, students.size());
    if (failed) {
        std::fprintf(stderr, "daxo-check: %s\n", why.c_str());
        return EXIT_NOT_GRADED;
    }

    return summarize(q, students);
}
