#include "City.h"

#include "BuildingCatalogue.h"
#include "Saturating.h"

#include <utility>

City::City(int size)
{
    allocate_grid(size);
}

// The grid destroys the buildings, x outer and y inner, without unlinking them.
City::~City() = default;

void City::allocate_grid(int size)
{
    // A negative size cannot describe a grid; it gives a city without cells.
    grid_size = size > 0 ? size : 0;
    grid = CellTable(grid_size);
    figures.reset();
}

bool City::contains(Coordinates const& c) const { return grid.contains(c.x, c.y); }

Building* City::get_at(Coordinates const& c) const { return grid.at(c.x, c.y); }

bool City::is_empty_at(Coordinates const& c) const { return get_at(c) == nullptr; }

std::unique_ptr<Building> City::replace_at(Coordinates const& c, std::unique_ptr<Building> building)
{
    figures.reset();
    return grid.put(c.x, c.y, std::move(building));
}

CellTable::Sums const& City::current_figures() const
{
    if (!figures)
        figures = grid.sums();
    return *figures;
}

int City::get_revenue() const { return current_figures().revenue; }
int City::get_population() const { return current_figures().population; }
int City::get_max_population() const { return current_figures().max_population; }
int City::get_population_growth() const { return current_figures().population_growth; }
int City::get_population_growth_rate() const { return current_figures().population_growth_rate; }

int City::cost_of(Building::Type type)
{
    BuildingKind const* kind = building_catalogue::find(type);
    return kind ? kind->cost : 0;
}

bool City::can_construct(Building::Type type) const
{
    return budget >= cost_of(type);
}

std::unique_ptr<Building> City::create_building(Building::Type type, int population)
{
    return building_catalogue::of(type).make(*this, population);
}

bool City::construct_at(Building::Type type, Coordinates const& c)
{
    if (!contains(c) || !is_empty_at(c) || building_catalogue::find(type) == nullptr ||
        !can_construct(type))
        return false;
    replace_at(c, create_building(type, 0));
    Building* building = get_at(c);
    budget -= building->get_cost();
    for (Coordinates const& offset : NEIGHBOR_OFFSETS) {
        if (Building* neighbor = get_at({c.x + offset.x, c.y + offset.y})) {
            neighbor->register_neighboring_building(building);
            building->register_neighboring_building(neighbor);
        }
    }
    return true;
}

bool City::demolish_at(Coordinates const& c)
{
    Building* building = get_at(c);
    if (building == nullptr)
        return false;
    for (Coordinates const& offset : NEIGHBOR_OFFSETS) {
        if (Building* neighbor = get_at({c.x + offset.x, c.y + offset.y})) {
            neighbor->deregister_neighboring_building(building);
            building->deregister_neighboring_building(neighbor);
        }
    }
    replace_at(c, nullptr);
    return true;
}

void City::move_to_next_turn()
{
    turn = saturating::add(turn, 1);
    // The revenue counts the residents as they were before the turn, and
    // every home grows at the rate the turn started with.
    CellTable::Sums const before = current_figures();
    budget = saturating::add(budget, before.revenue);
    grid.grow(before.population_growth_rate);
}
