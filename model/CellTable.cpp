#include "CellTable.h"

#include "BuildingCatalogue.h"
#include "City.h"
#include "Saturating.h"

#include <algorithm>
#include <cstddef>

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

TypeRules const& rules()
{
    static TypeRules const table;
    return table;
}

// The growth each pull (health minus gold-mine neighbours) gives at a
// city-wide rate; the rate is the same for all homes, so it is worked out
// once per pass.
class Quotients {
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

// A home's growth, with the maximum it is held to.
struct HomeGrowth {
    int growth;
    int max_population;
};

// One pass over the table's arrays: a cell is an index, its neighbours are
// that index plus the neighbour steps. Kept local to a pass, so the compiler
// can hold the arrays and steps in registers through the whole loop.
class Pass {
public:
    Pass(std::uint8_t const* types, int const* populations, std::uint16_t const* counts,
         int const (&neighbor_steps)[Building::MAX_NEIGHBORS])
        : table(rules())
        , types(types)
        , populations(populations)
        , counts(counts)
    {
        for (int k = 0; k < Building::MAX_NEIGHBORS; ++k)
            steps[k] = neighbor_steps[k];
    }

    TypeRules const& rules_of_types() const { return table; }
    int type(int i) const { return types[i]; }
    int population(int i) const { return populations[i]; }
    unsigned neighbor_counts(int i) const { return counts[i]; }

    int neighboring_population(int i) const
    {
        std::int64_t sum = 0;
        for (int step : steps)
            sum += populations[i + step];
        return saturating::clamp(sum);
    }

    int max_population(int i, unsigned counts) const
    {
        return table.max_population[types[i]][field_of(counts, RESIDENTIAL_FIELD)];
    }

    HomeGrowth home_growth(int i, Quotients const& quotients) const
    {
        unsigned const counts = neighbor_counts(i);
        int const maximum = max_population(i, counts);
        int const pull = field_of(counts, HEALTH_FIELD) - field_of(counts, GOLD_MINE_FIELD);
        return {Residential::growth_within_room(quotients.of_pull(pull), populations[i], maximum),
                maximum};
    }

private:
    TypeRules const& table;
    std::uint8_t const* types;
    int const* populations;
    std::uint16_t const* counts;
    int steps[Building::MAX_NEIGHBORS];
};

// Adds cell i to a list of cells in increasing order, or takes it out, as it
// comes to belong there or stops.
template <class List>
void keep_listed(List& list, int i, bool listed, bool to_be_listed)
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

CellTable::CellTable(int grid_size)
    : grid_size(grid_size > 0 ? grid_size : 0)
    , stride(this->grid_size + 2)
    , types(std::size_t(stride) * std::size_t(stride), EMPTY)
    , populations(types.size(), 0)
    , neighbor_counts(types.size(), 0)
{
    for (int k = 0; k < Building::MAX_NEIGHBORS; ++k)
        neighbor_steps[k] = City::NEIGHBOR_OFFSETS[k].x * stride + City::NEIGHBOR_OFFSETS[k].y;
}

bool CellTable::contains(int x, int y) const
{
    return x >= 0 && x < grid_size && y >= 0 && y < grid_size;
}

int CellTable::index(int x, int y) const { return (x + 1) * stride + (y + 1); }

void CellTable::set(int x, int y, int type, int population)
{
    if (!contains(x, y))
        return;
    int const i = index(x, y);
    TypeRules const& table = rules();
    keep_listed(homes, i, table.home[types[i]], table.home[type]);
    keep_listed(mines, i, table.revenue_weight[types[i]] != 0, table.revenue_weight[type] != 0);
    // The packed counts hold no field below 0, so taking the old mark off
    // before putting the new one on never borrows from the next field.
    for (int step : neighbor_steps)
        neighbor_counts[i + step] = static_cast<std::uint16_t>(
            neighbor_counts[i + step] - table.neighbor_mark[types[i]] + table.neighbor_mark[type]);
    types[i] = static_cast<std::uint8_t>(type);
    populations[i] = table.home[type] ? population : 0;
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
    Pass const pass(types.data(), populations.data(), neighbor_counts.data(), neighbor_steps);
    TypeRules const& rules = pass.rules_of_types();
    std::int64_t population = 0;
    std::int64_t max_population = 0;
    std::int64_t growth_rate = 0;
    for (int x = 0; x < grid_size; ++x) {
        int const row = index(x, 0);
        for (int i = row; i < row + grid_size; ++i) {
            unsigned const counts = pass.neighbor_counts(i);
            // Only a home has residents, and only a home takes them off the rate.
            population += pass.population(i);
            max_population += pass.max_population(i, counts);
            growth_rate += rules.growth_rate_contribution[pass.type(i)][field_of(counts, HEALTH_FIELD)] +
                           saturating::neg(pass.population(i));
        }
    }
    Sums sums;
    sums.population = saturating::clamp(population);
    sums.max_population = saturating::clamp(max_population);
    sums.population_growth_rate = saturating::clamp(growth_rate);

    std::int64_t revenue = 0;
    for (int i : mines)
        revenue += Revenue::revenue_for(rules.revenue_weight[pass.type(i)], sums.population,
                                        pass.neighboring_population(i));
    Quotients const quotients(sums.population_growth_rate);
    std::int64_t growth = 0;
    for (int i : homes)
        growth += pass.home_growth(i, quotients).growth;
    sums.revenue = saturating::clamp(revenue);
    sums.population_growth = saturating::clamp(growth);
    return sums;
}

void CellTable::grow(int city_growth_rate, Building* const* grid)
{
    Pass const pass(types.data(), populations.data(), neighbor_counts.data(), neighbor_steps);
    Quotients const quotients(city_growth_rate);
    // A home's growth depends on its own population and its neighbours'
    // types only, so each home can change as soon as its growth is known.
    // The homes are listed in index order, so each row's homes follow one
    // another in the list.
    auto home = homes.begin();
    for (int x = 0; x < grid_size; ++x) {
        int const row = index(x, 0);
        for (; home != homes.end() && *home < row + grid_size; ++home) {
            int const i = *home;
            HomeGrowth const change = pass.home_growth(i, quotients);
            int const population = Residential::population_after_increase(
                populations[i], change.growth, change.max_population);
            populations[i] = population;
            static_cast<Residential*>(grid[x * grid_size + (i - row)])->population = population;
        }
    }
}
