#pragma once

#include "Apartment.h"
#include "Building.h"
#include "Clinic.h"
#include "GoldMine.h"
#include "Hospital.h"
#include "House.h"
#include "SilverMine.h"

#include <array>
#include <cstddef>
#include <memory>
#include <type_traits>

// What the game knows about one kind of building besides its rules of play:
// its name, its price, its category, the number a city file stores for it and
// how to make one. The rules themselves stay in the building's class.
struct BuildingKind {
    Building::Type type;
    // The name the game shows for it, as on its tool button.
    char const* name;
    int cost;
    Building::Category category;
    // The number that stands for it in a city file.
    int file_number;
    // Makes one for `city`; the population is a home's starting number of
    // residents and is ignored by every other kind.
    std::unique_ptr<Building> (*make)(City& city, int population);
};

namespace building_catalogue {

template <class Kind>
std::unique_ptr<Building> make(City& city, [[maybe_unused]] int population)
{
    if constexpr (std::is_constructible_v<Kind, City&, int>)
        return std::make_unique<Kind>(city, population);
    else
        return std::make_unique<Kind>(city);
}

// The category follows from the class a kind derives from, as its
// get_category() does.
template <class Kind>
constexpr Building::Category category_of()
{
    if constexpr (std::is_base_of_v<Health, Kind>)
        return Building::HEALTH;
    else if constexpr (std::is_base_of_v<Revenue, Kind>)
        return Building::REVENUE;
    else
        return Building::RESIDENTIAL;
}

template <class Kind>
constexpr BuildingKind row(Building::Type type, char const* name, int cost, int file_number)
{
    constexpr Building::Category category = category_of<Kind>();
    return {type, name, cost, category, file_number, &make<Kind>};
}

// Every kind of building, in the order of its type number. Adding a kind
// means a row here, its class, its picture and its tool button.
inline constexpr std::array<BuildingKind, 6> KINDS = {{
    row<Clinic>(Building::CLINIC, "Clinic", 50, 1),
    row<Hospital>(Building::HOSPITAL, "Hospital", 500, 2),
    row<SilverMine>(Building::SILVER_MINE, "Silver Mine", 50, 3),
    row<GoldMine>(Building::GOLD_MINE, "Gold Mine", 400, 4),
    row<House>(Building::HOUSE, "House", 50, 5),
    row<Apartment>(Building::APARTMENT, "Apartment", 300, 6),
}};

inline constexpr Building::Type FIRST_TYPE = KINDS.front().type;
inline constexpr Building::Type LAST_TYPE = KINDS.back().type;

constexpr bool rows_follow_types()
{
    for (std::size_t index = 0; index < KINDS.size(); ++index)
        if (KINDS[index].type != FIRST_TYPE + static_cast<int>(index))
            return false;
    return true;
}
static_assert(rows_follow_types(), "the catalogue is indexed by type number");

// The row of a type number, or null when no building has it.
constexpr BuildingKind const* find(int type)
{
    return type >= FIRST_TYPE && type <= LAST_TYPE ? &KINDS[type - FIRST_TYPE] : nullptr;
}

// The row of a building type; the type must be one of the catalogue's.
constexpr BuildingKind const& of(Building::Type type) { return KINDS[type - FIRST_TYPE]; }

// The row of the kind a city file stores as `number`, or null for an empty
// or unknown cell.
constexpr BuildingKind const* with_file_number(int number)
{
    for (BuildingKind const& kind : KINDS)
        if (kind.file_number == number)
            return &kind;
    return nullptr;
}

} // namespace building_catalogue
