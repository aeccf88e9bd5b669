#pragma once

#include "Building.h"

// Clinics and hospitals: they earn nothing and raise the city's growth rate,
// less so when they stand next to other health buildings.
class Health : public Building {
public:
    explicit Health(City& city);
    Category get_category() const override;
};
