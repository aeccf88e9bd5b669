#include "UpperVectorState.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <immintrin.h>

namespace {

__attribute__((target("avx"))) void zero_upper_halves() { _mm256_zeroupper(); }

}  // namespace

void clear_upper_vector_state()
{
    // Asked once: the instruction exists only on processors with AVX.
    static bool const has_wide_registers = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
    if (has_wide_registers)
        zero_upper_halves();
}

#else

void clear_upper_vector_state() {}

#endif
