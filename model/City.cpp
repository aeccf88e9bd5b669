#include "City.h"

#include "BuildingCatalogue.h"
#include "Saturating.h"

#include <cstdint>

namespace {

bool is_building_type(int type) { return building_catalogue::find(type) != nullptr; }

static_assert(building_catalogue::LARGEST_ALIGNMENT <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
              "the room a building is made in comes from plain operator new");

} // namespace

City::City(int size)
{
    allocate_grid(size);
}

City::~City()
{
    for (int x = 0; x < grid_size; ++x) {
        for (int y = 0; y < grid_size; ++y)
            delete grid[x][y];
        delete[] grid[x];
    }
    delete[] grid;
}

void City::allocate_grid(int size)
{
    // A negative size cannot describe a grid; it gives a city without cells.
    grid_size = size > 0 ? size : 0;
    grid = new Building**[grid_size];
    for (int x = 0; x < grid_size; ++x)
        grid[x] = new Building*[grid_size]();
}

bool City::contains(Coordinates const& c) const
{
    return c.x >= 0 && c.x < grid_size && c.y >= 0 && c.y < grid_size;
}

// The one place that turns coordinates into a grid slot; callers check
// contains() first.
Building*& City::cell(Coordinates const& c) const
{
    return grid[c.x][c.y];
}

Building* City::get_at(Coordinates const& c) const
{
    return contains(c) ? cell(c) : nullptr;
}

bool City::is_empty_at(Coordinates const& c) const { return get_at(c) == nullptr; }

// Two passes over the grid give all five sums: the first the population and
// the growth rate, which every mine's revenue and every home's growth depend
// on, the second the revenue and the growth from those two. Each building
// answers exactly as it would if asked on its own.
City::Figures const& City::current_figures() const
{
    if (!figures_valid)
        sum_figures(nullptr);
    return figures;
}

void City::sum_figures(GrowthList* homes_growth) const
{
    // Up to a million cells of 32-bit figures fit comfortably in 64 bits;
    // each total is clamped once at the end.
    std::int64_t population = 0;
    std::int64_t max_population = 0;
    std::int64_t growth_rate = 0;
    for (int x = 0; x < grid_size; ++x) {
        for (int y = 0; y < grid_size; ++y) {
            if (Building const* b = get_at({x, y})) {
                population += b->get_population();
                max_population += b->get_max_population();
                growth_rate += b->get_population_growth_rate_contribution();
            }
        }
    }
    figures.population = saturating::clamp(population);
    figures.max_population = saturating::clamp(max_population);
    figures.population_growth_rate = saturating::clamp(growth_rate);

    std::int64_t revenue = 0;
    std::int64_t growth = 0;
    for (int x = 0; x < grid_size; ++x) {
        for (int y = 0; y < grid_size; ++y) {
            Building const* b = get_at({x, y});
            if (b == nullptr)
                continue;
            if (b->get_category() == Building::REVENUE)
                revenue += static_cast<Revenue const*>(b)->revenue_for_city_population(
                    figures.population);
            else if (b->get_category() == Building::RESIDENTIAL) {
                int const home_growth =
                    static_cast<Residential const*>(b)->population_growth_for_city_rate(
                        figures.population_growth_rate);
                growth += home_growth;
                if (homes_growth)
                    homes_growth->emplace_back(get_at({x, y}), home_growth);
            }
        }
    }
    figures.revenue = saturating::clamp(revenue);
    figures.population_growth = saturating::clamp(growth);
    figures_valid = true;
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

Building* City::create_building(Building::Type type, int population)
{
    BuildingKind const* kind = building_catalogue::find(type);
    if (kind == nullptr)
        return nullptr;
    // Room of exactly the building's size, which is what deleting it hands
    // back.
    return kind->construct(::operator new(kind->size), *this, population);
}

bool City::construct_at(Building::Type type, Coordinates const& c)
{
    if (!contains(c) || cell(c) != nullptr || !is_building_type(type) || !can_construct(type))
        return false;
    Building* building = create_building(type, 0);
    cell(c) = building;
    building_changed();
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
    delete building;
    cell(c) = nullptr;
    building_changed();
    return true;
}

void City::move_to_next_turn()
{
    turn = saturating::add(turn, 1);
    // Every growth is taken before any population changes, so all homes see
    // the same start-of-turn city, and the revenue counts the residents as
    // they were before the turn.
    GrowthList homes_growth;
    sum_figures(&homes_growth);
    budget = saturating::add(budget, figures.revenue);
    for (auto const& [home, amount] : homes_growth)
        home->increase_population(amount);
}
