// An LD_PRELOAD library for the fault tests: counts the calls to malloc,
// calloc, realloc and the aligned allocators, and makes one of them, or all
// from one on, return null; it can also make pthread_create fail.
//   DAXO_FAIL_ALLOC=N         the Nth allocation fails (1-based)
//   DAXO_FAIL_ALLOC_FROM=1    ... and every one after it
//   DAXO_FAIL_THREADS=1       pthread_create fails with EAGAIN
//   DAXO_COUNT_ALLOC=PATH     at exit, the number of allocations is written to PATH
// Forked children go on counting from their parent's figure.
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

unsigned long calls = 0;
unsigned long failAt = 0;  // 0: none fails
bool failFrom = false;
bool ready = false;

// getenv is safe here: it does not allocate.
unsigned long numberFrom(const char* name) {
    const char* s = std::getenv(name);
    unsigned long n = 0;
    if (s != nullptr) std::from_chars(s, s + std::strlen(s), n);
    return n;
}

void setUp() {
    ready = true;
    failAt = numberFrom("DAXO_FAIL_ALLOC");
    failFrom = numberFrom("DAXO_FAIL_ALLOC_FROM") != 0;
}

// Counts one allocation; true, with errno set as the real allocators set
// it (glibc's thread start asserts it), when it is to fail.
bool failsNow() {
    if (!ready) setUp();
    ++calls;
    if (failAt == 0) return false;
    bool fails = calls == failAt || (failFrom && calls > failAt);
    if (fails) errno = ENOMEM;
    return fails;
}

__attribute__((destructor)) void writeCount() {
    const char* path = std::getenv("DAXO_COUNT_ALLOC");
    if (path == nullptr) return;
    char text[32];
    char* end = std::to_chars(text, text + sizeof text - 1, calls).ptr;
    *end++ = '\n';
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    ssize_t n = write(fd, text, static_cast<std::size_t>(end - text));
    (void)n;
    close(fd);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
    if (failsNow()) return nullptr;
    return __libc_malloc(size);
}

void* calloc(std::size_t n, std::size_t size) {
    if (failsNow()) return nullptr;
    return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t size) {
    // realloc(p, 0) frees: nothing to fail.
    if (size != 0 && failsNow()) return nullptr;
    return __libc_realloc(p, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    if (failsNow()) return nullptr;
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    void* p = memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    if (numberFrom("DAXO_FAIL_THREADS") != 0) return EAGAIN;
    auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    return real != nullptr ? real(thread, attr, start, arg) : EAGAIN;
}
}
