#pragma once

#include "Building.h"
#include "Saturating.h"

#include <cstdint>

// Mines: they earn money every turn from the city's population and from the
// residents living right next to them.
class Revenue : public Building {
public:
    explicit Revenue(City& city);
    Category get_category() const override;
    int get_revenue() const override;

    // The revenue for a given city population. The city passes the total it
    // has already summed, so a whole turn needs only one population scan.
    virtual int revenue_for_city_population(int city_population) const = 0;

    // The rule of every mine, a weight times the city's population plus the
    // neighbours' residents, also used by the city's pass over all cells.
    static int revenue_for(int weight, int city_population, int neighboring_population)
    {
        return saturating::clamp(weight * (std::int64_t{city_population} + neighboring_population));
    }
};
