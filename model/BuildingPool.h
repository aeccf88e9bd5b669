#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// The storage of a city's buildings. A city can hold a million of them;
// allocated one by one from the heap, each would carry a block header and
// loading a large city would spend most of its time in the allocator. Here
// they stand side by side in large blocks of equal slots, each big enough for
// any kind of building, and the slot a demolished building leaves goes to the
// next one built; the large blocks lie in huge pages. Under AddressSanitizer
// a slot that holds no building is poisoned, so a pointer kept to a
// demolished building is still caught.
class BuildingPool {
public:
    BuildingPool() = default;
    // Frees the blocks; the buildings in them must have been destroyed.
    ~BuildingPool();

    BuildingPool(BuildingPool const&) = delete;
    BuildingPool& operator=(BuildingPool const&) = delete;

    // Room for one building of any kind, to be constructed in place.
    void* allocate();
    // Takes back the room of a building that has been destroyed.
    void release(void* slot);

private:
    struct Release {
        void operator()(unsigned char* bytes) const noexcept;
    };
    struct Block {
        std::unique_ptr<unsigned char[], Release> bytes;
        std::size_t slot_count;
    };

    void add_block();

    std::vector<Block> blocks;
    // Slots of the last block that were never handed out.
    std::size_t unused_in_last_block = 0;
    std::vector<void*> released;
};
