#include "City.h"

#include "BuildingCatalogue.h"
#include "Saturating.h"

#include <cstdint>
#include <utility>

City::City(int size)
{
    allocate_grid(size);
}

// The cells destroy the buildings, x outer and y inner, without unlinking them.
City::~City() = default;

void City::allocate_grid(int size)
{
    // A negative size cannot describe a grid; it gives a city without cells.
    grid_size = size > 0 ? size : 0;
    cells.clear();
    cells.resize(std::size_t(grid_size) * std::size_t(grid_size));
    figures.reset();
}

std::optional<std::size_t> City::index_of(Coordinates const& c) const
{
    if (!contains(c))
        return std::nullopt;
    return std::size_t(c.x) * std::size_t(grid_size) + std::size_t(c.y);
}

bool City::contains(Coordinates const& c) const
{
    return c.x >= 0 && c.x < grid_size && c.y >= 0 && c.y < grid_size;
}

Building* City::get_at(Coordinates const& c) const
{
    std::optional<std::size_t> const index = index_of(c);
    return index ? cells[*index].get() : nullptr;
}

bool City::is_empty_at(Coordinates const& c) const { return get_at(c) == nullptr; }

std::unique_ptr<Building> City::replace_at(Coordinates const& c, std::unique_ptr<Building> building)
{
    std::optional<std::size_t> const index = index_of(c);
    if (!index)
        return building;
    figures.reset();
    std::swap(cells[*index], building);
    return building;
}

City::Figures const& City::current_figures() const
{
    if (!figures)
        figures = sum_figures();
    return *figures;
}

// Two passes over the buildings, as the rules need: a mine's revenue and a
// home's growth depend on the city's population and growth rate, which the
// first pass sums. The second pass hands those to each building rather than
// have it ask the city, whose figures are still being summed. Up to a
// million 32-bit figures fit comfortably in 64 bits; each total is clamped
// once at the end.
City::Figures City::sum_figures() const
{
    std::int64_t population = 0;
    std::int64_t max_population = 0;
    std::int64_t growth_rate = 0;
    for (std::unique_ptr<Building> const& building : cells) {
        if (building) {
            population += building->get_population();
            max_population += building->get_max_population();
            growth_rate += building->get_population_growth_rate_contribution();
        }
    }
    Figures sums;
    sums.population = saturating::clamp(population);
    sums.max_population = saturating::clamp(max_population);
    sums.population_growth_rate = saturating::clamp(growth_rate);

    std::int64_t revenue = 0;
    std::int64_t growth = 0;
    for (std::unique_ptr<Building> const& building : cells) {
        if (building) {
            revenue += building->revenue_for_city_population(sums.population);
            growth += building->population_growth_for_city_rate(sums.population_growth_rate);
        }
    }
    sums.revenue = saturating::clamp(revenue);
    sums.population_growth = saturating::clamp(growth);
    return sums;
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

// A home's growth depends on its own population, its neighbours' kinds and
// the rate the turn started with, never on another home's population, so
// each home can change as soon as its growth is known. A home whose growth
// is 0 is skipped: add and clamp would leave it as it is.
void City::move_to_next_turn()
{
    turn = saturating::add(turn, 1);
    // The revenue counts the residents as they were before the turn.
    Figures const before = current_figures();
    budget = saturating::add(budget, before.revenue);
    for (std::unique_ptr<Building> const& building : cells) {
        if (building) {
            int const growth = building->population_growth_for_city_rate(before.population_growth_rate);
            if (growth != 0)
                building->increase_population(growth);
        }
    }
}
