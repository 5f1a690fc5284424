// Where a student's program runs: in a sandbox made by bubblewrap (bwrap),
// an audited tool, rather than one of our own. Each case gets new user,
// PID, IPC, network and mount namespaces and a session of its own, ends
// with daxo-check, sees the system folders read-only, and works in a fresh
// folder of bounded size holding a copy of the submission's files and the
// case's source and nothing else of the grader's; its environment is
// cleared, it holds no descriptor but 0, 1 and 2, and its address space,
// processes, file size and CPU time are limited. Run as root, daxo-check
// starts it as a user of its own, so that the process limit counts only
// the case's processes and no file of root's can be read.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

enum SandboxKind : int {
    SANDBOX_BWRAP = 0,
    SANDBOX_NONE = 1,  // as before the sandbox: in the suite's folder, with the grader's user and environment
};

constexpr long long DEFAULT_MAX_MEMORY = 2LL << 30;      // bytes of address space per process
constexpr long long DEFAULT_MAX_PROCESSES = 64;          // at once, per case
constexpr long long DEFAULT_MAX_FILE_SIZE = 64LL << 20;  // bytes, per file written
constexpr long long DEFAULT_MAX_FOLDER = 128LL << 20;    // bytes of the working folder, and of /tmp
constexpr long long MAX_SUBMISSION_FILES = 512;          // files copied into the working folder

// One thing of the submission, copied into each case's working folder.
struct SubmissionEntry {
    std::string path;   // relative to the submission folder
    std::string from;   // where it is read (files), or the link's target (links)
    char kind = 'f';    // 'f' file, 'd' folder, 'l' symbolic link
    unsigned mode = 0;  // permission bits
};

struct Sandbox {
    SandboxKind kind = SANDBOX_BWRAP;
    std::string bwrap;                     // the program's path
    std::vector<SubmissionEntry> entries;  // folders before what they hold
    std::vector<std::string> environment;  // NAME=VALUE, the whole environment of a case
    long long maxMemory = DEFAULT_MAX_MEMORY;
    long long maxProcesses = DEFAULT_MAX_PROCESSES;
    long long maxFileSize = DEFAULT_MAX_FILE_SIZE;
    long long maxFolder = DEFAULT_MAX_FOLDER;
    long long maxCpuSeconds = 0;  // 0: the time-out, rounded up, and one more
    bool asOtherUser = false;     // daxo-check is root: the case runs as user and group `uid`
    uid_t uid = 0;
};

// The users a case runs as when daxo-check is root, one per parallel slot,
// so that each slot's process limit counts only its own processes: `slots`
// users in a row from 61000-90999 that no process uses now (another
// daxo-check's included), found from a place picked by our pid.
uid_t freeSandboxUsers(int slots);

// The processes a case may have at once. The kernel counts them per user:
// as root each slot has a user of its own, otherwise the grader's own
// processes count too, and are added.
long long sandboxProcessLimit(const Sandbox& box);

// Makes the sandbox: finds bwrap, reads the submission folder (never
// following a link, leaving out the folders in skip: the suites and
// daxo-check's own outputs), and the environment (PATH, HOME, LANG and each
// --env NAME or NAME=VALUE). False, with why, on failure.
bool prepareSandbox(Sandbox& box, const std::string& submission, const std::vector<std::string>& skip,
                    const std::vector<std::string>& env, std::string& why);

// bwrap's arguments for a case whose source (named source) is at
// descriptor sourceFd and whose submission files are at the descriptors
// from firstFileFd on, in the order of box.entries' files; then the command.
std::vector<std::string> sandboxArguments(const Sandbox& box, const std::string& source, int sourceFd, int firstFileFd,
                                          const std::vector<std::string>& command);

// The place of the working folder inside the sandbox.
extern const char SANDBOX_HOME[];
