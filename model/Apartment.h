#pragma once

#include "Residential.h"

// A home for up to 250 residents, 250 more for each residential neighbour.
class Apartment : public Residential {
public:
    Apartment(City& city, int population);
    Type get_type() const override;
    int get_cost() const override;
    std::string get_long_information() const override;
    std::string get_short_information() const override;

protected:
    int max_population_for(int residential_neighbors) const override;
};
