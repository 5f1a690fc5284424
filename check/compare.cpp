// Two listings compared as streams. Each side is read through a buffer that
// keeps a window of the current line behind the read position (for the
// report) and a little ahead of it (to tell which section a line is in), so
// memory stays the same whatever the listings' size. From the first
// difference on, each line is hashed and the got side's lines are aligned
// with the expected side's in a window of lines ahead, to say which of the
// expected listing's sections differ.
#include "check/compare.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

constexpr std::size_t BUFFER_SIZE = 1 << 18;
constexpr std::size_t HEAD = 128;            // bytes of a line looked at to place it in a section
constexpr std::size_t WINDOW_BEFORE = 1024;  // of a differing line shown before the column
constexpr std::size_t WINDOW_AFTER = 1024;   // and from the column on
constexpr std::size_t KEEP_BEFORE = WINDOW_BEFORE + HEAD;
constexpr int PROGRAM_CHECK_MS = 50;  // how often a silent program is looked at, to see whether it has ended
constexpr long long NUMBER_CAP = 1000000000000LL;  // a line number read stops growing here, past any listing
constexpr long long MS_PER_SECOND = 1000;
constexpr long long NS_PER_MS = 1000000;
const char OUT_OF_MEMORY[] = "Out of memory error at line ";
constexpr std::size_t OUT_OF_MEMORY_LENGTH = sizeof OUT_OF_MEMORY - 1;

const char* const SECTION_NAMES[SECTION_COUNT] = {"banner", "echo", "trace", "error", "tree"};
const char* const KIND_NAMES[] = {"text", "whitespace only", "line ending", "missing lines", "extra lines"};

// A buffer from malloc, which says when there is no memory: the page's
// module, built without exceptions, ends at a failed new, nothrow or not.
struct Freed {
    void operator()(char* p) const { std::free(p); }
};

struct Stream {
    Input in;
    std::unique_ptr<char[], Freed> buf;
    std::size_t pos = 0;    // next byte to read
    std::size_t len = 0;    // bytes in buf
    long long bufAbs = 0;   // offset in the stream of buf[0]
    long long lineAbs = 0;  // offset of the current line's first byte
    long long total = 0;    // bytes read so far (past the limit not counted)
    InputEnd end = INPUT_OPEN;
    int err = 0;
    bool ranOut = false;  // daxo's listing (in.daxos) holds a line saying that memory ran out
    // The last bytes read, for a line of that kind that two reads split;
    // a newline at first, as if before the listing's first line.
    char tail[OUT_OF_MEMORY_LENGTH + 1] = {'\n'};
    std::size_t tailLength = 1;
};

// Looks for the front end's "Out of memory error at line" at the start of a
// line among the n bytes just read at p, or across them and the last read.
void noteRanOut(Stream& s, const char* p, std::size_t n) {
    constexpr std::size_t PATTERN_LENGTH = OUT_OF_MEMORY_LENGTH + 1;  // with the newline before it
    if (s.ranOut || n == 0) return;
    char pattern[PATTERN_LENGTH];
    pattern[0] = '\n';
    std::memcpy(pattern + 1, OUT_OF_MEMORY, OUT_OF_MEMORY_LENGTH);
    char joint[2 * PATTERN_LENGTH];
    std::size_t head = std::min(n, PATTERN_LENGTH - 1);
    std::memcpy(joint, s.tail, s.tailLength);
    std::memcpy(joint + s.tailLength, p, head);
    if (memmem(joint, s.tailLength + head, pattern, PATTERN_LENGTH) != nullptr ||
        memmem(p, n, pattern, PATTERN_LENGTH) != nullptr) {
        s.ranOut = true;
        return;
    }
    // What the next read's joint needs: the last bytes of the tail and of these.
    std::size_t keep = PATTERN_LENGTH - 1;
    char last[2 * PATTERN_LENGTH];
    std::memcpy(last, joint, s.tailLength + head);
    std::size_t lastLength = s.tailLength + head;
    if (n > head) {
        std::size_t more = std::min(n, keep);
        std::memcpy(last, p + n - more, more);
        lastLength = more;
    }
    std::size_t from = lastLength > keep ? lastLength - keep : 0;
    s.tailLength = lastLength - from;
    std::memcpy(s.tail, last + from, s.tailLength);
}

enum Phase : int { PHASE_START = 0, PHASE_BANNER = 1, PHASE_BODY = 2, PHASE_TREE = 3 };

// A line as the alignment sees it: its hash and its section. A line not
// hashed whole matches none.
struct AlignedLine {
    XXH64_hash_t hash = 0;
    Section section = SECTION_BANNER;
    bool whole = false;
};

// One listing being read, with what placing its lines in sections needs to remember.
struct Side {
    Stream s;
    long long line = 0;  // number of the current line
    Phase phase = PHASE_START;
    int bannerLeft = 0;                    // banner lines still to come after "DAXO COMPILATION:"
    bool afterReport = false;              // the line before was a ">>>" report
    long long lastErrorLine = -1;          // the line number of the last report
    Section lastSection = SECTION_BANNER;  // of the line before: where a stray line falls
    long long traces = 0;                  // trace lines so far, the current one included
    Section before = SECTION_BANNER;       // the section of the line before the current one
    // The sides may be in different states: a line was placed apart on each
    // (the same bytes in two sections), or the first difference is passed.
    bool parted = false;
    // From the first difference on, each line is hashed whole, to align the
    // sides' lines: with this run's seed, into lineHash.
    bool hashing = false;
    XXH64_hash_t seed = 0;
    XXH3_state_t* lineHash = nullptr;
    AlignedLine pending;  // the line of the first difference, read already
    bool hasPending = false;
};

// Where a line belongs, worked out from its first bytes.
struct LineInfo {
    bool present = false;
    Section section = SECTION_BANNER;
    long long sourceLine = -1;
    std::size_t tokenStart = 0;  // of a trace line's token, from the line's start
    std::size_t tokenLen = 0;
    std::size_t headLen = 0;  // bytes that decided the section, when they end in a newline; else 0
};

// When the program has ended (it stays to be waited for), kills what is
// left in its group and stops looking.
void leftoversKilled(Input& in) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(in.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == in.pid) {
        if (in.killLeftovers != nullptr) {
            in.killLeftovers(in.pid);
        } else {
            kill(-in.pid, SIGKILL);
        }
        in.pid = -1;
    }
}

// Keeps what arrived on errFd, up to ERR_KEEP bytes; stops reading it at its end.
void keepErrors(Input& in) {
    char chunk[4096];
    ssize_t n = read(in.errFd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) return;
    if (n <= 0) {
        in.errFd = -1;
        return;
    }
    if (in.errText == nullptr || in.errText->size() >= ERR_KEEP) return;
    in.errText->append(chunk, std::min<std::size_t>(static_cast<std::size_t>(n), ERR_KEEP - in.errText->size()));
}

// How long poll may wait: until the deadline, but no longer than a look at the program.
int pollTimeout(const Input& in) {
    int timeout = -1;
    if (in.deadlineMs >= 0) timeout = static_cast<int>(std::clamp(in.deadlineMs - nowMs(), 0LL, INT_MAX * 1LL));
    if (in.pid >= 0 && (timeout < 0 || timeout > PROGRAM_CHECK_MS)) timeout = PROGRAM_CHECK_MS;
    return timeout;
}

// Waits until in.fd can be read, meanwhile keeping what arrives on errFd;
// false when the deadline passed.
bool waitReadable(Stream& s) {
    Input& in = s.in;
    if (in.deadlineMs < 0 && in.errFd < 0 && in.pid < 0) return true;
    for (;;) {
        pollfd fds[2] = {{in.fd, POLLIN, 0}, {in.errFd, POLLIN, 0}};
        int r = poll(fds, in.errFd >= 0 ? 2 : 1, pollTimeout(in));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return true;  // the read will say what is wrong
        if (r == 0) {
            if (in.deadlineMs >= 0 && nowMs() >= in.deadlineMs) return false;
            if (in.pid >= 0) leftoversKilled(in);
            continue;
        }
        if (in.errFd >= 0 && fds[1].revents != 0) keepErrors(in);
        if (fds[0].revents != 0) return true;
    }
}

// Reads more into the buffer, first moving the bytes from keepFrom on to its
// front; false once the stream has ended.
bool refillKeeping(Stream& s, long long keepFrom) {
    if (s.end != INPUT_OPEN) return false;
    std::size_t k = static_cast<std::size_t>(std::clamp(keepFrom - s.bufAbs, 0LL, static_cast<long long>(s.pos)));
    if (k > 0) {
        std::memmove(s.buf.get(), s.buf.get() + k, s.len - k);
        s.pos -= k;
        s.len -= k;
        s.bufAbs += static_cast<long long>(k);
    }
    for (;;) {
        if (s.in.bytes == nullptr && !waitReadable(s)) {
            s.end = INPUT_TIMEOUT;
            return false;
        }
        ssize_t n = 0;
        if (s.in.bytes != nullptr) {
            auto done = static_cast<std::size_t>(s.total);
            n = static_cast<ssize_t>(std::min(s.in.length - done, BUFFER_SIZE - s.len));
            std::memcpy(s.buf.get() + s.len, s.in.bytes + done, static_cast<std::size_t>(n));
        } else {
            n = read(s.in.fd, s.buf.get() + s.len, BUFFER_SIZE - s.len);
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            s.end = INPUT_READ_ERROR;
            s.err = errno;
            return false;
        }
        if (n == 0) {
            s.end = INPUT_EOF;
            return false;
        }
        if (s.in.daxos) noteRanOut(s, s.buf.get() + s.len, static_cast<std::size_t>(n));
        s.len += static_cast<std::size_t>(n);
        s.total += n;
        if (s.in.limit >= 0 && s.total > s.in.limit) {
            s.len -= static_cast<std::size_t>(s.total - s.in.limit);
            s.total = s.in.limit;
            s.end = INPUT_LIMIT;
        }
        return true;
    }
}

// Reads more, keeping the current line and a window before the read position.
bool refill(Stream& s) {
    return refillKeeping(
        s, std::max(s.lineAbs, s.bufAbs + static_cast<long long>(s.pos) - static_cast<long long>(KEEP_BEFORE)));
}

// At least `need` bytes from pos when the stream holds them; returns how many there are.
std::size_t ensure(Stream& s, std::size_t need) {
    while (s.len - s.pos < need && refill(s)) {
    }
    return s.len - s.pos;
}

bool startsWith(const char* p, std::size_t n, const char* prefix) {
    std::size_t m = std::strlen(prefix);
    return n >= m && std::memcmp(p, prefix, m) == 0;
}

// The decimal number at p (at most n bytes), or -1 when there is none; stops at saturation.
long long numberAt(const char* p, std::size_t n, std::size_t* used = nullptr) {
    std::size_t i = 0;
    long long v = 0;
    while (i < n && p[i] >= '0' && p[i] <= '9') {
        if (v < NUMBER_CAP) v = v * 10 + (p[i] - '0');
        i++;
    }
    if (used != nullptr) *used = i;
    return i == 0 ? -1 : v;
}

// The N of ">>> Syntax error at line N:", or -1.
long long reportLine(const char* p, std::size_t n) {
    const char* at = static_cast<const char*>(memmem(p, n, "at line ", 8));
    if (at == nullptr) return -1;
    std::size_t off = static_cast<std::size_t>(at - p) + 8;
    return numberAt(at + 8, n - off);
}

// A line of the listing's body: echo, trace or one of the error reports.
// A line that is none of daxo's (a student's debug print, say) is a stray
// line: it belongs to the section it falls in, that of the line before it,
// so that it counts as a difference there and is graded with it.
void classifyBody(Side& d, const char* h, std::size_t n, bool empty, const char* next, std::size_t nextN,
                  LineInfo& info) {
    bool wasReport = d.afterReport;
    d.afterReport = false;
    info.section = SECTION_ERROR;
    if (empty) {
        // An empty line opens a report or the tree: it goes with the line after it.
        if (startsWith(next, nextN, "Syntax tree:")) {
            info.section = SECTION_TREE;
        } else if (startsWith(next, nextN, ">>>")) {
            info.sourceLine = reportLine(next, nextN);
        } else {
            info.section = d.lastSection;
        }
        return;
    }
    switch (h[0]) {
    case '\t': {
        std::size_t used = 0;
        info.section = SECTION_TRACE;
        ++d.traces;
        info.sourceLine = numberAt(h + 1, n - 1, &used);
        std::size_t t = 1 + used;
        if (t + 1 < n && h[t] == ':' && h[t + 1] == ' ') t += 2;
        info.tokenStart = t;
        info.tokenLen = n - t;
        return;
    }
    case '>':
        if (startsWith(h, n, ">>>")) {
            info.sourceLine = reportLine(h, n);
            d.lastErrorLine = info.sourceLine;
            d.afterReport = true;
            return;
        }
        break;
    case 'S':
        if (startsWith(h, n, "Syntax tree:")) {
            info.section = SECTION_TREE;
            d.phase = PHASE_TREE;
            return;
        }
        break;
    case 'O':
        if (startsWith(h, n, OUT_OF_MEMORY)) {
            info.sourceLine = numberAt(h + OUT_OF_MEMORY_LENGTH, n - OUT_OF_MEMORY_LENGTH);
            return;
        }
        break;
    default: break;
    }
    // The six blanks after a failed match start the line after its report.
    if (wasReport && startsWith(h, n, "      ")) {
        info.sourceLine = d.lastErrorLine;
        return;
    }
    std::size_t i = 0;
    while (i < n && h[i] == ' ') i++;
    std::size_t used = 0;
    long long number = numberAt(h + i, n - i, &used);
    if (number >= 0 && i + used < n && h[i + used] == ':') {
        info.section = SECTION_ECHO;
        info.sourceLine = number;
    } else {
        info.section = d.lastSection;
    }
}

LineInfo placeLine(Side& d, int bannerExtra);

// Starts the next line of a side: counts it and finds its section.
LineInfo startLine(Side& d, int bannerExtra) {
    LineInfo info = placeLine(d, bannerExtra);
    if (info.present) {
        d.before = d.lastSection;
        d.lastSection = info.section;
    }
    return info;
}

LineInfo placeLine(Side& d, int bannerExtra) {
    LineInfo info;
    Stream& s = d.s;
    s.lineAbs = s.bufAbs + static_cast<long long>(s.pos);
    std::size_t avail = ensure(s, 2 * HEAD + 2);
    if (avail == 0) return info;
    info.present = true;
    d.line++;
    const char* h = s.buf.get() + s.pos;
    std::size_t look = std::min(avail, HEAD);
    const char* nl = static_cast<const char*>(std::memchr(h, '\n', look));
    std::size_t n = nl != nullptr ? static_cast<std::size_t>(nl - h) : look;
    bool empty = nl == h;
    const char* next = h + 1;
    std::size_t nextN = empty ? std::min(avail - 1, HEAD) : 0;
    if (nl != nullptr && (!empty || nextN == HEAD)) info.headLen = empty ? 1 + HEAD : n + 1;
    switch (d.phase) {
    case PHASE_START:
        if (empty) {
            info.section = SECTION_BANNER;
            return info;
        }
        if (startsWith(h, n, "DAXO COMPILATION:")) {
            info.section = SECTION_BANNER;
            d.bannerLeft = bannerExtra;
            d.phase = bannerExtra > 0 ? PHASE_BANNER : PHASE_BODY;
            return info;
        }
        d.phase = PHASE_BODY;
        classifyBody(d, h, n, empty, next, nextN, info);
        return info;
    case PHASE_BANNER:
        info.section = SECTION_BANNER;
        if (--d.bannerLeft <= 0) d.phase = PHASE_BODY;
        return info;
    case PHASE_BODY: classifyBody(d, h, n, empty, next, nextN, info); return info;
    case PHASE_TREE: info.section = SECTION_TREE; return info;
    }
    return info;
}

// Reads the rest of the current line, hashing it once the difference is
// passed; keeps up to WINDOW_AFTER of its bytes (without the newline) in capture.
void consumeLine(Side& d, DiffLine* capture) {
    Stream& s = d.s;
    for (;;) {
        if (ensure(s, 1) == 0) return;
        const char* p = s.buf.get() + s.pos;
        std::size_t avail = s.len - s.pos;
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', avail));
        std::size_t take = nl != nullptr ? static_cast<std::size_t>(nl - p) + 1 : avail;
        if (d.hashing) XXH3_64bits_update(d.lineHash, p, take);
        if (capture != nullptr) {
            std::size_t text = nl != nullptr ? take - 1 : take;
            std::size_t room = WINDOW_AFTER - std::min(WINDOW_AFTER, capture->text.size() - capture->before);
            if (text > room) capture->cut = true;
            capture->text.append(p, std::min(text, room));
            if (nl != nullptr) capture->terminated = true;
        }
        s.pos += take;
        if (nl != nullptr) return;
    }
}

// What placing lines in sections has remembered, from one side to the other.
void copyState(const Side& from, Side& to) {
    to.line = from.line;
    to.phase = from.phase;
    to.bannerLeft = from.bannerLeft;
    to.afterReport = from.afterReport;
    to.lastErrorLine = from.lastErrorLine;
    to.lastSection = from.lastSection;
    to.traces = from.traces;
    to.before = from.before;
}

// When the other side, in the same state, has a line that starts with the
// bytes that placed this side's line, it is placed alike: gi and g's state
// are copied from e (a third of the compare's time on an equal listing).
bool twinLine(const Side& e, const LineInfo& ei, Side& g, LineInfo& gi) {
    if (ei.headLen == 0) return false;
    Stream& s = g.s;
    s.lineAbs = s.bufAbs + static_cast<long long>(s.pos);
    if (ensure(s, ei.headLen) < ei.headLen) return false;
    if (std::memcmp(s.buf.get() + s.pos, e.s.buf.get() + e.s.pos, ei.headLen) != 0) return false;
    gi = ei;
    copyState(e, g);
    return true;
}

// Skips to the next line of a graded section.
LineInfo nextGraded(Side& d, const bool graded[SECTION_COUNT], int bannerExtra) {
    for (;;) {
        LineInfo info = startLine(d, bannerExtra);
        if (!info.present || graded[info.section]) return info;
        consumeLine(d, nullptr);
    }
}

// Compares the current lines of both sides; true when they are equal (both
// then read to their ends), false at the first differing byte, where both
// are left, with the column in `column`.
bool sameLine(Side& e, Side& g, long long& column) {
    column = 1;
    for (;;) {
        std::size_t ea = ensure(e.s, 1);
        std::size_t ga = ensure(g.s, 1);
        if (ea == 0 && ga == 0) return true;  // both end here, without a newline
        if (ea == 0 || ga == 0) return false;
        std::size_t n = std::min(ea, ga);
        const char* p = e.s.buf.get() + e.s.pos;
        const char* q = g.s.buf.get() + g.s.pos;
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', n));
        std::size_t m = nl != nullptr ? static_cast<std::size_t>(nl - p) + 1 : n;
        if (std::memcmp(p, q, m) != 0) {
            std::size_t i = 0;
            while (p[i] == q[i]) i++;
            e.s.pos += i;
            g.s.pos += i;
            column += static_cast<long long>(i);
            return false;
        }
        e.s.pos += m;
        g.s.pos += m;
        column += static_cast<long long>(m);
        if (nl != nullptr) return true;
    }
}

// The line of one side at the difference: what is known of it, and the part
// of it before the read position, up to WINDOW_BEFORE bytes.
void describeLine(const Side& d, const LineInfo& info, DiffLine& out) {
    out.present = info.present;
    if (!info.present) {
        out.line = d.line + 1;
        return;
    }
    const Stream& s = d.s;
    out.line = d.line;
    out.section = info.section;
    out.sourceLine = info.sourceLine;
    out.tracesBefore = d.traces - (info.section == SECTION_TRACE ? 1 : 0);
    long long here = s.bufAbs + static_cast<long long>(s.pos);
    long long from = std::max(s.lineAbs, here - static_cast<long long>(WINDOW_BEFORE));
    from = std::max(from, s.bufAbs);
    out.textColumn = from - s.lineAbs + 1;
    const char* base = s.buf.get();
    out.text.assign(base + (from - s.bufAbs), static_cast<std::size_t>(here - from));
    out.before = out.text.size();
    if (info.tokenLen > 0 && s.lineAbs >= s.bufAbs) {
        const char* start = base + (s.lineAbs - s.bufAbs);
        out.token.assign(start + info.tokenStart, info.tokenLen);
    }
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string withoutBlanks(const std::string& t) {
    std::string r;
    for (char c : t)
        if (!isBlank(c)) r += c;
    return r;
}

std::string withoutCr(const std::string& t) {
    if (!t.empty() && t.back() == '\r') return t.substr(0, t.size() - 1);
    return t;
}

// What kind of difference it is, from the two lines from the column on.
DiffKind kindOf(const DiffLine& e, const DiffLine& g) {
    if (!g.present) return DIFF_MISSING;
    if (!e.present) return DIFF_EXTRA;
    std::string er = e.text.substr(e.before);
    std::string gr = g.text.substr(g.before);
    if (!e.cut && !g.cut && withoutCr(er) == withoutCr(gr)) return DIFF_LINE_ENDING;
    // Past a cut the rest is unknown, so only whole lines can differ in blanks alone.
    if (!e.cut && !g.cut && withoutBlanks(er) == withoutBlanks(gr)) return DIFF_WHITESPACE;
    return DIFF_TEXT;
}

// False when memory ran out (closeSide frees what was had).
bool openSide(Side& d, const Input& in, XXH64_hash_t seed) {
    d.s.in = in;
    d.s.buf.reset(static_cast<char*>(std::malloc(BUFFER_SIZE)));
    d.seed = seed;
    d.lineHash = XXH3_createState();
    return d.s.buf != nullptr && d.lineHash != nullptr;
}

void closeSide(Side& d) {
    if (d.lineHash != nullptr) XXH3_freeState(d.lineHash);
    d.lineHash = nullptr;
}

// Starts the hash of the current line with its bytes up to the read
// position, where the buffer still holds them; false where it does not
// (a line that differs only past its first KiB, too long to align).
bool hashLineSoFar(Side& d) {
    const Stream& s = d.s;
    XXH3_64bits_reset_withSeed(d.lineHash, d.seed);
    d.hashing = true;
    if (s.lineAbs < s.bufAbs) return false;
    const char* start = s.buf.get() + (s.lineAbs - s.bufAbs);
    XXH3_64bits_update(d.lineHash, start,
                       static_cast<std::size_t>(s.bufAbs + static_cast<long long>(s.pos) - s.lineAbs));
    return true;
}

// The first difference, with both sides at it: the two lines read to their
// ends (and kept in part, and hashed whole to be aligned from there on).
void recordDifference(Side& e, const LineInfo& ei, Side& g, const LineInfo& gi, long long column, Comparison& c) {
    c.same = false;
    e.parted = g.parted = true;
    c.column = column;
    describeLine(e, ei, c.expected);
    describeLine(g, gi, c.got);
    c.line = c.got.line;
    Side* sides[] = {&e, &g};
    const LineInfo* infos[] = {&ei, &gi};
    DiffLine* lines[] = {&c.expected, &c.got};
    for (int i = 0; i < 2; i++) {
        Side& d = *sides[i];
        d.hashing = true;
        if (!infos[i]->present) continue;
        bool whole = hashLineSoFar(d);
        consumeLine(d, lines[i]);
        d.pending = {XXH3_64bits_digest(d.lineHash), infos[i]->section, whole};
        d.hasPending = true;
    }
    c.kind = kindOf(c.expected, c.got);
}

// The index of the first byte where p and q differ, or n.
std::size_t firstMismatch(const char* p, const char* q, std::size_t n) {
    if (std::memcmp(p, q, n) == 0) return n;
    std::size_t i = 0;
    while (p[i] == q[i]) i++;
    return i;
}

// Both sides, alike so far, have reached the tree, and everything from there
// on is tree: compared in blocks, with only the newlines counted, which
// takes a third off the time of an equal listing.
void sameTree(Side& e, Side& g, Comparison& c) {
    long long line = e.line;  // lines ended so far, the same on both sides
    e.s.lineAbs = e.s.bufAbs + static_cast<long long>(e.s.pos);
    g.s.lineAbs = g.s.bufAbs + static_cast<long long>(g.s.pos);
    for (;;) {
        std::size_t n = std::min(ensure(e.s, 1), ensure(g.s, 1));
        if (n == 0) break;
        const char* p = e.s.buf.get() + e.s.pos;
        const char* q = g.s.buf.get() + g.s.pos;
        std::size_t i = firstMismatch(p, q, n);
        line += std::count(p, p + i, '\n');
        const void* nl = memrchr(p, '\n', i);
        if (nl != nullptr) {
            long long after = static_cast<const char*>(nl) - p + 1;
            e.s.lineAbs = e.s.bufAbs + static_cast<long long>(e.s.pos) + after;
            g.s.lineAbs = g.s.bufAbs + static_cast<long long>(g.s.pos) + after;
        }
        e.s.pos += i;
        g.s.pos += i;
        if (i < n) break;
    }
    if (line > e.line) c.sectionSeen[SECTION_TREE] = true;
    bool eMore = ensure(e.s, 1) > 0;
    bool gMore = ensure(g.s, 1) > 0;
    if (!eMore && !gMore) return;  // both ended at the same byte
    long long here = e.s.bufAbs + static_cast<long long>(e.s.pos);
    long long column = here - e.s.lineAbs + 1;
    LineInfo ei;
    ei.present = eMore || column > 1;  // a line is there when it has begun
    ei.section = SECTION_TREE;
    LineInfo gi = ei;
    gi.present = gMore || column > 1;
    e.line = ei.present ? line + 1 : line;
    g.line = gi.present ? line + 1 : line;
    e.before = g.before = SECTION_TREE;
    recordDifference(e, ei, g, gi, column, c);
}

// The bytes a stream holds from `at` on, reading more when it holds none,
// with those from keepFrom on kept; 0 at its end, or when the buffer is
// full of what must be kept.
std::size_t bytesFrom(Stream& s, long long at, long long keepFrom) {
    for (;;) {
        long long have = s.bufAbs + static_cast<long long>(s.len) - at;
        if (have > 0) return static_cast<std::size_t>(have);
        long long kept = s.bufAbs + static_cast<long long>(s.len) - keepFrom;
        if (kept >= static_cast<long long>(BUFFER_SIZE) || !refillKeeping(s, keepFrom)) return 0;
    }
}

// Whether a line starting with b must be placed by the slow path, in the
// body of a listing: the tree's header (and any line starting like it), and
// a line that may be the first of its section (a section is seen once a line
// is placed in it; a line of no section of its own goes to that of the line
// before, seen already).
bool needsPlacing(char b, const bool seen[SECTION_COUNT]) {
    switch (b) {
    case 'S': return true;
    case '>':
    case 'O': return !seen[SECTION_ERROR];
    case ' ': return !seen[SECTION_ECHO];
    default: return b >= '0' && b <= '9' && !seen[SECTION_ECHO];
    }
}

// Where the fast path over an equal body has got to. The checkpoint is a
// line whose section its first byte decides, or where it began: the side's
// state is the one before it, and both buffers keep the bytes from it on.
// It stays a trace line behind the last, so that the line before where the
// path stops is placed too (the alignment starts from its section).
struct BodyScan {
    long long ck = 0;
    bool ckTrace = false;   // the line at ck is a trace line
    long long lines = 0;    // newlines from ck to at
    long long trace = -1;   // the last trace line after ck, or -1
    long long linesTo = 0;  // newlines from ck to it
    long long at = 0;       // both sides hold the same bytes up to here
    long long cur = 0;      // the start of the line at is in
    bool lineHead = true;   // at is cur, whose first byte is still to be looked at
};

// A trace line at cur: the checkpoint moves to the one before it.
void passTrace(Side& e, Side& g, BodyScan& f) {
    if (f.cur == f.ck) {
        f.ckTrace = true;
        return;
    }
    if (f.trace > f.ck) {
        e.line += f.linesTo;
        e.traces += f.ckTrace ? 1 : 0;
        f.lines -= f.linesTo;
        f.ck = f.trace;
        f.ckTrace = true;
        e.s.pos = static_cast<std::size_t>(f.ck - e.s.bufAbs);
        g.s.pos = static_cast<std::size_t>(f.ck - g.s.bufAbs);
        e.s.lineAbs = g.s.lineAbs = f.ck;
    }
    f.trace = f.cur;
    f.linesTo = f.lines;
}

// Passes the n bytes at p (from f.at on, the same on both sides) line by
// line; the start of the first line the slow path must place, or -1.
long long passLines(Side& e, Side& g, BodyScan& f, const char* p, std::size_t n, bool seen[SECTION_COUNT]) {
    const char* end = p + n;
    for (const char* r = p; r < end;) {
        if (f.lineHead) {
            f.lineHead = false;
            if (*r == '\t') {
                seen[SECTION_TRACE] = true;
                passTrace(e, g, f);
            } else if (needsPlacing(*r, seen)) {
                return f.cur;
            }
        }
        const char* nl = static_cast<const char*>(std::memchr(r, '\n', static_cast<std::size_t>(end - r)));
        if (nl == nullptr) break;
        r = nl + 1;
        f.lines++;
        f.cur = f.at + (r - p);
        f.lineHead = true;
    }
    return -1;
}

// Places e's lines from the checkpoint to stop, as the slow path would, and
// leaves g at stop in the same state.
void placeUpTo(Side& e, Side& g, const BodyScan& f, long long stop, int bannerExtra, bool seen[SECTION_COUNT]) {
    Stream& es = e.s;
    // An empty line is placed by the line after it, which may differ: it is left to the slow path too.
    auto byteAt = [&es](long long abs) { return es.buf[static_cast<std::size_t>(abs - es.bufAbs)]; };
    if (stop > f.ck && byteAt(stop - 1) == '\n' && (stop - 1 == f.ck || byteAt(stop - 2) == '\n')) stop--;
    while (es.bufAbs + static_cast<long long>(es.pos) < stop) {
        LineInfo info = startLine(e, bannerExtra);
        seen[info.section] = true;
        consumeLine(e, nullptr);
    }
    copyState(e, g);
    g.s.pos = static_cast<std::size_t>(stop - g.s.bufAbs);
    g.s.lineAbs = stop;
}

// Fast path (equal listings): both sides, in the body and in the same state,
// are compared in blocks while they hold the same bytes, looking only at
// each line's first byte; the lines are placed in sections only from the
// last trace line but one (a line placed by its first byte, whatever came
// before it) to the line where it stops, which it leaves for the slow path: the
// one holding the first difference, one it cannot place by its first byte,
// or one that would not fit in the buffer with them. It takes daxo-check on
// an equal listing from 2.31 to 1.43 times daxo's instructions (check/bench.sh).
void sameBody(Side& e, Side& g, int bannerExtra, bool seen[SECTION_COUNT]) {
    BodyScan f;
    f.ck = f.at = f.cur = e.s.bufAbs + static_cast<long long>(e.s.pos);
    e.s.lineAbs = g.s.lineAbs = f.ck;
    long long stop = -1;
    while (stop < 0) {
        std::size_t n = std::min(bytesFrom(e.s, f.at, f.ck), bytesFrom(g.s, f.at, f.ck));
        if (n == 0) break;
        const char* p = e.s.buf.get() + (f.at - e.s.bufAbs);
        std::size_t same = firstMismatch(p, g.s.buf.get() + (f.at - g.s.bufAbs), n);
        stop = passLines(e, g, f, p, same, seen);
        f.at += static_cast<long long>(same);
        if (same < n) break;
    }
    placeUpTo(e, g, f, stop < 0 ? f.cur : stop, bannerExtra, seen);
}

constexpr int ALIGN_WINDOW = 256;  // lines of each side held ahead, to align them
constexpr int ALIGN_REACH = 128;   // the most lines skipped to find where the sides go on alike, both together
constexpr int ALIGN_RUN = 2;       // lines that must go on alike from there, where both sides have them
constexpr int ALIGN_SLACK = 8;     // how much further than a single matching line a run is looked for
constexpr int ALIGN_STEP = 128;    // lines of each side taken as changed when no such place is within reach

// The lines of one side read ahead, in a ring.
struct Window {
    AlignedLine lines[ALIGN_WINDOW];
    int head = 0;
    int count = 0;
    bool ended = false;
};

static_assert((ALIGN_WINDOW & (ALIGN_WINDOW - 1)) == 0, "the ring's index is masked");

AlignedLine& lineAt(Window& w, int i) { return w.lines[static_cast<unsigned>(w.head + i) & (ALIGN_WINDOW - 1)]; }

void dropLines(Window& w, int n) {
    w.head = static_cast<int>(static_cast<unsigned>(w.head + n) & (ALIGN_WINDOW - 1));
    w.count -= n;
}

// Reads the rest of the current line, hashed whole: at once when the
// buffer holds it to its end, else as it is read (at once, daxo-check on
// the 1 MiB program's listing changed in its fifth line takes 485 million
// instructions down to 379).
XXH64_hash_t hashLine(Side& d) {
    Stream& s = d.s;
    const char* p = s.buf.get() + s.pos;
    const void* nl = std::memchr(p, '\n', s.len - s.pos);
    if (nl != nullptr && s.lineAbs >= s.bufAbs) {
        const char* start = s.buf.get() + (s.lineAbs - s.bufAbs);
        const char* end = static_cast<const char*>(nl) + 1;
        s.pos = static_cast<std::size_t>(end - s.buf.get());
        return XXH3_64bits_withSeed(start, static_cast<std::size_t>(end - start), d.seed);
    }
    hashLineSoFar(d);
    consumeLine(d, nullptr);
    return XXH3_64bits_digest(d.lineHash);
}

// Reads lines into the window until it is full or the side has ended;
// the expected side's placed in sections (the got side's take the sections
// of the lines they align with).
void fillWindow(Window& w, Side& d, int bannerExtra, bool place) {
    while (!w.ended && w.count < ALIGN_WINDOW) {
        AlignedLine& l = lineAt(w, w.count);
        if (d.hasPending) {
            l = d.pending;
            d.hasPending = false;
        } else if (place) {
            LineInfo info = startLine(d, bannerExtra);
            if (!info.present) {
                w.ended = true;
                break;
            }
            l = {hashLine(d), info.section, true};
        } else {
            d.s.lineAbs = d.s.bufAbs + static_cast<long long>(d.s.pos);
            if (ensure(d.s, 1) == 0) {
                w.ended = true;
                break;
            }
            l = {hashLine(d), SECTION_BANNER, true};
        }
        w.count++;
    }
}

bool sameLines(const AlignedLine& a, const AlignedLine& b) { return a.whole && b.whole && a.hash == b.hash; }

// The sides go on alike from line i of e and j of g: for `run` lines, or
// to where both end together.
bool goOnAlike(Window& e, int i, Window& g, int j, int run) {
    for (int k = 0; k < run; k++) {
        bool eHas = i + k < e.count;
        bool gHas = j + k < g.count;
        if (!eHas || !gHas) return !eHas && !gHas;
        if (!sameLines(lineAt(e, i + k), lineAt(g, j + k))) return false;
    }
    return true;
}

// The nearest place from which the sides go on alike (ALIGN_RUN lines): a
// lines of e and b of g passed, as few in all as can be, the expected's
// passed first on a tie (so that a moved line is missing where it was and
// extra where it went). A single matching line does where it is much
// nearer than any such run, or where there is no run within reach; false
// when no line matches within reach. The looks are at most about the
// square of the lines passed, or of ALIGN_REACH when none matches.
// The search for that place, as it goes.
struct Resync {
    Window& e;
    Window& g;
    int near = 0;  // the distance of the nearest single matching line; 0 for none yet
    int a = 0;
    int b = 0;
};

bool withinReach(const Resync& r, int d) { return d <= ALIGN_REACH && (r.near == 0 || d <= 2 * r.near + ALIGN_SLACK); }

// Line i of e against line d - i of g: true where the sides go on alike from there.
bool lookAt(Resync& r, int d, int i) {
    if (!sameLines(lineAt(r.e, i), lineAt(r.g, d - i))) return false;
    bool run = goOnAlike(r.e, i + 1, r.g, d - i + 1, ALIGN_RUN - 1);
    if (run || r.near == 0) {
        r.a = i;
        r.b = d - i;
    }
    if (!run && r.near == 0) r.near = d;
    return run;
}

// From distance d on, only e's lines that may have a match within reach in
// g are looked at: a listing whose every line differs takes about 350 million
// instructions instead of about 1150 (the 1 MiB program's).
bool lookFiltered(Resync& r, int d) {
    constexpr unsigned FILTER_BITS = 4096;
    std::bitset<FILTER_BITS> inG;
    for (int j = 0; j <= ALIGN_REACH && j < r.g.count; j++) inG.set(lineAt(r.g, j).hash % FILTER_BITS);
    int candidates[ALIGN_REACH + 1];
    int n = 0;
    for (int i = 0; i <= ALIGN_REACH && i < r.e.count; i++) {
        if (inG.test(lineAt(r.e, i).hash % FILTER_BITS)) candidates[n++] = i;
    }
    for (int upTo = 0; withinReach(r, d); d++) {
        while (upTo < n && candidates[upTo] <= d) upTo++;
        for (int k = upTo - 1; k >= 0 && d - candidates[k] < r.g.count; k--) {
            if (lookAt(r, d, candidates[k])) return true;
        }
    }
    return false;
}

bool findResync(Window& e, Window& g, int& a, int& b) {
    Resync r{e, g};
    int d = 1;
    bool found = false;
    // Near, or near a single matching line, every place is looked at.
    for (; !found && withinReach(r, d) && (d <= ALIGN_SLACK || r.near > 0); d++) {
        for (int i = std::min(d, e.count - 1); !found && i >= 0 && d - i < g.count; i--) found = lookAt(r, d, i);
    }
    if (!found && withinReach(r, d) && r.near == 0) found = lookFiltered(r, d);
    if (!found && r.near == 0) return false;
    a = r.a;
    b = r.b;
    return true;
}

// A section that differs (and so has lines); only graded ones are told.
void markDiffers(Comparison& c, Section s) {
    c.sectionSeen[s] = true;
    if (c.graded[s]) c.sectionSame[s] = false;
}

// The alignment of the sides' lines from the first difference on. A line
// of each that match goes with the expected line; where they do not, the
// a expected and b got lines up to the place where they go on alike pair
// off in order (a got line then counts in its expected line's section),
// the expected lines left over are missing from theirs, and the got lines
// left over fall in the section of the expected line before them (the
// first's before the listing's start, the banner where it has no line).
// Each side's lines are read once; the work is at most about ALIGN_REACH
// looks a line, whatever the listings.
struct Aligner {
    Window e;
    Window g;
    Section last = SECTION_BANNER;  // of the expected line before the next got line
    bool hasLast = false;
};

void takeGap(Aligner& al, Comparison& c, int a, int b) {
    int pairs = std::min(a, b);
    for (int k = 0; k < a; k++) {
        al.last = lineAt(al.e, k).section;
        al.hasLast = true;
        markDiffers(c, al.last);
    }
    for (int k = pairs; k < b; k++) {
        Section s = al.hasLast ? al.last : a < al.e.count ? lineAt(al.e, a).section : SECTION_BANNER;
        markDiffers(c, s);
    }
    dropLines(al.e, a);
    dropLines(al.g, b);
}

void alignRest(Side& e, Side& g, Comparison& c, int bannerExtra, Section before, bool hasBefore) {
    Aligner al;
    al.last = before;
    al.hasLast = hasBefore;
    for (;;) {
        fillWindow(al.e, e, bannerExtra, true);
        fillWindow(al.g, g, bannerExtra, false);
        if (al.e.count == 0 && al.g.count == 0) return;
        int a = std::min(al.e.count, ALIGN_STEP);
        int b = std::min(al.g.count, ALIGN_STEP);
        if (a > 0 && b > 0 && sameLines(lineAt(al.e, 0), lineAt(al.g, 0))) {
            al.last = lineAt(al.e, 0).section;
            al.hasLast = true;
            c.sectionSeen[al.last] = true;
            dropLines(al.e, 1);
            dropLines(al.g, 1);
            continue;
        }
        if (a > 0 && b > 0) findResync(al.e, al.g, a, b);
        takeGap(al, c, a, b);
    }
}

// Reads both sides in step to their first difference (recorded in c) or their ends.
void findDifference(Side& e, Side& g, Comparison& c, int bannerExtra) {
    const bool* graded = c.graded;
    // With every section graded no line is passed over, so until the first
    // difference both sides have read the same lines and are in the same state.
    bool twins = std::all_of(graded, graded + SECTION_COUNT, [](bool b) { return b; });
    for (;;) {
        if (twins && e.phase == PHASE_TREE) {
            sameTree(e, g, c);
            break;
        }
        if (twins && !e.parted && e.phase == PHASE_BODY) sameBody(e, g, bannerExtra, c.sectionSeen);
        LineInfo ei = nextGraded(e, graded, bannerExtra);
        LineInfo gi;
        if (!(twins && ei.present && twinLine(e, ei, g, gi))) gi = nextGraded(g, graded, bannerExtra);
        if (!ei.present && !gi.present) break;
        if (ei.present) c.sectionSeen[ei.section] = true;
        if (gi.present) c.sectionSeen[gi.section] = true;
        long long column = 1;
        // The same text put in different sections: from here on the sides' states may part.
        if (ei.present && gi.present && ei.section != gi.section) e.parted = g.parted = true;
        if (ei.present && gi.present && sameLine(e, g, column)) continue;
        recordDifference(e, ei, g, gi, column, c);
        break;
    }
}

// Which sections differ, from the first difference on, by the alignment.
void sectionVerdicts(Side& e, Side& g, Comparison& c, int bannerExtra) {
    alignRest(e, g, c, bannerExtra, c.expected.present ? e.before : e.lastSection,
              c.expected.present ? e.line > 1 : e.line > 0);
    // The listings differ, but only where no graded section is told (with
    // --sections, a got line falling among lines that are not graded): the
    // section of the first difference, graded, is the one that differs.
    if (std::all_of(c.sectionSame, c.sectionSame + SECTION_COUNT, [](bool same) { return same; }))
        markDiffers(c, c.expected.present ? c.expected.section : c.got.section);
}

}  // namespace

const char* sectionName(Section s) { return SECTION_NAMES[s]; }

bool findSection(const std::string& name, Section& s) {
    for (int i = 0; i < SECTION_COUNT; i++) {
        if (name == SECTION_NAMES[i]) {
            s = static_cast<Section>(i);
            return true;
        }
    }
    return false;
}

const char* diffKindName(DiffKind k) { return KIND_NAMES[k]; }

long long nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * MS_PER_SECOND + t.tv_nsec / NS_PER_MS;
}

int bannerExtraLines(const char* name) {
    int n = 0;
    for (const char* p = name; *p != '\0'; p++) n += *p == '\n';
    return n;
}

Comparison compareListings(const Input& expected, const Input& got, const bool graded[SECTION_COUNT], int bannerExtra) {
    Comparison c;
    std::copy(graded, graded + SECTION_COUNT, c.graded);
    // A seed of this run's own: nobody can make a wrong line hash like the right one.
    std::random_device random;
    XXH64_hash_t seed = (static_cast<XXH64_hash_t>(random()) << 32) ^ random();
    Side e;
    Side g;
    if (!openSide(e, expected, seed) || !openSide(g, got, seed)) {
        c.ranOut = true;
        closeSide(e);
        closeSide(g);
        return c;
    }
    findDifference(e, g, c, bannerExtra);
    if (!c.same) sectionVerdicts(e, g, c, bannerExtra);
    c.expectedRanOut = e.s.ranOut;
    c.expectedEnd = e.s.end;
    c.gotEnd = g.s.end;
    c.gotBytes = g.s.total;
    c.readErrno = e.s.err != 0 ? e.s.err : g.s.err;
    closeSide(e);
    closeSide(g);
    return c;
}
