#include "HugePages.h"

#include <cstdlib>

#include <sys/mman.h>

namespace huge_pages {

void* allocate(std::size_t bytes)
{
    // aligned_alloc wants a whole number of alignments, and never 0 bytes.
    std::size_t alignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    if (bytes >= PAGE_BYTES)
        alignment = PAGE_BYTES;
    std::size_t const rounded = bytes == 0 ? alignment : (bytes + alignment - 1) / alignment * alignment;
    if (rounded < bytes)
        throw std::bad_alloc();
    void* const room = std::aligned_alloc(alignment, rounded);
    if (room == nullptr)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    // Only a hint; a refusal changes nothing but the speed.
    if (alignment == PAGE_BYTES)
        madvise(room, rounded, MADV_HUGEPAGE);
#endif
    return room;
}

void release(void* room) noexcept { std::free(room); }

} // namespace huge_pages
