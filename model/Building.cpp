/*
 * Supplies the parts of a building that don't depend on its kind: figures that default to 0, links
 * to adjacent buildings, and the text for a single figure. The city links two buildings by
 * registering each with the other, and unlinks them the same way before one is demolished. The
 * neighbour counts and population sum are read through those links on each call, so no cached
 * value can go stale.
 */
#include "Building.h"

#include "City.h"

#include "Saturating.h"

#include <sstream>

Building::Building(City& city)
    : city(city)
    , neighboring_buildings{nullptr, nullptr, nullptr, nullptr}
{
}

// Leaves the links alone: when a whole city is destroyed, they may point to buildings already
// gone.
Building::~Building() = default;

int Building::get_revenue() const { return 0; }
int Building::get_population() const { return 0; }
int Building::get_max_population() const { return 0; }
int Building::get_population_growth() const { return 0; }
int Building::get_population_growth_rate_contribution() const { return 0; }
void Building::increase_population(int) {}
int Building::revenue_for_city_population(int) const { return 0; }
int Building::population_growth_for_city_rate(int) const { return 0; }

bool Building::register_neighboring_building(Building* other)
{
    // Takes the first free slot without looking for duplicates; a building registered twice would
    // count twice.
    for (Building*& slot : neighboring_buildings) {
        if (slot == nullptr) {
            slot = other;
            return true;
        }
    }
    return false;
}

bool Building::deregister_neighboring_building(Building* other)
{
    for (Building*& slot : neighboring_buildings) {
        if (slot == other) {
            // This can leave a gap between used slots, so readers must skip null entries rather
            // than stop at one.
            slot = nullptr;
            return true;
        }
    }
    return false;
}

// Counted by category as an index rather than by branching on it: the
// neighbours' categories follow no pattern the processor could guess.
Building::NeighborCounts Building::count_neighbors() const
{
    // Sized by the highest category, so RESIDENTIAL must stay last in the enum.
    int by_category[RESIDENTIAL + 1] = {};
    int gold_mines = 0;
    for (Building const* neighbor : neighboring_buildings) {
        if (neighbor == nullptr)
            continue;
        Category const category = neighbor->get_category();
        ++by_category[category];
        // Only a mine can be a gold mine.
        if (category == REVENUE && neighbor->get_type() == GOLD_MINE)
            ++gold_mines;
    }
    // A clinic, two houses and a gold mine give {1, 2, 1}.
    return {by_category[HEALTH], by_category[RESIDENTIAL], gold_mines};
}

int Building::number_neighboring_health_buildings() const { return count_neighbors().health; }

int Building::number_neighboring_residential_buildings() const
{
    return count_neighbors().residential;
}

int Building::number_neighboring_population() const
{
    std::int64_t sum = 0;  // four 32-bit populations cannot overflow 64 bits
    for (Building const* neighbor : neighboring_buildings)
        if (neighbor != nullptr)
            sum += neighbor->get_population();
    // Four neighbours of 1,000,000,000 sum to 4,000,000,000, which is cut to 2,147,483,647.
    return saturating::clamp(sum);
}

int Building::number_neighboring_gold_mines() const { return count_neighbors().gold_mines; }

std::string Building::compose_single_figure_information(char const* header, char const* label,
                                                        int value, char const* formula,
                                                        bool long_form)
{
    std::ostringstream text;
    // Nothing separates label from value, so the label must bring its own spacing.
    text << header << '\n' << label << value;
    if (long_form)
        text << '\n' << formula;
    return text.str();
}
