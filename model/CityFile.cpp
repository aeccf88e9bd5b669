// The city file: reading a city from it and saving a city to it.

#include "City.h"

#include "IntegerScanner.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// How many links a symbolic link chain may have before it counts as a loop.
constexpr int MAX_LINK_HOPS = 40;
// How many temporary names to try before giving up on a folder.
constexpr int MAX_TEMPORARY_NAMES = 100;

void append_number(std::string& out, int value)
{
    char digits[16];
    auto const result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// The file a save really writes: a symbolic link is followed to the file it
// names, so the link itself stays in place.
bool resolve_links(fs::path& target)
{
    std::error_code error;
    for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        if (!fs::is_symlink(fs::symlink_status(target, error)))
            return true;
        fs::path const next = fs::read_symlink(target, error);
        if (error)
            return false;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return false;
}

std::FILE* create_temporary_beside(fs::path const& target, fs::path& temporary)
{
    std::random_device entropy;
    std::mt19937 generator(entropy());
    for (int attempt = 0; attempt < MAX_TEMPORARY_NAMES; ++attempt) {
        temporary = target;
        temporary.replace_filename("." + target.filename().string() + ".saving-" +
                                   std::to_string(generator()));
        // "x": never reuse or clobber an existing file.
        if (std::FILE* file = std::fopen(temporary.c_str(), "wbx"))
            return file;
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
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
    if (path.empty())
        return false;
    fs::path target(path);
    if (!resolve_links(target))
        return false;
    std::error_code error;
    fs::file_status const existing = fs::status(target, error);
    bool const exists = fs::exists(existing);
    if (exists && !fs::is_regular_file(existing))
        return false;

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

    // Write everything to a fresh file beside the target and only then put it
    // in the target's place, so a failed save never damages the old city.
    fs::path temporary;
    std::FILE* file = create_temporary_beside(target, temporary);
    if (file == nullptr)
        return false;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (written && exists)
        fs::permissions(temporary, existing.permissions(), error);
    if (written)
        fs::rename(temporary, target, error);
    if (!written || error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}
