/*
 * Puts every building derived from it in the HEALTH category.
 */
#include "Health.h"

Health::Health(City& city)
    : Building(city)
{
}

Building::Category Health::get_category() const { return HEALTH; }
