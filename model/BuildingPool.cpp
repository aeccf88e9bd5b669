#include "BuildingPool.h"

#include "BuildingCatalogue.h"
#include "HugePages.h"

#include <algorithm>
#include <utility>

// The compiler's AddressSanitizer interface; its poisoning macros do nothing
// in a build without the sanitizer, and compilers without the header get the
// same empty macros here.
#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace {

constexpr std::size_t SLOT_SIZE = building_catalogue::LARGEST_SIZE;
constexpr std::size_t SLOT_ALIGNMENT = building_catalogue::LARGEST_ALIGNMENT;
static_assert(SLOT_SIZE % SLOT_ALIGNMENT == 0, "every slot of a block must be aligned");
static_assert(SLOT_ALIGNMENT <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
              "a block must be aligned for any building");

// Blocks grow from a small one, enough for a small city, by doubling up to a
// size that costs a 1000 x 1000 city a few dozen allocations and fills its
// huge pages to the end.
constexpr std::size_t FIRST_BLOCK_SLOTS = 64;
constexpr std::size_t LARGEST_BLOCK_SLOTS = 2 * huge_pages::PAGE_BYTES / SLOT_SIZE;

} // namespace

BuildingPool::~BuildingPool()
{
    // Memory goes back to the heap as it came: unpoisoned.
    for (Block const& block : blocks)
        ASAN_UNPOISON_MEMORY_REGION(block.bytes.get(), block.slot_count * SLOT_SIZE);
}

void BuildingPool::Release::operator()(unsigned char* bytes) const noexcept
{
    huge_pages::release(bytes);
}

void BuildingPool::add_block()
{
    std::size_t const slot_count = blocks.empty()
                                       ? FIRST_BLOCK_SLOTS
                                       : std::min(blocks.back().slot_count * 2, LARGEST_BLOCK_SLOTS);
    std::unique_ptr<unsigned char[], Release> bytes(
        static_cast<unsigned char*>(huge_pages::allocate(slot_count * SLOT_SIZE)));
    blocks.push_back({std::move(bytes), slot_count});
    unused_in_last_block = slot_count;
    ASAN_POISON_MEMORY_REGION(blocks.back().bytes.get(), slot_count * SLOT_SIZE);
}

void* BuildingPool::allocate()
{
    void* slot = nullptr;
    if (!released.empty()) {
        slot = released.back();
        released.pop_back();
    } else {
        if (unused_in_last_block == 0)
            add_block();
        Block const& last = blocks.back();
        slot = last.bytes.get() + (last.slot_count - unused_in_last_block) * SLOT_SIZE;
        --unused_in_last_block;
    }
    ASAN_UNPOISON_MEMORY_REGION(slot, SLOT_SIZE);
    return slot;
}

void BuildingPool::release(void* slot)
{
    ASAN_POISON_MEMORY_REGION(slot, SLOT_SIZE);
    released.push_back(slot);
}
