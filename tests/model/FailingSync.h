#pragma once

// A disk that cannot sync, for the save tests: a seccomp filter makes fsync
// and fdatasync fail with EIO in the calling process, as they do when the
// disk cannot write; every other system call runs as usual. Likewise other
// refusals of the system (make_call_fail). Meant for a forked child, since a
// filter can never be removed again.

#include <cerrno>
#include <cstddef>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace failing_sync {

// The system calls' architecture, which each filter checks first; 0 where
// the filters are not written for this processor.
#if defined(__x86_64__)
inline constexpr __u32 ARCHITECTURE = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
inline constexpr __u32 ARCHITECTURE = AUDIT_ARCH_AARCH64;
#else
inline constexpr __u32 ARCHITECTURE = 0;
#endif

// Installs the filter for the rest of this process's life. False when the
// system refuses it, or the filters do not know this processor.
template <std::size_t N>
inline bool install(sock_filter (&filter)[N])
{
    if (ARCHITECTURE == 0)
        return false;
    sock_fprog const program{static_cast<unsigned short>(N), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Every sync fails when only_descriptor is negative; otherwise only the
// syncs of that file descriptor. False when the system refuses the filter.
inline bool make_syncs_fail(int only_descriptor = -1)
{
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
    return install(filter);
}

// Installs a filter that fails one system call with the error, when the
// flag (if not 0) is set in its argument of that index, and lets every other
// call through. False when the system refuses the filter.
inline bool make_call_fail(int call, int error, int argument = 0, __u32 flag = 0)
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, ARCHITECTURE, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(call), 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        // The low word of the argument (both architectures are little-endian).
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, static_cast<__u32>(offsetof(seccomp_data, args) + 8 * argument)),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, flag, 1, 0),
        BPF_STMT(BPF_JMP | BPF_JA, flag == 0 ? 0u : 1u),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<__u32>(error) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    return install(filter);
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
