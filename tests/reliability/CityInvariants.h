#pragma once

#include "City.h"

#include <sstream>
#include <string>

// The check that a city's links mirror its grid, which must hold after
// anything a player or a file can do to it. It makes one pass over the grid
// (the model tests' linked_cells rescans the grid for every slot), fast
// enough to run after every action of the monkey test and every fuzz input.
namespace city_invariants {

// An empty string when every building's non-null link slots are exactly the
// buildings in its neighbouring cells, each once; otherwise a description of
// the first fault found.
inline std::string link_fault(City const& city)
{
    int const n = city.get_grid_size();
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            Building const* building = city.get_at({x, y});
            if (building == nullptr)
                continue;
            Building* const* slots = building->get_neighboring_buildings();
            int expected = 0;
            for (City::Coordinates const& offset : City::NEIGHBOR_OFFSETS) {
                Building const* neighbor = city.get_at({x + offset.x, y + offset.y});
                if (neighbor == nullptr)
                    continue;
                ++expected;
                int found = 0;
                for (int slot = 0; slot < Building::MAX_NEIGHBORS; ++slot)
                    if (slots[slot] == neighbor)
                        ++found;
                if (found != 1) {
                    std::ostringstream out;
                    out << "building at (" << x << ", " << y << ") links its neighbour at ("
                        << x + offset.x << ", " << y + offset.y << ") " << found << " times";
                    return out.str();
                }
            }
            int linked = 0;
            for (int slot = 0; slot < Building::MAX_NEIGHBORS; ++slot)
                if (slots[slot] != nullptr)
                    ++linked;
            if (linked != expected) {
                std::ostringstream out;
                out << "building at (" << x << ", " << y << ") has " << linked
                    << " links but " << expected << " neighbours";
                return out.str();
            }
        }
    }
    return {};
}

} // namespace city_invariants
