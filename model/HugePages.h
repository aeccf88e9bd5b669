#pragma once

#include <cstddef>
#include <new>

// Memory for a large city's biggest arrays. Every page a process touches for
// the first time costs a page fault, and on a virtual machine a fault costs
// several microseconds: a 1000 x 1000 city holds some 75 MiB, which in
// ordinary 4 KiB pages took nearly 20,000 faults to load, more time than
// reading the file. A block of at least one huge page starts on a huge-page
// boundary, fills whole huge pages and asks the kernel to back it with them;
// where the kernel has none to give, it works the same in small pages.
namespace huge_pages {

// The transparent huge page of x86-64 and most other machines.
inline constexpr std::size_t PAGE_BYTES = std::size_t(2) << 20;

// Room for `bytes`, aligned for any object; throws std::bad_alloc when there
// is none.
void* allocate(std::size_t bytes);
// Gives back what allocate() handed out; null is ignored.
void release(void* room) noexcept;

// For the standard containers that hold a city's per-cell arrays.
template <class T>
struct Allocator {
    using value_type = T;

    Allocator() = default;
    template <class U>
    Allocator(Allocator<U> const&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(huge_pages::allocate(count * sizeof(T)));
    }
    void deallocate(T* room, std::size_t) noexcept { release(room); }

    template <class U>
    bool operator==(Allocator<U> const&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(Allocator<U> const&) const noexcept
    {
        return false;
    }
};

} // namespace huge_pages
