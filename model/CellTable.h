#pragma once

#include "Building.h"

#include <cstdint>
#include <memory>
#include <vector>

// The cells of a city's grid: the building standing in each cell, owned here,
// and beside it the building's type, its neighbours' kinds and its residents
// in compact arrays, x outer and y inner, with a border of empty cells around
// the grid so that every neighbour is a fixed step away. The five city-wide
// sums and a turn's growth are worked out from these arrays in tight passes
// through memory: asking every building would chase its links through
// virtual calls, and on a 1000 x 1000 city that decides whether a click
// answers within a tick. A building enters and leaves its cell only through
// put(), which writes all the arrays, and a population changes only in its
// home's increase_population, which has the table read the residents again
// (population_changed()), so the arrays cannot fall out of step with the
// buildings.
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

    // A table of empty cells; a size below 0 gives no cells.
    explicit CellTable(int grid_size);

    bool contains(int x, int y) const;
    // The building in the cell; null for an empty cell or one outside the grid.
    Building* at(int x, int y) const;
    // Puts `building` into the cell, or empties it when it is null, and hands
    // back the building that stood there; outside the grid it hands back
    // `building` and changes nothing.
    std::unique_ptr<Building> put(int x, int y, std::unique_ptr<Building> building);

    // A home's population changed; the table reads every home's residents
    // again before its next sums.
    void population_changed();

    Sums sums() const;
    // One turn's growth of every home at the city-wide rate the turn started
    // with, applied through the home's own increase_population.
    void grow(int city_growth_rate);

private:
    // The growth each pull (health minus gold-mine neighbours) gives at one
    // city-wide rate.
    class Quotients;

    // The one place that turns a cell position into an index of the arrays;
    // callers check contains() first.
    int index(int x, int y) const;
    // The residents of the home in cell i, asked of the home.
    int residents_of(int i) const;
    void read_residents() const;
    // The change a turn makes to home i with `population` residents, at the
    // quotient of the rate for its pull.
    int home_growth(int i, int population, Quotients const& quotients) const;

    int grid_size;
    // Cells per x row, the border included.
    int stride;
    // What to add to a cell's index to reach each of its neighbours.
    int neighbor_steps[Building::MAX_NEIGHBORS];
    std::vector<std::unique_ptr<Building>> buildings;
    std::vector<std::uint8_t> types;
    // Each cell's numbers of health, residential and gold-mine neighbours,
    // packed into one number, and kept by put() as types change around it.
    std::vector<std::uint16_t> neighbor_counts;
    // The index of every home and of every mine, in increasing order, kept
    // by put(): they lie mixed at random among the other buildings, and a
    // pass that picked them out of all cells would guess its branch wrong on
    // almost every other cell.
    std::vector<int> homes;
    std::vector<int> mines;
    // Each cell's residents, 0 where no home stands: put() writes those a
    // building brings, and after a turn, which changes nearly every home,
    // they are all read again from the homes.
    mutable std::vector<int> residents;
    mutable bool residents_current = true;
};
