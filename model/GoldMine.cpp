/*
 * Gives the gold mine its price, its texts and its revenue, whose formula is left to revenue_for.
 */
#include "GoldMine.h"

#include "BuildingCatalogue.h"
#include "InformationTexts.h"

GoldMine::GoldMine(City& city)
    : Revenue(city)
{
}

Building::Type GoldMine::get_type() const { return GOLD_MINE; }

int GoldMine::get_cost() const { return building_catalogue::of(get_type()).cost; }

int GoldMine::revenue_for_city_population(int city_population) const
{
    // The city's population is the caller's figure, while the neighbours' residents are looked up
    // here on each call.
    return revenue_for(REVENUE_WEIGHT, city_population, number_neighboring_population());
}

std::string GoldMine::get_long_information() const
{
    return compose_single_figure_information(GOLD_HEADER, GOLD_1_1, get_revenue(), GOLD_2_1, true);
}

std::string GoldMine::get_short_information() const
{
    return compose_single_figure_information(GOLD_HEADER, GOLD_1_1, get_revenue(), GOLD_2_1, false);
}
