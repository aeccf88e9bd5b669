// What the player waits for on fully built, mixed cities of 30, 100, 300 and
// 1000 cells per side: a click (one building put up or taken down, then the
// five sums the next frame shows), a turn (with the sums after it), the first
// turn after loading, saving and loading, and the memory a city holds. Every
// benchmark reports "ns_per_cell", so the sizes can be compared directly, and
// its time per iteration in milliseconds, which is what a tick of 20 ms is
// measured in.

#include "City.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr unsigned CITY_SEED = 2024;
// The classic mix of a grown city: mostly homes, some health and mines.
constexpr int HOME_PERCENT = 60;
constexpr int HEALTH_PERCENT = 20;
// Enough money that millions of clicks never run out of it.
constexpr int RICH_BUDGET = 2000000000;
constexpr double BYTES_PER_MEBIBYTE = 1024.0 * 1024.0;

std::filesystem::path scratch_file(int size)
{
    return std::filesystem::temp_directory_path() /
           ("quillmere-bench-" + std::to_string(size) + ".txt");
}

// Every cell built, populations spread over what the homes can hold.
std::unique_ptr<City> full_city(int size)
{
    std::mt19937 generator(CITY_SEED);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> population(0, 250);
    std::filesystem::path const path = scratch_file(size);
    {
        std::ofstream file(path);
        file << size << '\n' << RICH_BUDGET << '\n' << 1 << '\n';
        for (int cell = 0; cell < size * size; ++cell) {
            int const roll = percent(generator);
            if (roll < HOME_PERCENT)
                file << (roll % 2 ? Building::HOUSE : Building::APARTMENT) << ' '
                     << population(generator) << '\n';
            else if (roll < HOME_PERCENT + HEALTH_PERCENT)
                file << (roll % 2 ? Building::CLINIC : Building::HOSPITAL) << '\n';
            else
                file << (roll % 2 ? Building::SILVER_MINE : Building::GOLD_MINE) << '\n';
        }
    }
    auto city = std::make_unique<City>(path.string());
    std::filesystem::remove(path);
    return city;
}

void read_all_five_sums(City const& city)
{
    benchmark::DoNotOptimize(city.get_revenue());
    benchmark::DoNotOptimize(city.get_population());
    benchmark::DoNotOptimize(city.get_max_population());
    benchmark::DoNotOptimize(city.get_population_growth());
    benchmark::DoNotOptimize(city.get_population_growth_rate());
}

// Items are cells; "ns_per_cell" is the CPU time per iteration divided by the
// number of cells (a rate of cells per nanosecond, inverted).
void report_per_cell(benchmark::State& state, int size)
{
    double const cells = double(size) * size * double(state.iterations());
    constexpr double NANOSECONDS_PER_SECOND = 1e9;
    state.SetItemsProcessed(static_cast<int64_t>(cells));
    state.counters["ns_per_cell"] = benchmark::Counter(
        cells / NANOSECONDS_PER_SECOND, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One click of the player, as the map view makes it: the middle cell is taken
// down when built and built up again when empty, cycling through the six
// kinds, and the next frame reads the five sums.
void BM_Click(benchmark::State& state)
{
    int const size = static_cast<int>(state.range(0));
    auto const city = full_city(size);
    City::Coordinates const middle{size / 2, size / 2};
    int next_type = Building::CLINIC;
    read_all_five_sums(*city);
    for (auto _ : state) {
        if (!city->demolish_at(middle)) {
            if (!city->construct_at(static_cast<Building::Type>(next_type), middle))
                state.SkipWithError("construction refused");
            next_type = next_type == Building::APARTMENT ? Building::CLINIC : next_type + 1;
        }
        read_all_five_sums(*city);
    }
    report_per_cell(state, size);
}

void BM_Turn(benchmark::State& state)
{
    int const size = static_cast<int>(state.range(0));
    auto const city = full_city(size);
    read_all_five_sums(*city);
    for (auto _ : state) {
        city->move_to_next_turn();
        read_all_five_sums(*city);
    }
    report_per_cell(state, size);
}

// The first turn after loading, the heaviest one: every home still holds the
// population the file gave it, so nearly every home changes, where a few
// turns later most have settled and the turn above has little to apply.
void BM_FirstTurn(benchmark::State& state)
{
    int const size = static_cast<int>(state.range(0));
    std::string const path = scratch_file(size).string() + ".first-turn";
    if (!full_city(size)->save(path))
        state.SkipWithError("save failed");
    for (auto _ : state) {
        state.PauseTiming();
        auto city = std::make_unique<City>(path);
        read_all_five_sums(*city);
        state.ResumeTiming();
        city->move_to_next_turn();
        read_all_five_sums(*city);
        state.PauseTiming();
        city.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
    report_per_cell(state, size);
}

void BM_Save(benchmark::State& state)
{
    int const size = static_cast<int>(state.range(0));
    auto const city = full_city(size);
    std::string const path = scratch_file(size).string();
    for (auto _ : state)
        if (!city->save(path))
            state.SkipWithError("save failed");
    std::filesystem::remove(path);
    report_per_cell(state, size);
}

// Loading as the start window does it: read the file, then the first frame
// reads the sums.
void BM_Load(benchmark::State& state)
{
    int const size = static_cast<int>(state.range(0));
    std::string const path = scratch_file(size).string() + ".load";
    if (!full_city(size)->save(path))
        state.SkipWithError("save failed");
    for (auto _ : state) {
        City city(path);
        read_all_five_sums(city);
    }
    std::filesystem::remove(path);
    report_per_cell(state, size);
}

// Bytes the allocator has handed out and not taken back, small blocks and
// large mapped ones alike.
std::size_t allocated_bytes()
{
    struct mallinfo2 const info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The memory a loaded city holds, everything it allocated included, after
// the first frame has read its sums. Reported in "MiB"; the time is that of
// loading.
void BM_Memory(benchmark::State& state)
{
    int const size = static_cast<int>(state.range(0));
    std::string const path = scratch_file(size).string() + ".memory";
    if (!full_city(size)->save(path))
        state.SkipWithError("save failed");
    std::size_t held = 0;
    for (auto _ : state) {
        std::size_t const before = allocated_bytes();
        City city(path);
        read_all_five_sums(city);
        held = allocated_bytes() - before;
    }
    std::filesystem::remove(path);
    state.counters["MiB"] = double(held) / BYTES_PER_MEBIBYTE;
}

void city_sizes(benchmark::internal::Benchmark* benchmark)
{
    for (int size : {30, 100, 300, 1000})
        benchmark->Arg(size);
    benchmark->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_Click)->Name("Click")->Apply(city_sizes);
BENCHMARK(BM_Turn)->Name("Turn")->Apply(city_sizes);
BENCHMARK(BM_FirstTurn)->Name("FirstTurn")->Apply(city_sizes);
BENCHMARK(BM_Save)->Name("Save")->Apply(city_sizes);
BENCHMARK(BM_Load)->Name("Load")->Apply(city_sizes);
BENCHMARK(BM_Memory)->Name("Memory")->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
