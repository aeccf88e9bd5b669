#pragma once

#include "PartKey.h"

#include <array>
#include <cstddef>

// The parts a frame looked up last, by their keys' hashes. A moving frame
// looks up a part for each of up to a thousand cells, and most of them show
// one of a few dozen looks; a slot here is found without the hash table's
// division and chain of nodes. Pointers into the table's nodes stay valid
// until the table lets go of a part, when everything here must be forgotten.
template <class Part>
class RecentParts {
public:
    Part* find(PartKey const& key, std::size_t hash) const
    {
        Slot const& slot = entries[hash % SLOTS];
        return slot.part != nullptr && slot.hash == hash && *slot.key == key ? slot.part : nullptr;
    }
    void remember(PartKey const& key, std::size_t hash, Part& part) { entries[hash % SLOTS] = {hash, &key, &part}; }
    void forget_all() { entries.fill({}); }

private:
    // Several times the looks a frame of the whole map shows at once.
    static constexpr std::size_t SLOTS = 256;
    struct Slot {
        std::size_t hash = 0;
        PartKey const* key = nullptr;
        Part* part = nullptr;
    };
    std::array<Slot, SLOTS> entries{};
};
