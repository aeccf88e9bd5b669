/*
 * Computes a mine's revenue by applying the subclass's rule to the city's current population.
 */
#include "Revenue.h"

#include "City.h"

Revenue::Revenue(City& city)
    : Building(city)
{
}

Building::Category Revenue::get_category() const { return REVENUE; }

int Revenue::get_revenue() const
{
    return revenue_for_city_population(city.get_population());
}
