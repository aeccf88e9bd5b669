/*
 * Gives the silver mine its catalogue cost, its revenue rule and its two texts, which differ only
 * in whether the formula flag is set.
 */
#include "SilverMine.h"

#include "BuildingCatalogue.h"
#include "InformationTexts.h"

SilverMine::SilverMine(City& city)
    : Revenue(city)
{
}

Building::Type SilverMine::get_type() const { return SILVER_MINE; }

int SilverMine::get_cost() const { return building_catalogue::of(get_type()).cost; }

int SilverMine::revenue_for_city_population(int city_population) const
{
    // Neighbours count twice, as city residents and as neighbours: 100 residents, 40 of them
    // adjacent, give 140.
    return revenue_for(REVENUE_WEIGHT, city_population, number_neighboring_population());
}

std::string SilverMine::get_long_information() const
{
    return compose_single_figure_information(SILVER_HEADER, SILVER_1_1, get_revenue(), SILVER_2_1, true);
}

std::string SilverMine::get_short_information() const
{
    return compose_single_figure_information(SILVER_HEADER, SILVER_1_1, get_revenue(), SILVER_2_1, false);
}
