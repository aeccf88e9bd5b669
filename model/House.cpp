/*
 * Supplies the house's price, capacity and text pieces; the long and short texts share one set of
 * pieces.
 */
#include "House.h"

#include "BuildingCatalogue.h"
#include "InformationTexts.h"

namespace {

// Matched by position, so the order must follow the members of InformationPieces.
Residential::InformationPieces const PIECES = {
    HOUSE_HEADER, HOUSE_1_1, HOUSE_2_1, HOUSE_3_1, HOUSE_4_1,
    HOUSE_5_1,    HOUSE_6_1, HOUSE_6_2, HOUSE_6_3, HOUSE_7_1,
};

} // namespace

House::House(City& city, int population)
    : Residential(city, population)
{
}

Building::Type House::get_type() const { return HOUSE; }

int House::get_cost() const { return building_catalogue::of(get_type()).cost; }

int House::max_population_for(int residential_neighbors) const
{
    // The + 1 stands for the house's own 50: alone it holds 50, with two residential neighbours
    // 150.
    return 50 * (residential_neighbors + 1);
}

std::string House::get_long_information() const { return compose_information(PIECES, true); }

std::string House::get_short_information() const { return compose_information(PIECES, false); }
