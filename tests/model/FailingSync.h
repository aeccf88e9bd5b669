#pragma once

// A disk that cannot sync, for the save tests: a seccomp filter makes fsync
// and fdatasync fail with EIO in the calling process, as they do when the
// disk cannot write; every other system call runs as usual. Likewise a
// filesystem without locks. Meant for a forked child, since a filter can
// never be removed again.

#include <cerrno>
#include <cstddef>
#include <iterator>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace failing_sync {

// Every sync fails when only_descriptor is negative; otherwise only the
// syncs of that file descriptor. False when the system refuses the filter.
inline bool make_syncs_fail(int only_descriptor = -1)
{
#if defined(__x86_64__)
    constexpr __u32 ARCHITECTURE = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr __u32 ARCHITECTURE = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    // Both architectures are little-endian: the descriptor is the low word
    // of the first argument.
    __u32 const descriptor = static_cast<__u32>(only_descriptor);
    // Over the descriptor test to the failure, or on into it.
    __u32 const skip_descriptor_test = only_descriptor < 0 ? 3 : 0;
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, ARCHITECTURE, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fdatasync, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        // A sync: fail it at once for any descriptor, or only for the one.
        BPF_STMT(BPF_JMP | BPF_JA, skip_descriptor_test),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, descriptor, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EIO & SECCOMP_RET_DATA)),
    };
    sock_fprog const program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A filesystem without locks, as some network filesystems are: flock fails
// with ENOLCK in the calling process. False when the system refuses the
// filter.
inline bool make_locks_fail()
{
#if defined(__x86_64__)
    constexpr __u32 ARCHITECTURE = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr __u32 ARCHITECTURE = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, ARCHITECTURE, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_flock, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOLCK & SECCOMP_RET_DATA)),
    };
    sock_fprog const program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The descriptor number the next open() of this process gets.
inline int next_descriptor()
{
    int const probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (probe >= 0)
        ::close(probe);
    return probe;
}

} // namespace failing_sync
