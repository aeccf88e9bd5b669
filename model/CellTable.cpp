#include "CellTable.h"

#include "BuildingCatalogue.h"
#include "City.h"
#include "Saturating.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

constexpr int EMPTY = 0;
constexpr int TYPE_COUNT = building_catalogue::LAST_TYPE + 1;
// A neighbour count runs from 0 to MAX_NEIGHBORS.
constexpr int NEIGHBOR_COUNTS = Building::MAX_NEIGHBORS + 1;

// A cell's three neighbour counts travel packed in one number, a field of
// bits per kind of neighbour the rules count, so adding up four neighbours'
// marks gives all three at once. Four bits hold a count of up to 4.
constexpr unsigned FIELD_BITS = 4;
constexpr unsigned FIELD_MASK = (1u << FIELD_BITS) - 1;
constexpr unsigned HEALTH_FIELD = 0;
constexpr unsigned RESIDENTIAL_FIELD = 1;
constexpr unsigned GOLD_MINE_FIELD = 2;

constexpr unsigned one_in(unsigned field) { return 1u << (field * FIELD_BITS); }

int field_of(unsigned counts, unsigned field)
{
    return static_cast<int>((counts >> (field * FIELD_BITS)) & FIELD_MASK);
}

// What a building of each type adds to the sums, by type number (0, an empty
// cell, adds nothing), taken once from the buildings' own rules.
struct TypeRules {
    TypeRules();

    // What the building adds to its neighbours' packed counts.
    unsigned neighbor_mark[TYPE_COUNT] = {};
    bool home[TYPE_COUNT] = {};
    // By the number of residential neighbours.
    int max_population[TYPE_COUNT][NEIGHBOR_COUNTS] = {};
    // By the number of health neighbours; a home's share is its population.
    int growth_rate_contribution[TYPE_COUNT][NEIGHBOR_COUNTS] = {};
    // 0 for every building but a mine.
    int revenue_weight[TYPE_COUNT] = {};
};

TypeRules::TypeRules()
{
    // Health and residential neighbours count by category, gold mines by type.
    for (BuildingKind const& kind : building_catalogue::KINDS) {
        if (kind.category == Building::HEALTH)
            neighbor_mark[kind.type] = one_in(HEALTH_FIELD);
        if (kind.category == Building::RESIDENTIAL) {
            neighbor_mark[kind.type] = one_in(RESIDENTIAL_FIELD);
            home[kind.type] = true;
        }
    }
    neighbor_mark[Building::GOLD_MINE] = one_in(GOLD_MINE_FIELD);
    for (int count = 0; count < NEIGHBOR_COUNTS; ++count) {
        max_population[Building::HOUSE][count] = House::max_population_for(count);
        max_population[Building::APARTMENT][count] = Apartment::max_population_for(count);
        growth_rate_contribution[Building::CLINIC][count] =
            Clinic::growth_rate_contribution_for(count);
        growth_rate_contribution[Building::HOSPITAL][count] =
            Hospital::growth_rate_contribution_for(count);
    }
    revenue_weight[Building::SILVER_MINE] = SilverMine::REVENUE_WEIGHT;
    revenue_weight[Building::GOLD_MINE] = GoldMine::REVENUE_WEIGHT;
}

TypeRules const RULES;

// Adds cell i to a list of cells in increasing order, or takes it out, as it
// comes to belong there or stops.
void keep_listed(std::vector<int>& list, int i, bool listed, bool to_be_listed)
{
    if (listed == to_be_listed)
        return;
    // A city read from its file fills its cells in order.
    if (to_be_listed && (list.empty() || list.back() < i)) {
        list.push_back(i);
        return;
    }
    auto const place = std::lower_bound(list.begin(), list.end(), i);
    if (to_be_listed)
        list.insert(place, i);
    else
        list.erase(place);
}

} // namespace

// The rate is the same for all homes, so the quotient of each pull is worked
// out once per pass.
class CellTable::Quotients {
public:
    explicit Quotients(int city_growth_rate)
    {
        for (int pull = -Building::MAX_NEIGHBORS; pull <= Building::MAX_NEIGHBORS; ++pull)
            by_pull[pull + Building::MAX_NEIGHBORS] =
                Residential::growth_quotient(pull, city_growth_rate);
    }

    int of_pull(int pull) const { return by_pull[pull + Building::MAX_NEIGHBORS]; }

private:
    int by_pull[2 * Building::MAX_NEIGHBORS + 1];
};

CellTable::CellTable(int grid_size)
    : grid_size(grid_size > 0 ? grid_size : 0)
    , stride(this->grid_size + 2)
    , buildings(std::size_t(stride) * std::size_t(stride))
    , types(buildings.size(), EMPTY)
    , neighbor_counts(buildings.size(), 0)
    , residents(buildings.size(), 0)
{
    for (int k = 0; k < Building::MAX_NEIGHBORS; ++k)
        neighbor_steps[k] = City::NEIGHBOR_OFFSETS[k].x * stride + City::NEIGHBOR_OFFSETS[k].y;
}

bool CellTable::contains(int x, int y) const
{
    return x >= 0 && x < grid_size && y >= 0 && y < grid_size;
}

int CellTable::index(int x, int y) const { return (x + 1) * stride + (y + 1); }

Building* CellTable::at(int x, int y) const
{
    return contains(x, y) ? buildings[index(x, y)].get() : nullptr;
}

std::unique_ptr<Building> CellTable::put(int x, int y, std::unique_ptr<Building> building)
{
    if (!contains(x, y))
        return building;
    int const i = index(x, y);
    int const old_type = types[i];
    int const type = building ? building->get_type() : EMPTY;
    keep_listed(homes, i, RULES.home[old_type], RULES.home[type]);
    keep_listed(mines, i, RULES.revenue_weight[old_type] != 0, RULES.revenue_weight[type] != 0);
    // The packed counts hold no field below 0, so taking the old mark off
    // before putting the new one on never borrows from the next field.
    for (int step : neighbor_steps)
        neighbor_counts[i + step] = static_cast<std::uint16_t>(
            neighbor_counts[i + step] - RULES.neighbor_mark[old_type] + RULES.neighbor_mark[type]);
    types[i] = static_cast<std::uint8_t>(type);
    residents[i] = building ? building->get_population() : 0;
    std::swap(buildings[i], building);
    return building;
}

inline int CellTable::residents_of(int i) const
{
    return static_cast<Residential const&>(*buildings[i]).get_population();
}

inline int CellTable::home_growth(int i, int population, Quotients const& quotients) const
{
    unsigned const counts = neighbor_counts[i];
    int const pull = field_of(counts, HEALTH_FIELD) - field_of(counts, GOLD_MINE_FIELD);
    int const max_population = RULES.max_population[types[i]][field_of(counts, RESIDENTIAL_FIELD)];
    return Residential::growth_within_room(quotients.of_pull(pull), population, max_population);
}

void CellTable::population_changed() { residents_current = false; }

void CellTable::read_residents() const
{
    for (int i : homes)
        residents[i] = residents_of(i);
    residents_current = true;
}

// Two passes, as the rules need: the first sums the population and the growth
// rate, which every mine's revenue and every home's growth depend on, the
// second the revenue and the growth from those two. Up to a million cells of
// 32-bit figures fit comfortably in 64 bits; each total is clamped once at
// the end. The first pass goes through all cells and takes every figure
// through the type tables, where an empty cell and a building without that
// figure add 0; the second, which only mines and homes take part in, goes
// through their lists.
CellTable::Sums CellTable::sums() const
{
    if (!residents_current)
        read_residents();
    std::int64_t population = 0;
    std::int64_t max_population = 0;
    std::int64_t growth_rate = 0;
    for (int x = 0; x < grid_size; ++x) {
        int const row = index(x, 0);
        for (int i = row; i < row + grid_size; ++i) {
            unsigned const counts = neighbor_counts[i];
            max_population += RULES.max_population[types[i]][field_of(counts, RESIDENTIAL_FIELD)];
            growth_rate += RULES.growth_rate_contribution[types[i]][field_of(counts, HEALTH_FIELD)];
            // Only a home has residents, and only a home takes them off the rate.
            population += residents[i];
            growth_rate += saturating::neg(residents[i]);
        }
    }
    Sums sums;
    sums.population = saturating::clamp(population);
    sums.max_population = saturating::clamp(max_population);
    sums.population_growth_rate = saturating::clamp(growth_rate);

    std::int64_t revenue = 0;
    for (int i : mines) {
        std::int64_t neighbors = 0;
        for (int step : neighbor_steps)
            neighbors += residents[i + step];
        revenue += Revenue::revenue_for(RULES.revenue_weight[types[i]], sums.population,
                                        saturating::clamp(neighbors));
    }
    Quotients const quotients(sums.population_growth_rate);
    std::int64_t growth = 0;
    for (int i : homes)
        growth += home_growth(i, residents[i], quotients);
    sums.revenue = saturating::clamp(revenue);
    sums.population_growth = saturating::clamp(growth);
    return sums;
}

// A home's growth depends on its own population and its neighbours' types
// only, so each home can change as soon as its growth is known. A home that
// would grow by 0 already holds what add and clamp would leave it.
void CellTable::grow(int city_growth_rate)
{
    Quotients const quotients(city_growth_rate);
    for (int i : homes)
        if (int const growth = home_growth(i, residents_of(i), quotients))
            buildings[i]->increase_population(growth);
}
