/*
 * Works out a hospital's growth figure afresh from its health neighbours on each call, so the
 * texts follow what is built or demolished beside it. The two texts differ only in the last flag.
 */
#include "Hospital.h"

#include "BuildingCatalogue.h"
#include "InformationTexts.h"

Hospital::Hospital(City& city)
    : Health(city)
{
}

Building::Type Hospital::get_type() const { return HOSPITAL; }

int Hospital::get_cost() const { return building_catalogue::of(get_type()).cost; }

int Hospital::get_population_growth_rate_contribution() const
{
    // Integer division, exact for zero to four neighbours: 360, 180, 120, 90, 72. Another base
    // could lose a remainder.
    return 360 / (number_neighboring_health_buildings() + 1);
}

std::string Hospital::get_long_information() const
{
    return compose_single_figure_information(HOSPITAL_HEADER, HOSPITAL_1_1,
                                             get_population_growth_rate_contribution(), HOSPITAL_2_1,
                                             true);
}

std::string Hospital::get_short_information() const
{
    return compose_single_figure_information(HOSPITAL_HEADER, HOSPITAL_1_1,
                                             get_population_growth_rate_contribution(), HOSPITAL_2_1,
                                             false);
}
