#pragma once

#include "Residential.h"

// A home for up to 50 residents, 50 more for each residential neighbour.
class House : public Residential {
public:
    House(City& city, int population);
    Type get_type() const override;
    int get_cost() const override;
    std::string get_long_information() const override;
    std::string get_short_information() const override;

protected:
    int max_population_for(int residential_neighbors) const override;
};
