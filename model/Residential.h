#pragma once

#include "Building.h"

// Houses and apartments: the only buildings with residents. Their population
// grows or shrinks each turn with the health and gold-mine buildings next to
// them and the city-wide growth rate, within their maximum.
class Residential : public Building {
public:
    Residential(City& city, int population);
    Category get_category() const override;
    int get_population() const override;
    int get_population_growth() const override;
    int get_population_growth_rate_contribution() const override;
    void increase_population(int amount) override;

    // The growth for a given city-wide rate; the city passes the rate it has
    // already summed, so a turn needs only one scan for it.
    int population_growth_for_city_rate(int city_growth_rate) const;

    // The rules of a home's growth and of applying it, in the pieces the
    // city's pass over all cells needs too, so that pass and the buildings
    // share one rule. The quotient is what the city-wide rate asks of a home
    // with `pull` more health than gold-mine neighbours; growth_within_room
    // makes it the change a turn really makes, which stops at 0 and at the
    // home's maximum; and population_after_increase is what add and clamp
    // leaves.
    static int growth_quotient(int pull, int city_growth_rate);
    static int growth_within_room(int quotient, int population, int max_population);
    static int population_after_increase(int population, int amount, int max_population);

    // The pieces of a home's information texts, one set per kind of home.
    struct InformationPieces {
        char const* header;
        char const* population;
        char const* max_population;
        char const* max_population_formula;
        char const* contribution;
        char const* contribution_formula;
        char const* growth;
        char const* quota_open;
        char const* quota_close;
        char const* growth_formula;
    };

protected:
    std::string compose_information(InformationPieces const& pieces, bool long_form) const;

private:
    // A turn works out every home's new population in the city's pass over
    // all cells and hands it over directly, as add and clamp would leave it.
    friend class CellTable;

    int population;
};
