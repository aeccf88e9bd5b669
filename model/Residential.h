#pragma once

#include "Building.h"
#include "Saturating.h"

#include <cstdint>

// Houses and apartments: the only buildings with residents. Their population
// grows or shrinks each turn with the health and gold-mine buildings next to
// them and the city-wide growth rate, within their maximum.
class Residential : public Building {
public:
    Residential(City& city, int population);
    Category get_category() const override;
    int get_max_population() const override;
    int get_population() const override { return population; }
    int get_population_growth() const override;
    int get_population_growth_rate_contribution() const override;
    void increase_population(int amount) override;
    int population_growth_for_city_rate(int city_growth_rate) const override;

    // The rules of a home's growth and of applying it. The quotient is what
    // the city-wide rate asks of a home with `pull` more health than
    // gold-mine neighbours; growth_within_room makes it the change a turn
    // really makes, which stops at 0 and at the home's maximum; and
    // population_after_increase is what add and clamp leaves.
    static int growth_quotient(int pull, int city_growth_rate)
    {
        // At most 4 x 2^31 before the division, well inside 64 bits; C++
        // division truncates toward zero as the rule wants.
        return saturating::clamp(std::int64_t{pull} * city_growth_rate / 10);
    }
    static int growth_within_room(int quotient, int population, int max_population)
    {
        // The change a turn really makes: it adds and then clamps, so the
        // growth shown beforehand stops at both ends too.
        return saturating::sub(population_after_increase(population, quotient, max_population),
                               population);
    }
    static int population_after_increase(int population, int amount, int max_population)
    {
        int result = saturating::add(population, amount);
        if (result > max_population)
            result = max_population;
        if (result < 0)
            result = 0;
        return result;
    }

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
    // The kind of home's own rule: the most residents it holds with this many
    // residential neighbours.
    virtual int max_population_for(int residential_neighbors) const = 0;

    std::string compose_information(InformationPieces const& pieces, bool long_form) const;

private:
    int population;
};
