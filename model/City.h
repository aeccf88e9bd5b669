#pragma once

#include "Building.h"
#include "CityReadReport.h"

#include <iosfwd>
#include <string>
#include <utility>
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
    static constexpr int MAX_GRID_SIZE = 1000;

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
    // The text of the city file that save writes.
    std::string file_text() const;

    static int cost_of(Building::Type type);

    // Buildings call this whenever their population or their links change, so
    // the city's remembered sums are worked out afresh on the next request.
    void building_changed() { figures_valid = false; }

private:
    // The five city-wide sums. The map view shows all of them 50 times a
    // second, and on a large map a scan takes far longer than a frame, so
    // they are summed once after every change and remembered until the next.
    struct Figures {
        int revenue = 0;
        int population = 0;
        int max_population = 0;
        int population_growth = 0;
        int population_growth_rate = 0;
    };

    // Each home's growth for the current state, as a turn applies it.
    using GrowthList = std::vector<std::pair<Building*, int>>;

    Figures const& current_figures() const;
    // Sums all five figures afresh; when homes_growth is given, also lists
    // every home with its growth, which a turn needs and would otherwise
    // have to work out a second time.
    void sum_figures(GrowthList* homes_growth) const;

    void allocate_grid(int size);
    Building*& cell(Coordinates const& c) const;
    Building* create_building(Building::Type type, int population);
    void read_stream(std::istream& in);

    Building*** grid = nullptr;
    int grid_size = 0;
    int budget = START_BUDGET;
    int turn = START_TURN;
    mutable Figures figures;
    mutable bool figures_valid = false;
    CityReadReport read_report;
};
