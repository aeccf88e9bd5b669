#pragma once

// Shared helpers of the model tests and the city file fuzzer: scratch files,
// cities made from file text, random cities, and the rescan-everything
// definitions of the city-wide sums and of a turn that the city's remembered
// sums and its turns must match. Plain C++ like the model, so the fuzzer
// needs no Qt.

#include "Building.h"
#include "City.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace model_test {

constexpr int INT_MAX_ = std::numeric_limits<int>::max();
constexpr int INT_MIN_ = std::numeric_limits<int>::min();

inline int clamp32(std::int64_t value)
{
    return static_cast<int>(std::min<std::int64_t>(INT_MAX_, std::max<std::int64_t>(INT_MIN_, value)));
}

// A new, empty folder of its own under the system's temporary folder, removed
// with all it holds when the object goes. Each one has a fresh name, so
// parallel test and fuzzing processes never share files.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string name = (std::filesystem::temp_directory_path() / "quillmere-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr)
            throw std::runtime_error("no scratch folder could be made in " + name);
        folder = name;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    ScratchFolder(ScratchFolder const&) = delete;
    ScratchFolder& operator=(ScratchFolder const&) = delete;

    std::string path() const { return folder.string(); }
    // The path of an entry inside; relative names may reach into sub-folders.
    std::string path_of(std::string const& name) const { return (folder / name).string(); }

private:
    std::filesystem::path folder;
};

inline bool write_file(std::string const& path, std::string_view bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}

inline std::string read_file(std::string const& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "<unreadable>";
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A city read from the given file text.
inline std::unique_ptr<City> city_from_text(std::string const& text)
{
    std::istringstream in(text);
    return std::make_unique<City>(in);
}

// The text of a random city file: every cell type including empty, populations
// from far below zero to far above any maximum, so turns clamp both ways.
inline std::string random_city_text(unsigned seed, int size, bool extreme = false)
{
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> type(0, 6);
    std::uniform_int_distribution<int> ordinary(-100, 1400);
    std::uniform_int_distribution<int> any(INT_MIN_, INT_MAX_);
    std::ostringstream text;
    text << size << '\n'
         << (extreme ? any(generator) : ordinary(generator) * 10) << '\n'
         << 1 + static_cast<int>(generator() % 50) << '\n';
    for (int cell = 0; cell < size * size; ++cell) {
        int const t = type(generator);
        text << t;
        if (t == Building::HOUSE || t == Building::APARTMENT)
            text << ' ' << (extreme ? any(generator) : ordinary(generator));
        text << '\n';
    }
    return text.str();
}

// A random city built by play: constructions and demolitions on a grid with
// plenty of money, then a few turns so populations differ from zero.
inline std::unique_ptr<City> random_played_city(unsigned seed, int size)
{
    std::mt19937 generator(seed);
    // A new city has only 150; a file with a rich budget gives room to build.
    std::ostringstream text;
    text << size << "\n1000000000\n1\n";
    for (int cell = 0; cell < size * size; ++cell)
        text << "0\n";
    std::unique_ptr<City> city = city_from_text(text.str());
    std::uniform_int_distribution<int> coordinate(0, size - 1);
    std::uniform_int_distribution<int> type(Building::CLINIC, Building::APARTMENT);
    for (int step = 0; step < size * size * 2; ++step) {
        City::Coordinates const c{coordinate(generator), coordinate(generator)};
        if (generator() % 4 == 0)
            city->demolish_at(c);
        else
            city->construct_at(static_cast<Building::Type>(type(generator)), c);
        if (step % 7 == 0)
            city->move_to_next_turn();
    }
    return city;
}

// The city-wide sums as the rules define them: every building's own figure,
// each computed on its own and summed exactly, then clamped to 32 bits.
struct Sums {
    int revenue = 0;
    int population = 0;
    int max_population = 0;
    int growth = 0;
    int growth_rate = 0;
};

inline Sums reference_sums(City const& city)
{
    std::int64_t revenue = 0, population = 0, max_population = 0, growth = 0, rate = 0;
    for (int x = 0; x < city.get_grid_size(); ++x) {
        for (int y = 0; y < city.get_grid_size(); ++y) {
            if (Building const* b = city.get_at({x, y})) {
                revenue += b->get_revenue();
                population += b->get_population();
                max_population += b->get_max_population();
                growth += b->get_population_growth();
                rate += b->get_population_growth_rate_contribution();
            }
        }
    }
    return {clamp32(revenue), clamp32(population), clamp32(max_population), clamp32(growth),
            clamp32(rate)};
}

inline Sums city_sums(City const& city)
{
    return {city.get_revenue(), city.get_population(), city.get_max_population(),
            city.get_population_growth(), city.get_population_growth_rate()};
}

inline bool operator==(Sums const& a, Sums const& b)
{
    return a.revenue == b.revenue && a.population == b.population &&
           a.max_population == b.max_population && a.growth == b.growth &&
           a.growth_rate == b.growth_rate;
}

// What one turn must leave behind, worked out the plain way: every building's
// growth asked of the building itself before anything changes, then applied.
// Returns the budget the turn must reach from `budget` (the plain city's own
// budget never moves); applies the populations to `city`.
inline int reference_turn(City& city, int budget_before)
{
    int const budget = clamp32(std::int64_t{budget_before} + reference_sums(city).revenue);
    int const size = city.get_grid_size();
    std::vector<int> growth(static_cast<std::size_t>(size) * size, 0);
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            if (Building const* b = city.get_at({x, y}))
                growth[x * size + y] = b->get_population_growth();
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            if (Building* b = city.get_at({x, y}))
                b->increase_population(growth[x * size + y]);
    return budget;
}

// The types and populations of every cell, x outer and y inner; 0 for empty.
inline std::vector<std::pair<int, int>> cell_contents(City const& city)
{
    std::vector<std::pair<int, int>> cells;
    for (int x = 0; x < city.get_grid_size(); ++x)
        for (int y = 0; y < city.get_grid_size(); ++y) {
            Building const* b = city.get_at({x, y});
            cells.emplace_back(b ? b->get_type() : 0, b ? b->get_population() : 0);
        }
    return cells;
}

// The neighbours a building is linked with, as cell positions, sorted so the
// slot order (which nothing can observe) does not matter.
inline std::vector<std::pair<int, int>> linked_cells(City const& city, City::Coordinates const& c)
{
    std::vector<std::pair<int, int>> cells;
    Building const* building = city.get_at(c);
    if (building == nullptr)
        return cells;
    Building* const* links = building->get_neighboring_buildings();
    for (int slot = 0; slot < Building::MAX_NEIGHBORS; ++slot) {
        if (links[slot] == nullptr)
            continue;
        for (int x = 0; x < city.get_grid_size(); ++x)
            for (int y = 0; y < city.get_grid_size(); ++y)
                if (city.get_at({x, y}) == links[slot])
                    cells.emplace_back(x, y);
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}

// The neighbour set every building must have: exactly its occupied adjacent
// cells (none for an empty cell).
inline std::vector<std::pair<int, int>> adjacent_occupied_cells(City const& city,
                                                                City::Coordinates const& c)
{
    std::vector<std::pair<int, int>> cells;
    if (city.is_empty_at(c))
        return cells;
    for (City::Coordinates const& offset : City::NEIGHBOR_OFFSETS) {
        City::Coordinates const n{c.x + offset.x, c.y + offset.y};
        if (!city.is_empty_at(n))
            cells.emplace_back(n.x, n.y);
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}

} // namespace model_test
