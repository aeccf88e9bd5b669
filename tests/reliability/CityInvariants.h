#pragma once

#include "City.h"
#include "Saturating.h"

#include <sstream>
#include <string>

// Checks of a city's internal consistency that hold after anything a player or
// a file can do to it. Each answers an empty string when the city is sound and
// otherwise a description of the first fault found, so that the fuzzer and the
// monkey test can report it with their own context.
namespace city_invariants {

// Every building's non-null link slots are exactly the buildings in its
// neighbouring cells, each once, and no slot points outside those cells.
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

// The city's five sums equal their plain definitions: the sum over every
// building of its own figure, each building asked on its own, held to the
// 32-bit range as all game figures are.
inline std::string sum_fault(City const& city)
{
    long long revenue = 0, population = 0, max_population = 0, growth = 0, rate = 0;
    int const n = city.get_grid_size();
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            if (Building const* b = city.get_at({x, y})) {
                revenue += b->get_revenue();
                population += b->get_population();
                max_population += b->get_max_population();
                growth += b->get_population_growth();
                rate += b->get_population_growth_rate_contribution();
            }
        }
    }
    struct Figure {
        char const* name;
        long long expected;
        int actual;
    };
    Figure const figures[] = {
        {"revenue", revenue, city.get_revenue()},
        {"population", population, city.get_population()},
        {"max population", max_population, city.get_max_population()},
        {"population growth", growth, city.get_population_growth()},
        {"growth rate", rate, city.get_population_growth_rate()},
    };
    for (Figure const& figure : figures) {
        if (saturating::clamp(figure.expected) != figure.actual) {
            std::ostringstream out;
            out << "city " << figure.name << " is " << figure.actual << " but its buildings add up to "
                << figure.expected;
            return out.str();
        }
    }
    return {};
}

} // namespace city_invariants
