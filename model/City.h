#pragma once

#include "Building.h"
#include "CityReadReport.h"
#include "FileReplacement.h"

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The whole state of a game: a square grid of cells that are empty or hold one
// building, the budget and the turn counter. The city is the only place where
// buildings are created, linked with their neighbours and destroyed, and the
// only place where time passes.
class City {
public:
    struct Coordinates {
        int x;
        int y;
    };

    // The reader refuses larger grids; a million cells is far beyond any map
    // the start window offers and still loads in well under a second.
    static constexpr int MAX_READABLE_GRID_SIZE = 1000;

    // The four neighbours of a cell, in the order every link operation visits them.
    static constexpr Coordinates NEIGHBOR_OFFSETS[Building::MAX_NEIGHBORS] = {
        {-1, 0}, {1, 0}, {0, -1}, {0, 1}};

    static constexpr int START_BUDGET = 150;
    static constexpr int START_TURN = 1;

    explicit City(int grid_size);
    explicit City(std::string const& path);
    // Reads a city file from a stream, exactly as the path constructor reads
    // the file it opens.
    explicit City(std::istream& in);
    ~City();

    City(City const&) = delete;
    City& operator=(City const&) = delete;

    int get_turn() const { return turn; }
    int get_budget() const { return budget; }
    int get_grid_size() const { return grid_size; }
    // What reading the city file came to; a city made by City(int) reports a
    // whole city.
    CityReadReport const& get_read_report() const { return read_report; }

    int get_revenue() const;
    int get_population() const;
    int get_max_population() const;
    int get_population_growth() const;
    int get_population_growth_rate() const;

    bool contains(Coordinates const& c) const;
    Building* get_at(Coordinates const& c) const;
    bool is_empty_at(Coordinates const& c) const;

    bool can_construct(Building::Type type) const;
    bool construct_at(Building::Type type, Coordinates const& c);
    bool demolish_at(Coordinates const& c);
    void move_to_next_turn();

    // Writes the city file; true only once it is complete on the disk. False
    // when it could not be written, synced or put in place completely (see
    // file_replacement::replace for what the path then holds).
    bool save(std::string const& path) const;
    // The same save, telling how far it came and the system's error number
    // of the step that failed, for a message to the player.
    file_replacement::Result save_reporting(std::string const& path) const;
    // The text of the city file that save writes.
    std::string file_text() const;

    static int cost_of(Building::Type type);

    // Homes call this whenever their population changes, so that the sums
    // are worked out afresh when they are next asked for.
    void population_changed() { figures.reset(); }

private:
    // The five city-wide sums, each the sum of every building's own figure,
    // clamped to 32 bits.
    struct Figures {
        int revenue = 0;
        int population = 0;
        int max_population = 0;
        int population_growth = 0;
        int population_growth_rate = 0;
    };

    // The map view shows all five sums 50 times a second, so they are summed
    // once after every change and remembered until the next.
    Figures const& current_figures() const;
    Figures sum_figures() const;

    void allocate_grid(int size);
    // The one place that turns a position into an index of the cells; none
    // for a position outside the grid.
    std::optional<std::size_t> index_of(Coordinates const& c) const;
    std::unique_ptr<Building> create_building(Building::Type type, int population);
    // The one place where a cell's building changes: puts `building` into
    // the cell (null empties it) and hands back the one that stood there.
    std::unique_ptr<Building> replace_at(Coordinates const& c, std::unique_ptr<Building> building);
    void read_stream(std::istream& in);

    // The cells, x outer and y inner, each owning the building standing in it.
    std::vector<std::unique_ptr<Building>> cells;
    int grid_size = 0;
    int budget = START_BUDGET;
    int turn = START_TURN;
    mutable std::optional<Figures> figures;
    CityReadReport read_report;
};
