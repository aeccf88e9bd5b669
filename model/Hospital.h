#pragma once

#include "Health.h"

// A health building worth 360 to the city's growth rate, shared out among
// the health buildings next to it.
class Hospital : public Health {
public:
    explicit Hospital(City& city);
    Type get_type() const override;
    int get_cost() const override;
    std::string get_long_information() const override;
    std::string get_short_information() const override;
    int get_population_growth_rate_contribution() const override;
};
