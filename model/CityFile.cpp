// The city file: reading a city from it and saving a city to it.

#include "City.h"

#include "FileReplacement.h"
#include "IntegerScanner.h"

#include <charconv>
#include <fstream>
#include <string>

namespace {

void append_number(std::string& out, int value)
{
    char digits[16];
    auto const result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

} // namespace

City::City(std::string const& path)
{
    read_file(path);
}

void City::read_file(std::string const& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
        return;
    IntegerScanner scanner(file.rdbuf());

    int size = 0;
    if (scanner.next(size) != IntegerScanner::Result::VALUE || size < 0 || size > MAX_GRID_SIZE)
        return;
    allocate_grid(size);

    // A header or cell that cannot be read ends the reading: what was not
    // read keeps its preset, and the remaining cells stay empty.
    if (scanner.next(budget) != IntegerScanner::Result::VALUE ||
        scanner.next(turn) != IntegerScanner::Result::VALUE)
        return;
    bool readable = true;
    for (int x = 0; x < grid_size && readable; ++x) {
        for (int y = 0; y < grid_size && readable; ++y) {
            int type = 0;
            IntegerScanner::Result const result = scanner.next(type);
            readable = result != IntegerScanner::Result::NONE;
            if (result != IntegerScanner::Result::VALUE || type < Building::CLINIC ||
                type > Building::APARTMENT)
                continue;
            int population = 0;
            if (type == Building::HOUSE || type == Building::APARTMENT) {
                IntegerScanner::Result const read = scanner.next(population);
                readable = read != IntegerScanner::Result::NONE;
                if (read != IntegerScanner::Result::VALUE)
                    continue;
            }
            cell({x, y}) = create_building(static_cast<Building::Type>(type), population);
        }
    }

    // Each building links its own side only; its neighbour links back when
    // its own cell is visited.
    for (int x = 0; x < grid_size; ++x)
        for (int y = 0; y < grid_size; ++y)
            if (Building* building = get_at({x, y}))
                for (Coordinates const& offset : NEIGHBOR_OFFSETS)
                    if (Building* neighbor = get_at({x + offset.x, y + offset.y}))
                        building->register_neighboring_building(neighbor);
}

bool City::save(std::string const& path) const
{
    std::string text;
    append_number(text, grid_size);
    text += '\n';
    append_number(text, budget);
    text += '\n';
    append_number(text, turn);
    text += '\n';
    for (int x = 0; x < grid_size; ++x) {
        for (int y = 0; y < grid_size; ++y) {
            Building const* building = get_at({x, y});
            append_number(text, building ? building->get_type() : 0);
            if (building && building->get_category() == Building::RESIDENTIAL) {
                text += ' ';
                append_number(text, building->get_population());
            }
            text += '\n';
        }
    }

    return file_replacement::replace(path, text);
}
