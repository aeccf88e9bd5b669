#pragma once

#include "Building.h"
#include "HugePages.h"

#include <cstdint>
#include <vector>

// A compact copy of a city's grid for its whole-grid work: each cell's
// building type, population and neighbour counts, x outer and y inner in flat
// arrays with a border of empty cells around the grid, and lists of the
// homes and mines. The five city-wide sums and a turn's growth are worked out
// from it in tight passes through memory, where asking every building would
// chase pointers all over the heap through virtual calls; on a 1000 x 1000
// city that decides whether a click answers within a tick. Every figure comes
// from the same rule functions the buildings use, with the neighbour counts
// taken from the adjacent cells, which the city's links mirror. The city
// keeps the table equal to its buildings.
class CellTable {
public:
    // The five city-wide sums, each the sum of every building's own figure,
    // clamped to 32 bits.
    struct Sums {
        int revenue = 0;
        int population = 0;
        int max_population = 0;
        int population_growth = 0;
        int population_growth_rate = 0;
    };

    // A table of empty cells.
    explicit CellTable(int grid_size);

    // A building of `type` (0 for an empty cell) with `population`, which is
    // kept only for a home. Cells outside the grid are ignored.
    void set(int x, int y, int type, int population);

    Sums sums() const;
    // One turn's growth of every home at the city-wide rate the turn started
    // with: each home's population becomes what add and clamp leaves, here
    // and in the home itself, found in the city's grid (x outer, y inner, in
    // one array).
    void grow(int city_growth_rate, Building* const* grid);

private:
    bool contains(int x, int y) const;
    // The one place that turns a cell position into an index of the arrays;
    // callers check contains() first.
    int index(int x, int y) const;

    int grid_size;
    // Cells per x row, the border included.
    int stride;
    // What to add to a cell's index to reach each of its neighbours.
    int neighbor_steps[Building::MAX_NEIGHBORS];
    template <class T>
    using CellArray = std::vector<T, huge_pages::Allocator<T>>;

    CellArray<std::uint8_t> types;
    CellArray<int> populations;
    // Each cell's numbers of health, residential and gold-mine neighbours,
    // packed into one number and kept up to date by set().
    CellArray<std::uint16_t> neighbor_counts;
    // The index of every home and of every mine, in increasing order: they
    // lie mixed at random among the other buildings, and a pass that picked
    // them out of all cells would mispredict its branch on almost every
    // other cell.
    CellArray<int> homes;
    CellArray<int> mines;
};
