// Runs a command on which the kernel refuses every new thread, whoever runs
// it: a seccomp filter makes clone3 fail with ENOSYS (so the C library falls
// back to clone) and a clone with CLONE_THREAD fail with EAGAIN, as a limit
// on processes would; processes may still be made. The fault tests use it
// where an unprivileged user under "ulimit -u 1" was needed before, which
// root cannot be made to feel and another user may not reach the build.
//   no_threads COMMAND [ARG...]
// Status 77 when this machine's kernel or architecture has no such filter.
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#if defined(__x86_64__)
#define NO_THREADS_ARCH AUDIT_ARCH_X86_64
#elif defined(__aarch64__)
#define NO_THREADS_ARCH AUDIT_ARCH_AARCH64
#endif

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s COMMAND [ARG...]\n", argv[0]);
        return 2;
    }
#if defined(NO_THREADS_ARCH) && defined(__NR_clone)
#ifndef __NR_clone3
#define __NR_clone3 435
#endif
    const unsigned allow = SECCOMP_RET_ALLOW;
    const unsigned noSys = SECCOMP_RET_ERRNO | ENOSYS;
    const unsigned again = SECCOMP_RET_ERRNO | EAGAIN;
    sock_filter code[] = {
        // Another architecture's calls (a 32-bit program started from here) pass.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, NO_THREADS_ARCH, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, allow),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone3, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, noSys),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, allow),
        // clone's flags are its first argument; CLONE_THREAD is in their low word.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, again),
        BPF_STMT(BPF_RET | BPF_K, allow),
    };
    sock_fprog program = {static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) != 0) {
        std::fprintf(stderr, "no_threads: no seccomp filter here: %s\n", std::strerror(errno));
        return 77;
    }
    execvp(argv[1], argv + 1);
    std::fprintf(stderr, "no_threads: cannot run %s: %s\n", argv[1], std::strerror(errno));
    return 127;
#else
    std::fprintf(stderr, "no_threads: no seccomp filter for this architecture\n");
    return 77;
#endif
}
