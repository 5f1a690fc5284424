// Running things for daxo-check. The front end writes its listing into a
// pipe from a thread, so the compare reads it as a stream. A student's
// program runs in a process group of its own, in the suite's folder, with
// /dev/null as its standard input and pipes for its output; its standard
// output is compared as it comes, up to a limit, until a deadline, and the
// whole group is killed when either passes and after the program ends.
#include "check/run.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <memory>
#include <new>
#include <random>

#include "base/record.h"
#include "driver/frontend.h"

namespace {

constexpr std::size_t LISTING_STACK = 16 << 20;  // the parse's 1000 levels need far less
constexpr long long WAIT_STEP_MS = 5;
constexpr int PIPE_SIZE = 1 << 20;
constexpr int EXIT_NOT_RUN = 127;  // the shell's status for a command that could not be run
constexpr long long MS_PER_SECOND = 1000;
constexpr long long NS_PER_MS = 1000000;
constexpr double MAX_TIMEOUT_MS = 365.0 * 24 * 3600 * MS_PER_SECOND;
const char SOURCE_EXTENSION[] = ".dxo";
constexpr std::size_t EXTENSION_LENGTH = sizeof SOURCE_EXTENSION - 1;

struct ListingJob {
    pthread_t thread{};
    FILE* source = nullptr;  // or null, and then
    const std::string* text = nullptr;
    // Records kept only to learn whether memory ran out, for --save. The
    // compare needs none (the front end runs as fast as daxo): it reads the
    // listing's own "Out of memory" line instead.
    bool keepErrors = false;
    FILE* out = nullptr;
    std::string name;
    bool readFailed = false;
    bool ranOut = false;
};

// Whether the front end lost anything to a lack of memory: records dropped,
// or a node or name it could not make (it wrote "Out of memory" instead).
bool frontEndRanOut(const FrontEndResult& result) {
    const Recording& rec = recording();
    if (!rec.complete || result.program == nullptr) return true;
    for (std::size_t i = 0; i < rec.errorCount; ++i) {
        if (rec.errors[i].kind == ERROR_MEMORY) return true;
    }
    return false;
}

void* makeListing(void* p) {
    auto* job = static_cast<ListingJob*>(p);
    FrontEndInput input{job->source, job->text != nullptr ? job->text->data() : nullptr,
                        job->text != nullptr ? job->text->size() : 0, job->name.c_str()};
    // The errors kept only to learn whether memory ran out.
    FrontEndOptions options{job->out, job->keepErrors ? RECORD_ERRORS : RECORD_NONE};
    FrontEndResult result = runFrontEnd(input, options);
    job->readFailed = result.readFailed;
    job->ranOut = job->keepErrors ? frontEndRanOut(result) : result.program == nullptr;
    stopRecording();
    std::fclose(job->out);  // the reader sees the listing's end
    return nullptr;
}

void sleepMs(long long ms) {
    timespec t{static_cast<time_t>(ms / MS_PER_SECOND), static_cast<long>((ms % MS_PER_SECOND) * NS_PER_MS)};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

void closeFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// The program of a case, started: its pid (also its process group) and the read ends of its output.
struct Child {
    pid_t pid = -1;
    int out = -1;
    int err = -1;
};

// Resolves a program named with a "/" against the folder daxo-check runs in,
// since the case runs in the suite's folder.
std::string programPath(const std::string& program) {
    if (program.find('/') == std::string::npos || program[0] == '/') return program;
    char* cwd = getcwd(nullptr, 0);
    if (cwd == nullptr) return program;
    std::string full = std::string(cwd) + "/" + program;
    std::free(cwd);
    return full;
}

// The program of the case that runs now, for stopOnSignal; 0 between cases.
volatile sig_atomic_t runningProgram = 0;

enum Start : int {
    START_RAN = 0,          // the program runs
    START_NOT_RUN = 1,      // the command could not be run (no such program, ...): the case's own failure
    START_NO_RESOURCE = 2,  // no pipe or process to be had: daxo-check's
};

// The sandbox's descriptors in the child, from its standard three on: the
// one exec failure is reported on (closed by a successful exec), the
// source's, then the submission's files.
constexpr int REPORT_FD = 3;
constexpr int SOURCE_FD = 4;
constexpr int FIRST_FILE_FD = 5;
constexpr int HIGH_FD = 100;  // where the child parks its descriptors before putting them in place

// What the child needs to start a sandboxed case, all made before the fork:
// after it only async-signal-safe calls may run.
struct Launch {
    std::vector<std::string> args;         // bwrap and its arguments, or the program and its own
    std::vector<const char*> files;        // the submission's files, opened in the child as FIRST_FILE_FD on
    std::vector<std::string> environment;  // NAME=VALUE; empty: the grader's own (no sandbox)
    const char* folder = nullptr;          // the folder to run in, without the sandbox
    const Sandbox* box = nullptr;
    int sourceFd = -1;  // a memory file holding the source, for the sandbox
    rlim_t cpuSeconds = RLIM_INFINITY;
    rlim_t processes = RLIM_INFINITY;
};

// The child's side of a sandboxed start, up to the exec of bwrap; errno where it failed.
int enterSandbox(const Launch& l, int devnull, int out, int err, int report, pid_t parent, bool& reportPlaced) {
    setsid();
    int keep[] = {devnull, out, err, report, l.sourceFd};
    int high[std::size(keep)];
    for (std::size_t i = 0; i < std::size(keep); i++) {
        high[i] = fcntl(keep[i], F_DUPFD, HIGH_FD);
        if (high[i] < 0) return errno;
    }
    if (dup2(high[0], 0) < 0 || dup2(high[1], 1) < 0 || dup2(high[2], 2) < 0 ||
        dup3(high[3], REPORT_FD, O_CLOEXEC) < 0 || dup2(high[4], SOURCE_FD) < 0)
        return errno;
    reportPlaced = true;
    // Nothing else of ours reaches the sandbox: not the listing's pipe, not what we inherited.
    syscall(SYS_close_range, FIRST_FILE_FD, ~0U, 0);
    int next = FIRST_FILE_FD;
    for (const char* f : l.files) {
        int fd = open(f, O_RDONLY | O_NOFOLLOW);
        if (fd < 0) return errno;
        if (fd != next++) return EBADF;
    }
    const Sandbox& box = *l.box;
    struct rlimit limit {};
    auto set = [&limit](int resource, rlim_t value) {
        limit.rlim_cur = limit.rlim_max = value;
        return setrlimit(resource, &limit) == 0;
    };
    if (!set(RLIMIT_AS, static_cast<rlim_t>(box.maxMemory)) ||
        !set(RLIMIT_FSIZE, static_cast<rlim_t>(box.maxFileSize)) || !set(RLIMIT_CPU, l.cpuSeconds) ||
        !set(RLIMIT_CORE, 0) || !set(RLIMIT_NPROC, l.processes))
        return errno;
    if (box.asOtherUser && (setgroups(0, nullptr) != 0 || setgid(box.uid) != 0 || setuid(box.uid) != 0)) return errno;
    // Changing the user cleared it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) return ECHILD;
    return 0;
}

// What the child of startProgram holds, made before the fork.
struct ChildSide {
    const Launch& l;
    char* const* argv;
    char* const* envp;
    int devnull;
    int out;
    int err;
    int report;
    pid_t parent;
};

// The child's side of startProgram: only async-signal-safe calls from here
// to exec; errno goes to the report pipe when exec cannot be made.
[[noreturn]] void runChild(const ChildSide& c) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &dfl, nullptr);
    int e = 0;
    int reportFd = c.report;
    if (c.l.box != nullptr) {
        // Killed should daxo-check end before it is known as the running program.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        bool placed = false;
        e = c.devnull < 0 ? ENOENT : enterSandbox(c.l, c.devnull, c.out, c.err, c.report, c.parent, placed);
        // Once the descriptors were put in place, the report pipe is at REPORT_FD.
        if (placed) reportFd = REPORT_FD;
        if (e == 0) {
            execve(c.argv[0], c.argv, c.envp);
            e = errno;
        }
    } else {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != c.parent) _exit(EXIT_NOT_RUN);
        if (c.devnull < 0 || dup2(c.devnull, 0) < 0 || dup2(c.out, 1) < 0 || dup2(c.err, 2) < 0) e = errno;
        if (e == 0 && chdir(c.l.folder) != 0) e = errno;
        if (e == 0) {
            execvp(c.argv[0], c.argv);
            e = errno;
        }
    }
    ssize_t ignored = write(reportFd, &e, sizeof e);
    (void)ignored;
    _exit(EXIT_NOT_RUN);
}

// Starts the case's program; why says what failed when it did not run.
Start startProgram(const Launch& l, Child& child, std::string& why) {
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    int report[2] = {-1, -1};  // the child writes errno here when exec fails; closed by a successful exec
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0 || pipe2(report, O_CLOEXEC) != 0) {
        why = std::strerror(errno);
        for (int* fd : {&out[0], &out[1], &err[0], &err[1]}) closeFd(*fd);
        return START_NO_RESOURCE;
    }
    fcntl(out[0], F_SETPIPE_SZ, PIPE_SIZE);
    int devnull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    std::string program = l.box != nullptr ? l.args[0] : programPath(l.args[0]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (std::size_t i = 1; i < l.args.size(); i++) argv.push_back(const_cast<char*>(l.args[i].c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : l.environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        ChildSide c{l, argv.data(), envp.data(), devnull, out[1], err[1], report[1], parent};
        runChild(c);
    }
    int forkErrno = errno;
    if (devnull >= 0) close(devnull);
    close(out[1]);
    close(err[1]);
    close(report[1]);
    if (pid < 0) {
        why = std::string("fork: ") + std::strerror(forkErrno);
        close(out[0]);
        close(err[0]);
        close(report[0]);
        return START_NO_RESOURCE;
    }
    runningProgram = pid;
    if (l.box == nullptr) setpgid(pid, pid);  // also here, so the group exists whichever of the two runs first
    int e = 0;
    ssize_t n;
    while ((n = read(report[0], &e, sizeof e)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (n == static_cast<ssize_t>(sizeof e)) {
        why = (l.box != nullptr ? "the sandbox (" + program + ")" : l.args[0]) + ": " + std::strerror(e);
        waitpid(pid, nullptr, 0);
        runningProgram = 0;
        close(out[0]);
        close(err[0]);
        // A sandbox that cannot be started is daxo-check's failure, not the student's.
        return l.box != nullptr ? START_NO_RESOURCE : START_NOT_RUN;
    }
    child.pid = pid;
    child.out = out[0];
    child.err = err[0];
    return START_RAN;
}

// Kills the program, not yet waited for, with its group: the program
// itself too, since it may have moved to another group of the session.
void killProgram(pid_t pid) {
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
}

// Waits for the program until the deadline, killing its group then; the wait status, and whether it was killed.
int waitProgram(pid_t pid, long long deadlineMs, bool& killed) {
    killed = false;
    int status = 0;
    for (;;) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (r < 0 && errno != EINTR) break;
        if (nowMs() >= deadlineMs) {
            killProgram(pid);
            killed = true;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        sleepMs(WAIT_STEP_MS);
    }
    kill(-pid, SIGKILL);  // whatever it left running in its group
    return status;
}

// Kills every child of daxo-check's but keep (which stays to be waited
// for) and waits for them; true when there was one. With daxo-check a
// subreaper, these are what a case left behind, in its group or out of it
// (setsid), handed to us as their parents ended.
bool killChildren(pid_t keep) {
    DIR* tasks = opendir("/proc/self/task");  // a child belongs to the thread that made it
    if (tasks == nullptr) return false;
    bool found = false;
    while (dirent* t = readdir(tasks)) {
        if (t->d_name[0] == '.') continue;
        char path[PATH_MAX];
        std::snprintf(path, sizeof path, "/proc/self/task/%s/children", t->d_name);
        int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        char pids[4096];  // what one read misses, the next round finds
        ssize_t n = read(fd, pids, sizeof pids - 1);
        close(fd);
        if (n <= 0) continue;
        pids[n] = '\0';
        for (char* p = pids; *p != '\0';) {
            char* end = nullptr;
            long pid = std::strtol(p, &end, 10);
            if (end == p) break;
            p = end;
            if (pid <= 1 || pid == keep) continue;
            found = true;
            kill(static_cast<pid_t>(pid), SIGKILL);
            while (waitpid(static_cast<pid_t>(pid), nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
    closedir(tasks);
    return found;
}

// Kills what is left of a case but keep, round by round: each process
// killed hands its own children on to us.
void killOrphans(pid_t keep) {
    constexpr int MAX_ROUNDS = 1000;
    for (int round = 0; round < MAX_ROUNDS && killChildren(keep); round++) {
    }
}

// Once the program has ended (it stays to be waited for): whatever it left, in its group or out of it.
void killLeftovers(int pid) {
    if (pid > 1) kill(-pid, SIGKILL);
    killOrphans(pid);
}

bool endsWith(const std::string& s, const char* tail) {
    std::size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

bool isFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The score and the verdict of a case that ran: the weighted share of the
// graded sections that hold lines on either side and are the same. A
// section empty on both sides earns nothing, or printing nothing would.
void grade(CaseResult& r, const SuiteOptions& options) {
    double graded = 0;
    double same = 0;
    for (int i = 0; i < SECTION_COUNT; i++) {
        if (!r.cmp.graded[i] || !r.cmp.sectionSeen[i]) continue;
        graded += options.sectionWeights[i];
        if (r.cmp.sectionSame[i]) same += options.sectionWeights[i];
    }
    bool ranWell = r.run == RUN_EXITED && r.code == 0;
    // A run that did not end by itself with status 0 has no listing to give credit for.
    r.score = ranWell && graded > 0 ? r.maxScore * same / graded : 0;
    r.passed = ranWell && r.cmp.same;
    if (r.passed) r.score = r.maxScore;
}

}  // namespace

namespace {

// Kills the running case's program and group before daxo-check ends by the signal.
void stopOnSignal(int sig) {
    killRunningProgram();
    raise(sig);  // the handler was reset: ends daxo-check as the signal would
}

}  // namespace

void killRunningProgram() {
    pid_t pid = runningProgram;
    if (pid > 1) killProgram(pid);  // kill alone: safe in a handler
}

void setUpSuite() {
    // Linux only; elsewhere, and on failure, a process that leaves its group lives on as before.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    struct sigaction stop {};
    stop.sa_handler = stopOnSignal;
    stop.sa_flags = SA_RESETHAND;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction was {};
        // One ignored when we started (nohup, a background job) stays ignored.
        if (sigaction(sig, nullptr, &was) == 0 && was.sa_handler != SIG_IGN) sigaction(sig, &stop, nullptr);
    }
}

namespace {

bool startJob(FILE* source, const std::string* text, const std::string& name, bool keepErrors, ListingRun& run,
              std::string& why) {
    // Made before the pipe, so that a lack of memory leaves nothing open.
    auto job = std::make_unique<ListingJob>();
    job->keepErrors = keepErrors;
    job->source = source;
    job->text = text;
    job->name = name;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        why = std::string("cannot make daxo's listing: ") + std::strerror(errno);
        return false;
    }
    fcntl(fds[0], F_SETPIPE_SZ, PIPE_SIZE);  // fewer switches between the two threads; a failure costs only time
    job->out = fdopen(fds[1], "w");
    if (job->out == nullptr) {
        why = std::string("cannot make daxo's listing: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    setvbuf(job->out, nullptr, _IONBF, 0);  // the listing writer has its own buffer
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, LISTING_STACK);
    int e = pthread_create(&job->thread, &attr, makeListing, job.get());
    pthread_attr_destroy(&attr);
    if (e != 0) {
        why = std::string("cannot start a thread: ") + std::strerror(e);
        std::fclose(job->out);
        close(fds[0]);
        return false;
    }
    run.fd = fds[0];
    run.job = job.release();
    return true;
}

}  // namespace

bool startListing(FILE* source, const std::string& name, ListingRun& run, std::string& why) {
    return startJob(source, nullptr, name, false, run, why);
}

bool startListingOf(const std::string& text, const std::string& name, ListingRun& run, std::string& why) {
    return startJob(nullptr, &text, name, false, run, why);
}

ListingEnd finishListing(ListingRun& run) {
    auto* job = static_cast<ListingJob*>(run.job);
    // Whatever the compare left unread, so the writer can finish.
    char sink[4096];  // small: this runs on the main thread, whose stack may be small
    ssize_t n;
    while ((n = read(run.fd, sink, sizeof sink)) > 0 || (n < 0 && errno == EINTR)) {
    }
    pthread_join(job->thread, nullptr);
    closeFd(run.fd);
    ListingEnd end = job->ranOut ? LISTING_OUT_OF_MEMORY : job->readFailed ? LISTING_READ_FAILED : LISTING_WHOLE;
    delete job;
    run.job = nullptr;
    return end;
}

namespace {

// Appends the single-quoted text that starts at line[i] (the quote) to word;
// returns the index of the closing quote, or npos when there is none.
std::size_t singleQuoted(const std::string& line, std::size_t i, std::string& word) {
    std::size_t end = line.find('\'', i + 1);
    if (end != std::string::npos) word.append(line, i + 1, end - i - 1);
    return end;
}

// The same for double quotes, where a backslash escapes only what it escapes in the shell.
std::size_t doubleQuoted(const std::string& line, std::size_t i, std::string& word) {
    for (i++; i < line.size() && line[i] != '"'; i++) {
        if (line[i] == '\\' && i + 1 < line.size() && std::strchr("\"\\$`", line[i + 1]) != nullptr) i++;
        word += line[i];
    }
    return i < line.size() ? i : std::string::npos;
}

}  // namespace

bool splitCommand(const std::string& line, std::vector<std::string>& words, std::string& why) {
    words.clear();
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < line.size(); i++) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\\') {
            if (++i < line.size()) word += line[i];
        } else if (c == '\'' || c == '"') {
            i = c == '\'' ? singleQuoted(line, i, word) : doubleQuoted(line, i, word);
            if (i == std::string::npos) {
                why = std::string("the command has an unclosed ") + c;
                return false;
            }
        } else {
            word += c;
        }
    }
    if (inWord) words.push_back(word);
    if (words.empty()) {
        why = "the command is empty";
        return false;
    }
    return true;
}

bool findCases(const std::vector<std::string>& suites, std::vector<SuiteCase>& cases, std::string& why) {
    for (const auto& folder : suites) {
        DIR* dir = opendir(folder.c_str());
        if (dir == nullptr) {
            why = "cannot read the suite " + folder + ": " + std::strerror(errno);
            return false;
        }
        std::vector<std::string> names;
        while (dirent* d = readdir(dir)) {
            std::string n = d->d_name;
            std::string path = folder;
            path += '/';
            path += n;
            if (endsWith(n, SOURCE_EXTENSION) && n.size() > EXTENSION_LENGTH && isFile(path))
                names.push_back(n.substr(0, n.size() - EXTENSION_LENGTH));
        }
        closedir(dir);
        if (names.empty()) {
            why = "no cases (NAME.dxo files) in the suite " + folder;
            return false;
        }
        std::sort(names.begin(), names.end());
        for (const auto& n : names) {
            std::string name = n;
            if (suites.size() > 1) name.insert(0, folder + "/");
            SuiteCase c;
            c.folder = folder;
            c.name = name;
            c.base = n;
            cases.push_back(c);
        }
    }
    return true;
}

bool loadCases(std::vector<SuiteCase>& cases, long long limit, std::string& why) {
    for (auto& c : cases) {
        std::string fixed = c.folder + "/" + c.base + ".out";
        c.fixed = isFile(fixed);
        if (c.fixed && !readBoundedFile(fixed, limit, c.expected, why)) return false;
        if (!readBoundedFile(c.folder + "/" + c.base + ".dxo", limit, c.source, why)) return false;
    }
    return true;
}

namespace {

// What a case's output is compared with: its fixed listing, or daxo's
// listing of its source, both from daxo-check's own copy.
struct Expectation {
    std::string name;  // for messages
    ListingRun listing;
};

// How the run ended, from its wait status. Through the sandbox, a program
// ended by a signal shows as bwrap's status 128 + the signal's number, and
// one that could not be run as bwrap's status 1 and its "execvp" message.
void setRun(CaseResult& r, int status, bool killedAtEnd, bool sandboxed) {
    constexpr int SIGNAL_STATUS = 128;
    constexpr int LAST_SIGNAL = 64;
    const char NOT_RUN[] = "bwrap: execvp ";
    if (r.cmp.gotEnd == INPUT_LIMIT) {
        r.run = RUN_OVER_LIMIT;
    } else if (r.cmp.gotEnd == INPUT_TIMEOUT || killedAtEnd) {
        r.run = RUN_TIMEOUT;
    } else if (WIFSIGNALED(status)) {
        r.run = RUN_SIGNALED;
        r.code = WTERMSIG(status);
    } else if (sandboxed && WEXITSTATUS(status) > SIGNAL_STATUS && WEXITSTATUS(status) <= SIGNAL_STATUS + LAST_SIGNAL) {
        r.run = RUN_SIGNALED;
        r.code = WEXITSTATUS(status) - SIGNAL_STATUS;
    } else if (sandboxed && WEXITSTATUS(status) == 1 && r.stderrText.compare(0, sizeof NOT_RUN - 1, NOT_RUN) == 0) {
        r.run = RUN_NOT_STARTED;
        r.startError = r.stderrText.substr(sizeof NOT_RUN - 1);
        if (!r.startError.empty() && r.startError.back() == '\n') r.startError.pop_back();
        r.stderrText.clear();
    } else {
        r.run = RUN_EXITED;
        r.code = WEXITSTATUS(status);
    }
}

// Reads the program's standard error to its end, keeping the first
// ERR_KEEP bytes, once its standard output has ended: a program that writes
// there after its listing must not be stopped by a full pipe. Until the
// deadline; once the program has ended, what it left is killed (as the
// compare does), so that the end comes.
void drainErrors(const Child& child, long long deadline, std::string& text) {
    constexpr int LOOK_MS = 50;
    bool ended = false;
    for (;;) {
        long long left = deadline - nowMs();
        if (left <= 0) return;
        pollfd p{child.err, POLLIN, 0};
        int r = poll(&p, 1, static_cast<int>(std::min<long long>(left, LOOK_MS)));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return;
        if (r == 0) {
            siginfo_t info{};
            if (!ended && waitid(P_PID, static_cast<id_t>(child.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == child.pid) {
                killLeftovers(child.pid);
                ended = true;
            }
            continue;
        }
        char chunk[4096];
        ssize_t n = read(child.err, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        if (text.size() < ERR_KEEP)
            text.append(chunk, std::min<std::size_t>(static_cast<std::size_t>(n), ERR_KEEP - text.size()));
    }
}

// Makes daxo's listing where it is the expectation, and compares the
// program's output with it into r; false, with why, when that could not be
// done. The program's group is killed where its output was not read to its end.
bool compareCase(const SuiteCase& c, Expectation& e, const Child& child, const SuiteOptions& options,
                 long long deadline, const std::string& source, CaseResult& r, std::string& why) {
    bool compared = false;
    Input expected;
    if (c.fixed) {
        expected.bytes = c.expected.data();
        expected.length = c.expected.size();
    }
    if (c.fixed || startListingOf(c.source, source, e.listing, why)) {
        if (!c.fixed) expected.fd = e.listing.fd;
        expected.daxos = !c.fixed;
        Input got;
        got.fd = child.out;
        got.errFd = child.err;
        got.errText = &r.stderrText;
        got.deadlineMs = deadline;
        got.limit = options.maxOutput;
        got.pid = child.pid;
        got.killLeftovers = killLeftovers;
        r.cmp = compareListings(expected, got, options.graded, bannerExtraLines(source.c_str()));
        compared = !r.cmp.ranOut;
        if (!compared) why = "out of memory";
    }
    if (!compared || r.cmp.gotEnd == INPUT_TIMEOUT || r.cmp.gotEnd == INPUT_LIMIT) killProgram(child.pid);
    return compared;
}

// A memory file holding the source, for bwrap to copy into the case's folder; -1 with why.
int sourceFile(const std::string& text, std::string& why) {
    int fd = memfd_create("daxo-check source", MFD_CLOEXEC);
    std::size_t done = 0;
    while (fd >= 0 && done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            close(fd);
            fd = -1;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (fd < 0 || lseek(fd, 0, SEEK_SET) != 0) {
        why = std::string("cannot hold a source for the sandbox: ") + std::strerror(errno);
        if (fd >= 0) close(fd);
        return -1;
    }
    return fd;
}

// How a case is started: in the sandbox, or as before it in the suite's folder.
bool makeLaunch(const SuiteCase& c, const SuiteOptions& options, const std::vector<std::string>& command, Launch& l,
                std::string& why) {
    const Sandbox& box = *options.sandbox;
    if (box.kind == SANDBOX_NONE) {
        l.args = command;
        l.folder = c.folder.c_str();
        return true;
    }
    l.box = &box;
    l.sourceFd = sourceFile(c.source, why);
    if (l.sourceFd < 0) return false;
    l.args = sandboxArguments(box, c.base + ".dxo", SOURCE_FD, FIRST_FILE_FD, command);
    for (const auto& e : box.entries)
        if (e.kind == 'f') l.files.push_back(e.from.c_str());
    l.environment = box.environment;
    double cpu = box.maxCpuSeconds > 0 ? static_cast<double>(box.maxCpuSeconds) : std::ceil(options.timeoutSeconds) + 1;
    constexpr double ENDLESS_SECONDS = 1e9;  // past thirty years, as good as no limit
    l.cpuSeconds = cpu < ENDLESS_SECONDS ? static_cast<rlim_t>(cpu) : RLIM_INFINITY;
    l.processes = static_cast<rlim_t>(sandboxProcessLimit(box));
    return true;
}

}  // namespace

namespace {

// Why no case can run, naming the way out.
std::string refusal(std::string detail) {
    while (!detail.empty() && (detail.back() == '\n' || detail.back() == '\r')) detail.pop_back();
    return "bubblewrap cannot make its sandbox here" + (detail.empty() ? std::string() : " (" + detail + ")") +
           "; the students' programs run only in it. Give --sandbox=none to run them without one, as the grader's "
           "own user, beside the answers: only for programs you trust";
}

}  // namespace

bool probeSandbox(const Sandbox& box, std::string& why) {
    Sandbox bare = box;
    bare.entries.clear();
    SuiteCase c;
    c.base = "probe";
    SuiteOptions options;
    options.sandbox = &bare;
    Launch l;
    if (!makeLaunch(c, options, {"true"}, l, why)) return false;
    Child child;
    std::string text;
    Start start = startProgram(l, child, text);
    close(l.sourceFd);
    if (start != START_RAN) {
        why = refusal(text);
        return false;
    }
    closeFd(child.out);
    constexpr long long PROBE_MS = 30000;
    long long deadline = nowMs() + PROBE_MS;
    drainErrors(child, deadline, text);
    bool killed = false;
    int status = waitProgram(child.pid, deadline, killed);
    runningProgram = 0;
    closeFd(child.err);
    killOrphans(-1);
    if (!killed && WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    why = refusal(text);
    return false;
}

bool runCase(const SuiteCase& c, const SuiteOptions& options, CaseResult& r, std::string& why) {
    r = CaseResult();
    r.name = c.name;
    r.maxScore = options.maxScore;
    long long started = nowMs();
    std::string source = c.base + ".dxo";
    r.listing = "<output of " + source + ">";
    Expectation e;
    e.name = c.folder + "/" + c.base + (c.fixed ? ".out" : ".dxo");

    std::vector<std::string> command = options.command;
    command.push_back(source);
    Launch launch;
    if (!makeLaunch(c, options, command, launch, why)) return false;
    Child child;
    // A time-out past a year is as good as none, and keeps the deadline in range.
    double ms = std::min(options.timeoutSeconds * MS_PER_SECOND, MAX_TIMEOUT_MS);
    long long deadline = nowMs() + static_cast<long long>(ms);
    Start start = startProgram(launch, child, r.startError);
    if (launch.sourceFd >= 0) close(launch.sourceFd);
    if (start != START_RAN) {
        r.run = RUN_NOT_STARTED;
        if (start == START_NOT_RUN) return true;
        why = "cannot run a case: " + r.startError;
        return false;
    }

    // From here the program runs: whatever fails, it is killed and waited for before we return.
    bool compared = compareCase(c, e, child, options, deadline, source, r, why);
    if (compared && r.cmp.gotEnd == INPUT_EOF) drainErrors(child, deadline, r.stderrText);
    bool killedAtEnd = false;
    int status = waitProgram(child.pid, deadline, killedAtEnd);
    runningProgram = 0;
    closeFd(child.out);
    closeFd(child.err);
    // Whatever the case left, in the sandbox or out of it, is gone before its result is made.
    killOrphans(-1);
    ListingEnd end = e.listing.job != nullptr ? finishListing(e.listing) : LISTING_WHOLE;

    // A case is graded only against the whole of its expected listing.
    if (!compared) return false;
    if (end == LISTING_OUT_OF_MEMORY || r.cmp.expectedRanOut) {
        why = "out of memory";
        return false;
    }
    if (end == LISTING_READ_FAILED) {
        why = "cannot read " + e.name + " to its end";
        return false;
    }
    if (r.cmp.expectedEnd == INPUT_LIMIT) {
        why = e.name + " is longer than " + std::to_string(options.maxListing) + " bytes (--max-listing)";
        return false;
    }
    if (r.cmp.expectedEnd == INPUT_READ_ERROR || r.cmp.gotEnd == INPUT_READ_ERROR) {
        why = "cannot read " + (r.cmp.expectedEnd == INPUT_READ_ERROR ? e.name : "the output of case " + c.name) +
              ": " + std::strerror(r.cmp.readErrno);
        return false;
    }
    setRun(r, status, killedAtEnd, options.sandbox->kind == SANDBOX_BWRAP);
    grade(r, options);
    r.seconds = static_cast<double>(nowMs() - started) / MS_PER_SECOND;
    return true;
}

bool readBoundedFile(const std::string& path, long long limit, std::string& text, std::string& why) {
    text.clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        close(fd);
        fd = -1;
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    }
    if (fd < 0) {
        why = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    char chunk[4096];  // small: this may run on the main thread, whose stack may be small
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = "cannot read " + path + ": " + std::strerror(errno);
            close(fd);
            return false;
        }
        if (n == 0) break;
        if (static_cast<long long>(text.size()) + n > limit) {
            why = path + " is longer than " + std::to_string(limit) + " bytes (--max-listing)";
            close(fd);
            return false;
        }
        text.append(chunk, static_cast<std::size_t>(n));
    }
    close(fd);
    return true;
}

int ownTemporary(const std::string& target, std::string& temp) {
    constexpr mode_t READABLE_FILE = 0644;
    constexpr int TRIES = 100;
    std::random_device random;
    for (int i = 0; i < TRIES; i++) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
        temp = target + suffix;
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, READABLE_FILE);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool saveCase(const SuiteCase& c, std::string& why) {
    std::string source = c.base + ".dxo";
    std::string path = c.folder + "/" + source;
    std::string target = c.folder + "/" + c.base + ".out";
    std::string temp;
    FILE* in = openSourceFile(path.c_str());
    if (in == nullptr) {
        why = "cannot read " + path;
        return false;
    }
    int fd = ownTemporary(target, temp);
    FILE* out = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (out == nullptr) {
        why = "cannot write beside " + target + ": " + std::strerror(errno);
        if (fd >= 0) {
            close(fd);
            unlink(temp.c_str());
        }
        std::fclose(in);
        return false;
    }
    // The parse needs its stack: on a thread, as for the compare.
    ListingRun run;
    bool ok = startJob(in, nullptr, source, true, run, why);
    if (ok) {
        char chunk[4096];
        ssize_t n;
        while ((n = read(run.fd, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR)) {
            if (ok && n > 0 && std::fwrite(chunk, 1, static_cast<std::size_t>(n), out) != static_cast<std::size_t>(n)) {
                why = "cannot write " + temp + ": " + std::strerror(errno);
                ok = false;
            }
        }
        switch (finishListing(run)) {
        case LISTING_WHOLE: break;
        case LISTING_READ_FAILED:
            why = "cannot read " + path + " to its end";
            ok = false;
            break;
        case LISTING_OUT_OF_MEMORY:
            why = "out of memory";
            ok = false;
            break;
        }
    }
    std::fclose(in);
    if (std::fclose(out) != 0 && ok) {
        why = "cannot write " + temp + ": " + std::strerror(errno);
        ok = false;
    }
    // rename replaces whatever NAME.out is, a link included, and never writes through it.
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
        why = "cannot write " + target + ": " + std::strerror(errno);
        ok = false;
    }
    if (!ok) unlink(temp.c_str());
    return ok;
}
