#include "Building.h"

#include "City.h"

#include "Saturating.h"

#include <sstream>

Building::Building(City& city)
    : city(city)
    , neighboring_buildings{nullptr, nullptr, nullptr, nullptr}
{
}

Building::~Building() = default;

int Building::get_revenue() const { return 0; }
int Building::get_population() const { return 0; }
int Building::get_max_population() const { return 0; }
int Building::get_population_growth() const { return 0; }
int Building::get_population_growth_rate_contribution() const { return 0; }
void Building::increase_population(int) {}

bool Building::register_neighboring_building(Building* other)
{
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
            slot = nullptr;
            return true;
        }
    }
    return false;
}

int Building::number_neighboring_health_buildings() const
{
    int count = 0;
    for (Building const* neighbor : neighboring_buildings)
        if (neighbor != nullptr && neighbor->get_category() == HEALTH)
            ++count;
    return count;
}

int Building::number_neighboring_residential_buildings() const
{
    int count = 0;
    for (Building const* neighbor : neighboring_buildings)
        if (neighbor != nullptr && neighbor->get_category() == RESIDENTIAL)
            ++count;
    return count;
}

int Building::number_neighboring_population() const
{
    std::int64_t sum = 0;  // four 32-bit populations cannot overflow 64 bits
    for (Building const* neighbor : neighboring_buildings)
        if (neighbor != nullptr)
            sum += neighbor->get_population();
    return saturating::clamp(sum);
}

int Building::number_neighboring_gold_mines() const
{
    int count = 0;
    for (Building const* neighbor : neighboring_buildings)
        if (neighbor != nullptr && neighbor->get_type() == GOLD_MINE)
            ++count;
    return count;
}

std::string Building::compose_single_figure_information(char const* header, char const* label,
                                                        int value, char const* formula,
                                                        bool long_form)
{
    std::ostringstream text;
    text << header << '\n' << label << value;
    if (long_form)
        text << '\n' << formula;
    return text.str();
}
