// The city file: reading a city from it and saving a city to it.

#include "City.h"

#include "BuildingCatalogue.h"
#include "FileReplacement.h"
#include "IntegerScanner.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

// The number a city file holds for a cell without a building.
constexpr int EMPTY_CELL = 0;

void append_number(std::string& out, int value)
{
    char digits[16];
    auto const result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

} // namespace

City::City(std::string const& path)
{
    // A folder opens like a file here and only fails on the first read; it
    // is no more a city file than a missing one.
    std::error_code error;
    std::ifstream file;
    if (!std::filesystem::is_directory(path, error))
        file.open(path, std::ios::binary);
    if (!file.is_open()) {
        read_report.problem = CityReadReport::CANNOT_OPEN;
        return;
    }
    read_stream(file);
}

City::City(std::istream& in)
{
    if (!in) {
        read_report.problem = CityReadReport::CANNOT_OPEN;
        return;
    }
    read_stream(in);
}

namespace {

CityReadReport::Problem size_problem(IntegerScanner::Result result, int size)
{
    switch (result) {
    case IntegerScanner::Result::END: return CityReadReport::EMPTY;
    case IntegerScanner::Result::NOT_A_NUMBER: return CityReadReport::NOT_A_NUMBER;
    case IntegerScanner::Result::OUT_OF_RANGE: return CityReadReport::SIZE_OUT_OF_RANGE;
    case IntegerScanner::Result::VALUE: break;
    }
    if (size < 0 || size > City::MAX_READABLE_GRID_SIZE)
        return CityReadReport::SIZE_OUT_OF_RANGE;
    return size == 0 ? CityReadReport::NO_CELLS : CityReadReport::NONE;
}

// After a number that does not fit, the next value is still where it should
// be; after anything else that is not a number, or the end, nothing more can
// be read in step with the cells.
bool can_go_on(IntegerScanner::Result result)
{
    return result == IntegerScanner::Result::VALUE || result == IntegerScanner::Result::OUT_OF_RANGE;
}

} // namespace

void City::read_stream(std::istream& in)
{
    IntegerScanner scanner(in.rdbuf());

    int size = 0;
    IntegerScanner::Result const size_result = scanner.next(size);
    read_report.problem = size_problem(size_result, size);
    if (read_report.problem != CityReadReport::NONE && read_report.problem != CityReadReport::NO_CELLS)
        return;
    allocate_grid(size);
    int const cell_count = size * size;

    // A header or cell that cannot be read ends the reading: what was not
    // read keeps its preset, and the remaining cells stay empty.
    read_report.budget_lost = scanner.next(budget) != IntegerScanner::Result::VALUE;
    read_report.turn_lost = read_report.budget_lost || scanner.next(turn) != IntegerScanner::Result::VALUE;
    if (read_report.turn_lost) {
        read_report.lost_cells = cell_count;
        return;
    }
    int cells_read = 0;
    bool readable = true;
    for (int x = 0; x < grid_size && readable; ++x) {
        for (int y = 0; y < grid_size && readable; ++y) {
            int type = 0;
            IntegerScanner::Result const result = scanner.next(type);
            readable = can_go_on(result);
            if (result != IntegerScanner::Result::VALUE)
                continue;
            BuildingKind const* kind = building_catalogue::with_file_number(type);
            if (kind == nullptr && type != EMPTY_CELL)
                continue;
            int population = 0;
            if (kind != nullptr && kind->category == Building::RESIDENTIAL) {
                IntegerScanner::Result const read = scanner.next(population);
                readable = can_go_on(read);
                if (read != IntegerScanner::Result::VALUE)
                    continue;
            }
            if (kind != nullptr)
                replace_at({x, y}, create_building(kind->type, population));
            ++cells_read;
        }
    }
    read_report.lost_cells = cell_count - cells_read;

    // Each building links its own side only; its neighbour links back when
    // its own cell is visited.
    for (int x = 0; x < grid_size; ++x)
        for (int y = 0; y < grid_size; ++y)
            if (Building* building = get_at({x, y}))
                for (Coordinates const& offset : NEIGHBOR_OFFSETS)
                    if (Building* neighbor = get_at({x + offset.x, y + offset.y}))
                        building->register_neighboring_building(neighbor);
}

std::string City::file_text() const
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
            BuildingKind const* kind = building ? &building_catalogue::of(building->get_type()) : nullptr;
            append_number(text, kind ? kind->file_number : EMPTY_CELL);
            if (kind && kind->category == Building::RESIDENTIAL) {
                text += ' ';
                append_number(text, building->get_population());
            }
            text += '\n';
        }
    }

    return text;
}

bool City::save(std::string const& path) const { return save_reporting(path).is_replaced(); }

file_replacement::Result City::save_reporting(std::string const& path) const
{
    return file_replacement::replace(path, file_text());
}
