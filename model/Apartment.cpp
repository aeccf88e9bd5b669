/*
 * Supplies what is particular to an apartment, namely its type, the cost looked up by that type,
 * its capacity and its text pieces, and leaves composing the texts to inherited code.
 */
#include "Apartment.h"

#include "BuildingCatalogue.h"
#include "InformationTexts.h"

namespace {

// Filled by position, so the order of the pieces matters; the long and the short text both draw on
// this one set.
Residential::InformationPieces const PIECES = {
    APARTMENT_HEADER, APARTMENT_1_1, APARTMENT_2_1, APARTMENT_3_1, APARTMENT_4_1,
    APARTMENT_5_1,    APARTMENT_6_1, APARTMENT_6_2, APARTMENT_6_3, APARTMENT_7_1,
};

} // namespace

Apartment::Apartment(City& city, int population)
    : Residential(city, population)
{
}

Building::Type Apartment::get_type() const { return APARTMENT; }

int Apartment::get_cost() const { return building_catalogue::of(get_type()).cost; }

int Apartment::max_population_for(int residential_neighbors) const
{
    // The added one counts the apartment itself: no residential neighbours give 250, two give 750.
    return 250 * (residential_neighbors + 1);
}

std::string Apartment::get_long_information() const { return compose_information(PIECES, true); }

std::string Apartment::get_short_information() const { return compose_information(PIECES, false); }
