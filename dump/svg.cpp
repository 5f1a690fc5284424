// SVG through Graphviz, drawn in a child process: the DOT text is written to
// memory, read back as a graph, laid out by dot and rendered by the
// library's SVG renderer. Graphviz's text stack (pango, fontconfig, GLib)
// aborts, crashes or hangs when memory runs short, so the drawing must not be
// able to take daxo-dump with it: the child renders into a pipe, and the
// parent writes the picture out only when the child ended well in time.
#include "dump/svg.h"

#include <fcntl.h>
#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>
#include <linux/landlock.h>
#include <malloc.h>
#include <poll.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "dump/dump.h"
#include "dump/memory.h"

namespace {

// The largest picture (MAX_SVG_NODES boxes) takes about 2.5 s.
constexpr int DRAW_SECONDS = 30;
// The stack of the drawing and of the threads Graphviz's text stack starts,
// whatever the stack limit (glibc gives threads the soft limit by default):
// the usual 8 MiB, in which dot lays out the longest chains it is given.
constexpr std::size_t DRAW_STACK_BYTES = std::size_t{8} << 20;
constexpr std::size_t READ_CHUNK = 65536;

// The DOT text of the tree in a malloc'd buffer, or null.
char* dotText(const SyntaxNode* program, const Recording& rec) {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* mem = open_memstream(&text, &size);
    if (mem == nullptr) return nullptr;
    bool ok = writeTreeDot(mem, program, rec);
    if (std::fclose(mem) != 0 || !ok) {
        std::free(text);
        return nullptr;
    }
    return text;
}

// Writes all of the n bytes at p to fd; false when that failed.
bool writeAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t k = write(fd, p, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k;
        n -= static_cast<std::size_t>(k);
    }
    return true;
}

struct Drawing {
    const SyntaxNode* program;
    const Recording* rec;
    int fd;   // where the SVG goes
    bool ok;  // set when all of it went
};

bool render(GVC_t* gvc, Agraph_t* g, int fd) {
    if (gvLayout(gvc, g, "dot") != 0) return false;
    char* data = nullptr;
    unsigned int length = 0;
    bool ok = gvRenderData(gvc, g, "svg", &data, &length) == 0 && writeAll(fd, data, length);
    gvFreeRenderData(data);
    gvFreeLayout(gvc, g);
    return ok;
}

void* draw(void* p) {
    auto* d = static_cast<Drawing*>(p);
    char* text = dotText(d->program, *d->rec);
    if (text == nullptr) return nullptr;
    GVC_t* gvc = gvContext();
    Agraph_t* g = gvc != nullptr ? agmemread(text) : nullptr;
    std::free(text);
    d->ok = g != nullptr && render(gvc, g, d->fd);
    if (g != nullptr) agclose(g);
    if (gvc != nullptr) gvFreeContext(gvc);
    return nullptr;
}

// Graphviz's font library (fontconfig) rewrites the cache of a font folder
// it could not read, and when memory runs short it can write it with fonts
// missing: every later picture on the machine then has other text widths.
// So the child that draws may create, change or remove no file (through
// Landlock, where the kernel has it; elsewhere it draws as before). What it
// writes goes to the pipe and the diagnostics' memory file, open already.
void forbidFileWrites() {
    landlock_ruleset_attr attr{};
    attr.handled_access_fs = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                             LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR |
                             LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_MAKE_SOCK |
                             LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
    long ruleset = syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0);
    if (ruleset < 0) return;
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0) (void)syscall(SYS_landlock_restrict_self, ruleset, 0);
    close(static_cast<int>(ruleset));
}

// In the child: draws on a thread with a stack of its own, and ends.
[[noreturn]] void drawAndExit(const SyntaxNode* program, const Recording& rec, int fd) {
    alarm(DRAW_SECONDS);  // ends the child should the parent be gone
    forbidFileWrites();
    // One malloc arena for all threads: each further one reserves 64 MiB of
    // address space, which a limit on it cannot spare.
    mallopt(M_ARENA_MAX, 1);
    Drawing d{program, &rec, fd, false};
    pthread_attr_t attr;
    pthread_t thread;
    bool ran = pthread_attr_init(&attr) == 0 && pthread_attr_setstacksize(&attr, DRAW_STACK_BYTES) == 0 &&
               pthread_setattr_default_np(&attr) == 0 && pthread_create(&thread, &attr, draw, &d) == 0 &&
               pthread_join(thread, nullptr) == 0;
    _exit(ran && d.ok ? 0 : 1);
}

const char SVG_END[] = "</svg>\n";
constexpr long long MS_PER_S = 1000;
constexpr long long NS_PER_MS = 1000000;

bool endsWith(const Text& t, const char* end) {
    std::size_t n = std::strlen(end);
    return t.size() >= n && std::memcmp(t.data() + t.size() - n, end, n) == 0;
}

// Milliseconds left until deadline (CLOCK_MONOTONIC), at least 0.
int millisecondsLeft(const timespec& deadline) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    long long ms = (deadline.tv_sec - now.tv_sec) * MS_PER_S + (deadline.tv_nsec - now.tv_nsec) / NS_PER_MS;
    return ms < 0 ? 0 : static_cast<int>(ms);
}

// Reads fd to its end into svg within the time limit; false when time ran
// out, reading failed or memory for the picture ran out.
bool readPicture(int fd, Text& svg) {
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += DRAW_SECONDS;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        int ready = poll(&p, 1, millisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        if (!svg.chars.reserve(svg.size() + READ_CHUNK + 1)) return false;
        ssize_t n = read(fd, svg.chars.items + svg.size(), READ_CHUNK);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        svg.chars.count += static_cast<std::size_t>(n);
    }
}

// Graphviz's text stack writes its complaints to standard error, some without
// a final newline. The child's go to fd first, and are passed on here ended
// by a newline, so that daxo-dump's own message after them starts its line.
// Returns whether there were any. A drawing undisturbed says nothing; one
// that warns has gone on otherwise than asked, to a picture of its own:
// without its text layout (which fails to load under some limits on
// memory) Graphviz guesses the widths of texts, and without a font Pango
// leaves them out.
bool passOnDiagnostics(int fd) {
    static char chunk[4096];  // not on the stack, which may be small
    char last = '\n';
    off_t said = lseek(fd, 0, SEEK_END);
    if (said > 0 && lseek(fd, 0, SEEK_SET) == 0) {
        for (;;) {
            ssize_t n = read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0 || !writeAll(STDERR_FILENO, chunk, static_cast<std::size_t>(n))) break;
            last = chunk[n - 1];
        }
    }
    if (last != '\n') writeAll(STDERR_FILENO, "\n", 1);
    close(fd);
    return said > 0;
}

}  // namespace

SvgOutcome writeTreeSvg(FILE* out, const SyntaxNode* program, const Recording& rec) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return SVG_NOT_DRAWN;
    // Without it the child writes to standard error directly, as before.
    int diagnostics = memfd_create("daxo-dump-svg-diagnostics", MFD_CLOEXEC);
    std::fflush(nullptr);  // nothing buffered to be written twice
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (diagnostics >= 0) dup2(diagnostics, STDERR_FILENO);
        drawAndExit(program, rec, fds[1]);
    }
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        if (diagnostics >= 0) close(diagnostics);
        return SVG_NOT_DRAWN;
    }
    Text svg;
    bool whole = readPicture(fds[0], svg);
    close(fds[0]);
    if (!whole) kill(child, SIGKILL);
    int status = 0;
    pid_t ended;
    do {
        ended = waitpid(child, &status, 0);
    } while (ended < 0 && errno == EINTR);
    bool complained = diagnostics >= 0 && passOnDiagnostics(diagnostics);
    if (!whole || complained || ended != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return SVG_NOT_DRAWN;
    }
    // Graphviz reports success for a picture that cairo cut short when memory ran out.
    if (!endsWith(svg, SVG_END)) return SVG_NOT_DRAWN;
    bool written = std::fwrite(svg.data(), 1, svg.size(), out) == svg.size();
    return written && std::fflush(out) == 0 && std::ferror(out) == 0 ? SVG_WRITTEN : SVG_WRITE_FAILED;
}
