// The sandbox's parts that are plain data: the submission's files, the
// environment and bwrap's arguments. Starting it is run.cpp's.
#include "check/sandbox.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

const char SANDBOX_HOME[] = "/home/student";

namespace {

constexpr int MAX_DEPTH = 32;  // of the submission's folders
constexpr unsigned ALL_MODE_BITS = 07777;
constexpr unsigned PERMISSION_BITS = 0777;  // no set-user-ID or sticky bit in the sandbox's copy
const char SANDBOX_PATH[] = "PATH=/usr/local/bin:/usr/bin:/bin";
const char SANDBOX_LANG[] = "LANG=C.UTF-8";
// The system's folders, read-only; each may be missing, or a link (merged /usr).
const char* const SYSTEM_FOLDERS[] = {"/usr", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32", "/etc", "/opt"};

using FileId = std::pair<dev_t, ino_t>;

// The program's path, searched for in PATH as execvp would; "" when there is none.
std::string findProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t i = 0;
    while (i <= dirs.size()) {
        std::size_t colon = dirs.find(':', i);
        if (colon == std::string::npos) colon = dirs.size();
        std::string dir = dirs.substr(i, colon - i);
        std::string full = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (access(full.c_str(), X_OK) == 0) return full;
        i = colon + 1;
    }
    return "";
}

struct Walk {
    std::vector<FileId> skip;
    std::vector<SubmissionEntry>* entries;
    long long files = 0;
    long long bytes = 0;
    long long maxFileSize = 0;
    long long maxFolder = 0;
    std::string why;
};

// A file of the submission, counted against the bounds; false, with w.why, past them.
bool addFile(Walk& w, SubmissionEntry& entry, const std::string& from, const struct stat& st) {
    entry.kind = 'f';
    entry.from = from;
    w.files++;
    w.bytes += st.st_size;
    if (w.files > MAX_SUBMISSION_FILES) {
        w.why = "the submission holds more than " + std::to_string(MAX_SUBMISSION_FILES) + " files";
        return false;
    }
    if (st.st_size > w.maxFileSize || w.bytes > w.maxFolder) {
        w.why = "the submission's files are larger than --max-file-size or --max-folder allow (" + from + ")";
        return false;
    }
    w.entries->push_back(entry);
    return true;
}

// A link, copied as a link: inside the sandbox it can only lead to what the sandbox holds.
void addLink(Walk& w, SubmissionEntry& entry, const std::string& from) {
    std::vector<char> target(PATH_MAX);
    ssize_t n = readlink(from.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return;
    entry.kind = 'l';
    entry.from.assign(target.data(), static_cast<std::size_t>(n));
    w.entries->push_back(entry);
}

bool walkFolder(Walk& w, const std::string& dir, const std::string& relative, int depth) {
    if (depth > MAX_DEPTH) {
        w.why = "the submission's folders go deeper than " + std::to_string(MAX_DEPTH) + " levels";
        return false;
    }
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) {
        w.why = "cannot read the submission folder " + dir + ": " + std::strerror(errno);
        return false;
    }
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        std::string from = dir;
        from += '/';
        from += name;
        std::string path = relative;
        if (!path.empty()) path += '/';
        path += name;
        struct stat st;
        if (lstat(from.c_str(), &st) != 0) continue;  // gone since it was listed
        SubmissionEntry entry;
        entry.path = path;
        entry.mode = st.st_mode & ALL_MODE_BITS;
        if (S_ISDIR(st.st_mode)) {
            // A suite, or a folder daxo-check writes, inside the submission is not the submission's.
            if (std::find(w.skip.begin(), w.skip.end(), FileId(st.st_dev, st.st_ino)) != w.skip.end()) continue;
            entry.kind = 'd';
            w.entries->push_back(entry);
            if (!walkFolder(w, from, path, depth + 1)) return false;
        } else if (S_ISREG(st.st_mode)) {
            if (!addFile(w, entry, from, st)) return false;
        } else if (S_ISLNK(st.st_mode)) {
            addLink(w, entry, from);
        }
        // Devices, pipes and sockets are not copied.
    }
    return true;
}

// Calls seen(uid) with the user of each process there is now.
template <typename Seen>
void eachProcessOwner(Seen seen) {
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return;
    while (dirent* d = readdir(proc)) {
        struct stat st;
        std::string path = std::string("/proc/") + d->d_name;
        if (d->d_name[0] >= '1' && d->d_name[0] <= '9' && stat(path.c_str(), &st) == 0) seen(st.st_uid);
    }
    closedir(proc);
}

}  // namespace

bool prepareSandbox(Sandbox& box, const std::string& submission, const std::vector<std::string>& skip,
                    const std::vector<std::string>& env, std::string& why) {
    box.environment = {SANDBOX_PATH, std::string("HOME=") + SANDBOX_HOME, SANDBOX_LANG};
    for (const auto& e : env) {
        std::size_t eq = e.find('=');
        std::string name = e.substr(0, eq);
        if (name.empty() || name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") !=
                                std::string::npos) {
            why = "--env " + e + ": give NAME or NAME=VALUE";
            return false;
        }
        std::string entry = e;
        if (eq == std::string::npos) {
            const char* value = std::getenv(name.c_str());
            if (value == nullptr) continue;  // not set here: not set there either
            entry = name + "=" + value;
        }
        // A later one of the same name wins, as the shell's would.
        auto same = [&name](const std::string& x) { return x.compare(0, name.size() + 1, name + "=") == 0; };
        box.environment.erase(std::remove_if(box.environment.begin(), box.environment.end(), same),
                              box.environment.end());
        box.environment.push_back(entry);
    }
    if (box.kind == SANDBOX_NONE) return true;
    box.bwrap = findProgram("bwrap");
    if (box.bwrap.empty()) {
        why =
            "bubblewrap (bwrap) is not installed, and the students' programs run only in its sandbox; install it "
            "(Debian: apt-get install bubblewrap), or give --sandbox=none to run them without one, as the "
            "grader's own user, beside the answers";
        return false;
    }
    if (geteuid() == 0) box.asOtherUser = true;
    Walk w;
    w.entries = &box.entries;
    w.maxFileSize = box.maxFileSize;
    w.maxFolder = box.maxFolder;
    for (const auto& s : skip) {
        struct stat st;
        if (stat(s.c_str(), &st) == 0) w.skip.emplace_back(st.st_dev, st.st_ino);
    }
    box.entries.clear();
    if (!walkFolder(w, submission, "", 0)) {
        why = w.why;
        return false;
    }
    return true;
}

long long sandboxProcessLimit(const Sandbox& box) {
    if (box.asOtherUser) return box.maxProcesses;
    long long mine = 0;
    uid_t me = getuid();
    eachProcessOwner([&mine, me](uid_t uid) {
        if (uid == me) mine++;
    });
    return mine + box.maxProcesses;
}

uid_t freeSandboxUsers(int slots) {
    constexpr uid_t FIRST = 61000;
    constexpr uid_t COUNT = 30000;
    std::vector<bool> used(COUNT, false);
    eachProcessOwner([&used](uid_t uid) {
        if (uid >= FIRST && uid < FIRST + COUNT) used[uid - FIRST] = true;
    });
    auto n = static_cast<uid_t>(std::max(slots, 1));
    uid_t start = static_cast<uid_t>(getpid()) % (COUNT - n);
    for (uid_t i = 0; i < COUNT - n; i++) {
        uid_t base = (start + i) % (COUNT - n);
        bool free = true;
        for (uid_t k = 0; k < n && free; k++) free = !used[base + k];
        if (free) return FIRST + base;
    }
    return FIRST + start;
}

std::vector<std::string> sandboxArguments(const Sandbox& box, const std::string& source, int sourceFd, int firstFileFd,
                                          const std::vector<std::string>& command) {
    std::vector<std::string> a = {box.bwrap,          "--unshare-user", "--unshare-pid",        "--unshare-ipc",
                                  "--unshare-net",    "--unshare-uts",  "--unshare-cgroup-try", "--new-session",
                                  "--die-with-parent"};
    for (const char* dir : SYSTEM_FOLDERS) {
        struct stat st;
        if (lstat(dir, &st) != 0) continue;
        if (S_ISLNK(st.st_mode)) {
            std::vector<char> target(PATH_MAX);
            ssize_t n = readlink(dir, target.data(), target.size() - 1);
            if (n > 0) a.insert(a.end(), {"--symlink", std::string(target.data(), static_cast<std::size_t>(n)), dir});
        } else if (S_ISDIR(st.st_mode)) {
            a.insert(a.end(), {"--ro-bind", dir, dir});
        }
    }
    std::string size = std::to_string(box.maxFolder);
    a.insert(a.end(), {"--proc", "/proc", "--dev", "/dev", "--size", size, "--tmpfs", "/tmp"});
    a.insert(a.end(), {"--perms", "0755", "--size", size, "--tmpfs", SANDBOX_HOME});
    std::string home = SANDBOX_HOME;
    int fd = firstFileFd;
    for (const auto& e : box.entries) {
        std::string to = home + "/" + e.path;
        int file = e.kind == 'f' ? fd++ : -1;
        if (e.path == source) continue;  // the case's source takes the place of a file of its name
        char mode[8];
        std::snprintf(mode, sizeof mode, "0%o", e.mode & PERMISSION_BITS);
        switch (e.kind) {
        case 'd': a.insert(a.end(), {"--perms", "0755", "--dir", to}); break;
        case 'l': a.insert(a.end(), {"--symlink", e.from, to}); break;
        default: a.insert(a.end(), {"--perms", mode, "--file", std::to_string(file), to}); break;
        }
    }
    a.insert(a.end(), {"--perms", "0644", "--file", std::to_string(sourceFd), home + "/" + source});
    a.insert(a.end(), {"--chdir", home, "--"});
    a.insert(a.end(), command.begin(), command.end());
    return a;
}
