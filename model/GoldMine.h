#pragma once

#include "Revenue.h"

// A mine that earns twice the city's population plus its neighbours' residents.
class GoldMine : public Revenue {
public:
    explicit GoldMine(City& city);
    Type get_type() const override;
    int get_cost() const override;
    std::string get_long_information() const override;
    std::string get_short_information() const override;
    int revenue_for_city_population(int city_population) const override;

    static constexpr int REVENUE_WEIGHT = 2;
};
