/*
 * Works out what a clinic adds to the city's growth rate, less with each health building beside
 * it, and shows that same figure in both its long and short texts.
 */
#include "Clinic.h"

#include "BuildingCatalogue.h"
#include "InformationTexts.h"

Clinic::Clinic(City& city)
    : Health(city)
{
}

Building::Type Clinic::get_type() const { return CLINIC; }

int Clinic::get_cost() const { return building_catalogue::of(get_type()).cost; }

int Clinic::get_population_growth_rate_contribution() const
{
    // The + 1 keeps the divisor above zero: 60 with no health neighbour, 30 with one, 20 with two.
    return 60 / (number_neighboring_health_buildings() + 1);
}

std::string Clinic::get_long_information() const
{
    return compose_single_figure_information(CLINIC_HEADER, CLINIC_1_1,
                                             get_population_growth_rate_contribution(), CLINIC_2_1,
                                             true);
}

std::string Clinic::get_short_information() const
{
    return compose_single_figure_information(CLINIC_HEADER, CLINIC_1_1,
                                             get_population_growth_rate_contribution(), CLINIC_2_1,
                                             false);
}
