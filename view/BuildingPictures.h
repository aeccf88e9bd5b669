#pragma once

#include "BuildingCatalogue.h"

#include <QPixmap>

#include <array>
#include <cstddef>

// The picture the map shows for each kind of building: the view's side of the
// building catalogue, row for row in the catalogue's order.
namespace building_pictures {

struct Picture {
    Building::Type type;
    char const* path;
};

inline constexpr std::array<Picture, building_catalogue::KINDS.size()> PICTURES = {{
    {Building::CLINIC, ":/resources/images/clinic.png"},
    {Building::HOSPITAL, ":/resources/images/hospital.png"},
    {Building::SILVER_MINE, ":/resources/images/silver_mine.png"},
    {Building::GOLD_MINE, ":/resources/images/gold_mine.png"},
    {Building::HOUSE, ":/resources/images/house.png"},
    {Building::APARTMENT, ":/resources/images/apartment.png"},
}};

constexpr bool rows_follow_catalogue()
{
    for (std::size_t index = 0; index < PICTURES.size(); ++index)
        if (PICTURES[index].type != building_catalogue::KINDS[index].type)
            return false;
    return true;
}
static_assert(rows_follow_catalogue(), "one picture per catalogue row, in the same order");

// Where a building type's picture stands in PICTURES and in Images; the type
// must be one of the catalogue's.
constexpr std::size_t index_of(int type)
{
    return static_cast<std::size_t>(type - building_catalogue::FIRST_TYPE);
}

// One image per kind of building, in the catalogue's order.
using Images = std::array<QPixmap, PICTURES.size()>;

// Opens every building picture from the compiled-in images.
Images load();

} // namespace building_pictures
