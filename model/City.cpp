#include "City.h"

#include "Apartment.h"
#include "Clinic.h"
#include "GoldMine.h"
#include "Hospital.h"
#include "House.h"
#include "Saturating.h"
#include "SilverMine.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Building costs by type number; index 0 is unused because types start at 1.
constexpr int COSTS[] = {0, 50, 500, 50, 400, 50, 300};

bool is_building_type(int type) { return type >= Building::CLINIC && type <= Building::APARTMENT; }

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

template <class Figure>
int City::sum_over_buildings(Figure figure) const
{
    // Up to a million cells of 32-bit figures fit comfortably in 64 bits; the
    // total is clamped once at the end.
    std::int64_t sum = 0;
    for (int x = 0; x < grid_size; ++x)
        for (int y = 0; y < grid_size; ++y)
            if (Building const* building = get_at({x, y}))
                sum += figure(*building);
    return saturating::clamp(sum);
}

int City::get_population() const
{
    return sum_over_buildings([](Building const& b) { return b.get_population(); });
}

int City::get_max_population() const
{
    return sum_over_buildings([](Building const& b) { return b.get_max_population(); });
}

int City::get_population_growth_rate() const
{
    return sum_over_buildings(
        [](Building const& b) { return b.get_population_growth_rate_contribution(); });
}

// Each mine's revenue depends on the city's population; summing it once and
// handing it to every mine gives the same figures as asking each mine, in one
// scan instead of one per mine.
int City::get_revenue() const
{
    int const city_population = get_population();
    return sum_over_buildings([city_population](Building const& b) {
        return b.get_category() == Building::REVENUE
                   ? static_cast<Revenue const&>(b).revenue_for_city_population(city_population)
                   : 0;
    });
}

// Likewise every home's growth depends on the city-wide rate, summed once here.
int City::get_population_growth() const
{
    int const city_growth_rate = get_population_growth_rate();
    return sum_over_buildings([city_growth_rate](Building const& b) {
        return b.get_category() == Building::RESIDENTIAL
                   ? static_cast<Residential const&>(b).population_growth_for_city_rate(
                         city_growth_rate)
                   : 0;
    });
}

int City::cost_of(Building::Type type)
{
    return is_building_type(type) ? COSTS[type] : 0;
}

bool City::can_construct(Building::Type type) const
{
    return budget >= cost_of(type);
}

Building* City::create_building(Building::Type type, int population)
{
    switch (type) {
    case Building::CLINIC: return new Clinic(*this);
    case Building::HOSPITAL: return new Hospital(*this);
    case Building::SILVER_MINE: return new SilverMine(*this);
    case Building::GOLD_MINE: return new GoldMine(*this);
    case Building::HOUSE: return new House(*this, population);
    case Building::APARTMENT: return new Apartment(*this, population);
    }
    return nullptr;
}

bool City::construct_at(Building::Type type, Coordinates const& c)
{
    if (!contains(c) || cell(c) != nullptr || !is_building_type(type) || !can_construct(type))
        return false;
    Building* building = create_building(type, 0);
    cell(c) = building;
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
    return true;
}

void City::move_to_next_turn()
{
    turn = saturating::add(turn, 1);
    budget = saturating::add(budget, get_revenue());

    // Every growth is taken before any population changes, so all homes see
    // the same start-of-turn city. Only homes grow, so only they are kept.
    int const city_growth_rate = get_population_growth_rate();
    std::vector<std::pair<Building*, int>> growth;
    for (int x = 0; x < grid_size; ++x)
        for (int y = 0; y < grid_size; ++y)
            if (Building* b = get_at({x, y}); b && b->get_category() == Building::RESIDENTIAL)
                growth.emplace_back(
                    b, static_cast<Residential*>(b)->population_growth_for_city_rate(city_growth_rate));
    for (auto const& [home, amount] : growth)
        home->increase_population(amount);
}
