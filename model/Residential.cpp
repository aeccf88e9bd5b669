/*
 * Works out the growth, the maximum and the information text that houses and apartments share. The
 * public getters gather neighbour counts and the city's rate, then pass them to the static rules
 * in the header and to the subclass's max_population_for. Growth depends on the current
 * population, so a turn has to read it before increase_population changes that.
 */
#include "Residential.h"

#include "City.h"
#include "Saturating.h"

#include <algorithm>
#include <sstream>

Residential::Residential(City& city, int population)
    : Building(city)
    , population(population)
{
}

Building::Category Residential::get_category() const { return RESIDENTIAL; }

int Residential::get_population_growth() const
{
    return population_growth_for_city_rate(city.get_population_growth_rate());
}

int Residential::get_max_population() const
{
    return max_population_for(number_neighboring_residential_buildings());
}

// The growth needs all three neighbour counts, so it looks at each neighbour
// once for them.
int Residential::population_growth_for_city_rate(int city_growth_rate) const
{
    NeighborCounts const counts = count_neighbors();
    // A house of 45 with one health neighbour and a city rate of 200 has a quotient of 20, but
    // room for only 5.
    return growth_within_room(growth_quotient(counts.health - counts.gold_mines, city_growth_rate),
                              population, max_population_for(counts.residential));
}

int Residential::get_population_growth_rate_contribution() const
{
    // Negating the lowest int would overflow; here it gives the highest int.
    return saturating::neg(population);
}

void Residential::increase_population(int amount)
{
    // The one place a population changes, so the one place that tells the city.
    population = population_after_increase(population, amount, get_max_population());
    city.population_changed();
}

std::string Residential::compose_information(InformationPieces const& pieces, bool long_form) const
{
    int const max_population = get_max_population();
    std::ostringstream text;
    text << pieces.header << '\n'
         << pieces.population << get_population() << '\n'
         << pieces.max_population << max_population << '\n';
    if (long_form)
        text << pieces.max_population_formula << '\n';
    text << pieces.contribution << get_population_growth_rate_contribution() << '\n';
    if (long_form)
        text << pieces.contribution_formula << '\n';
    text << pieces.growth << get_population_growth();
    if (long_form) {
        // The quota is negative for an overfull home: 50 - 80 shows -30.
        text << pieces.quota_open << saturating::sub(max_population, get_population())
             << pieces.quota_close << '\n'
             << pieces.growth_formula;
    }
    return text.str();
}
