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

protected:
    // The rule of every mine: a weight times the city's population plus the
    // neighbours' residents.
    static int revenue_for(int weight, int city_population, int neighboring_population)
    {
        return saturating::clamp(weight * (std::int64_t{city_population} + neighboring_population));
    }
};
