#include "City.h"

#include "BuildingCatalogue.h"
#include "Saturating.h"

namespace {

bool is_building_type(int type) { return building_catalogue::find(type) != nullptr; }

} // namespace

City::City(int size)
{
    allocate_grid(size);
}

City::~City()
{
    for (Building* building : grid)
        if (building != nullptr)
            building->~Building();  // the pool frees the room of all at once
}

void City::allocate_grid(int size)
{
    // A negative size cannot describe a grid; it gives a city without cells.
    grid_size = size > 0 ? size : 0;
    grid.assign(static_cast<std::size_t>(grid_size) * static_cast<std::size_t>(grid_size), nullptr);
    // Whoever fills the new grid, the table copies it before the first sums.
    cells = CellTable(grid_size);
    cells_current = false;
}

bool City::contains(Coordinates const& c) const
{
    return c.x >= 0 && c.x < grid_size && c.y >= 0 && c.y < grid_size;
}

// The one place that turns coordinates into a grid slot; callers check
// contains() first.
std::size_t City::cell_index(Coordinates const& c) const
{
    return static_cast<std::size_t>(c.x) * static_cast<std::size_t>(grid_size) +
           static_cast<std::size_t>(c.y);
}

Building*& City::cell(Coordinates const& c) { return grid[cell_index(c)]; }

Building* City::cell(Coordinates const& c) const { return grid[cell_index(c)]; }

Building* City::get_at(Coordinates const& c) const
{
    return contains(c) ? cell(c) : nullptr;
}

bool City::is_empty_at(Coordinates const& c) const { return get_at(c) == nullptr; }

CellTable::Sums const& City::current_figures() const
{
    if (!cells_current)
        copy_buildings_into_cells();
    if (!figures_valid) {
        figures = cells.sums();
        figures_valid = true;
    }
    return figures;
}

void City::copy_buildings_into_cells() const
{
    for (int x = 0; x < grid_size; ++x) {
        for (int y = 0; y < grid_size; ++y) {
            Building const* building = cell({x, y});
            cells.set(x, y, building ? building->get_type() : 0,
                      building ? building->get_population() : 0);
        }
    }
    cells_current = true;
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
    return kind->construct(pool.allocate(), *this, population);
}

void City::destroy_building(Building* building)
{
    void* const slot = dynamic_cast<void*>(building);
    building->~Building();
    pool.release(slot);
}

bool City::construct_at(Building::Type type, Coordinates const& c)
{
    if (!contains(c) || cell(c) != nullptr || !is_building_type(type) || !can_construct(type))
        return false;
    // The city enters its own change into the cell table, so the buildings'
    // reports of their new links need not send it to copy them all.
    bool const cells_were_current = cells_current;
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
    cells.set(c.x, c.y, type, 0);
    cells_current = cells_were_current;
    return true;
}

bool City::demolish_at(Coordinates const& c)
{
    Building* building = get_at(c);
    if (building == nullptr)
        return false;
    bool const cells_were_current = cells_current;
    for (Coordinates const& offset : NEIGHBOR_OFFSETS) {
        if (Building* neighbor = get_at({c.x + offset.x, c.y + offset.y})) {
            neighbor->deregister_neighboring_building(building);
            building->deregister_neighboring_building(neighbor);
        }
    }
    destroy_building(building);
    cell(c) = nullptr;
    building_changed();
    cells.set(c.x, c.y, 0, 0);
    cells_current = cells_were_current;
    return true;
}

void City::move_to_next_turn()
{
    turn = saturating::add(turn, 1);
    // The revenue counts the residents as they were before the turn, and
    // every home grows at the rate the turn started with.
    CellTable::Sums const before = current_figures();
    budget = saturating::add(budget, before.revenue);
    cells.grow(before.population_growth_rate, grid.data());
    figures_valid = false;
}
