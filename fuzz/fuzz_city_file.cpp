// Feeds arbitrary bytes to the city file reader, takes the text a save of the
// city it got would write, reads that back and checks that nothing was lost on
// the way: the two cities are equal, their links mirror the grid, a second
// save is byte for byte the first, clicks that build and remove keep the sums
// equal to the buildings' own figures, and a turn on the city matches its
// plain definition, all without undefined behaviour.
// Any mismatch aborts, which libFuzzer reports as a crash with the input.

#include "City.h"
#include "CityInvariants.h"
#include "ModelTestSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// Larger grids (the reader accepts up to City::MAX_READABLE_GRID_SIZE) are
// still read and their links checked, but the round trip is left out: a few
// kilobytes of input make such a grid almost wholly of empty cells that run
// the same code, and saving a million of them would slow the fuzzer many
// times over.
constexpr int ROUND_TRIP_MAX_GRID_SIZE = 64;
// Clicks made on every city read, after the round trip.
constexpr int CLICKS = 24;

[[noreturn]] void fail(char const* what, std::string const& detail = {})
{
    std::fprintf(stderr, "city file check failed: %s %s\n", what, detail.c_str());
    std::abort();
}

void check_links(City const& city, char const* which)
{
    std::string const fault = city_invariants::link_fault(city);
    if (!fault.empty())
        fail(which, fault);
}

void check_equal(City const& read, City const& reread)
{
    if (read.get_grid_size() != reread.get_grid_size() || read.get_budget() != reread.get_budget() ||
        read.get_turn() != reread.get_turn())
        fail("header changed by save and reload");
    int const n = read.get_grid_size();
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            Building const* a = read.get_at({x, y});
            Building const* b = reread.get_at({x, y});
            if ((a == nullptr) != (b == nullptr))
                fail("cell occupancy changed at", std::to_string(x) + "," + std::to_string(y));
            if (a != nullptr &&
                (a->get_type() != b->get_type() || a->get_population() != b->get_population()))
                fail("building changed at", std::to_string(x) + "," + std::to_string(y));
        }
    }
}

void check_sums(City const& city, char const* when)
{
    if (!(model_test::city_sums(city) == model_test::reference_sums(city)))
        fail("the city's sums differ from their buildings' figures", when);
}

// Builds and removes on the city and its twin alike, at places and of kinds
// drawn from a generator seeded with the input, a few of them outside the
// grid. The city remembers its sums until something changes; after every
// click they must still equal the buildings' own figures, also where the
// file's figures push them to the limits of 32 bits.
void play_clicks(City& city, City& twin, std::string_view input)
{
    std::mt19937 generator(static_cast<unsigned>(std::hash<std::string_view>{}(input)));
    int const n = city.get_grid_size();
    std::uniform_int_distribution<int> coordinate(-1, n);
    std::uniform_int_distribution<int> kind(0, Building::APARTMENT);
    for (int click = 0; click < CLICKS; ++click) {
        City::Coordinates const c{coordinate(generator), coordinate(generator)};
        int const type = kind(generator);
        bool const changed =
            type == 0 ? city.demolish_at(c) : city.construct_at(static_cast<Building::Type>(type), c);
        bool const twin_changed =
            type == 0 ? twin.demolish_at(c) : twin.construct_at(static_cast<Building::Type>(type), c);
        if (changed != twin_changed)
            fail("equal cities answered a click differently");
        check_sums(city, "after a click");
    }
    check_links(city, "links after clicks");
}

// Exercises the arithmetic of a city whose populations and budget came from a
// file unchecked: sums, texts and one turn, which must match the same turn
// worked out the plain way on an equal city.
void play_one_turn(City& city, City& twin)
{
    check_sums(city, "before a turn");
    int const n = city.get_grid_size();
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            if (Building const* b = city.get_at({x, y})) {
                if (b->get_long_information().empty() || b->get_short_information().empty())
                    fail("building without information text at",
                         std::to_string(x) + "," + std::to_string(y));
            }
        }
    }
    int const expected_budget = model_test::reference_turn(twin, twin.get_budget());
    city.move_to_next_turn();
    check_links(city, "links after a turn");
    if (city.get_budget() != expected_budget ||
        model_test::cell_contents(city) != model_test::cell_contents(twin))
        fail("a turn differs from its plain definition");
}

} // namespace

// Everything stays in memory: the reader takes a stream and the text the save
// writes is had without the disk, whose synced writes would hold the fuzzer
// to a few hundred inputs a second.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::istringstream input(std::string(reinterpret_cast<char const*>(data), size));
    City read(input);
    check_links(read, "links of the city read");
    if (read.get_grid_size() > ROUND_TRIP_MAX_GRID_SIZE)
        return 0;
    std::string const saved = read.file_text();
    std::istringstream saved_input(saved);
    City reread(saved_input);
    check_links(reread, "links of the city read back");
    check_equal(read, reread);
    if (reread.file_text() != saved)
        fail("a saved city saves to a different file");

    play_clicks(reread, read,
                std::string_view(reinterpret_cast<char const*>(data), size));
    play_one_turn(reread, read);
    return 0;
}
