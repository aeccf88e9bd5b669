// Cost per cell of the city's whole-grid operations on fully built, mixed
// cities of 30, 100, 300 and 1000 cells per side. Every benchmark reports
// "ns_per_cell", so the sizes can be compared directly.
//
// The city remembers its sums until something changes; the sum benchmarks
// announce a change before every request, so they time the real work a
// change costs, not the remembered answer.

#include "City.h"

#include <benchmark/benchmark.h>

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
        file << size << '\n' << 1000000 << '\n' << 1 << '\n';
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

template <int (City::*Sum)() const>
void BM_Sum(benchmark::State& state)
{
    int const size = static_cast<int>(state.range(0));
    auto const city = full_city(size);
    for (auto _ : state) {
        city->building_changed();
        benchmark::DoNotOptimize((city.get()->*Sum)());
    }
    report_per_cell(state, size);
}

void BM_AllFiveSums(benchmark::State& state)
{
    int const size = static_cast<int>(state.range(0));
    auto const city = full_city(size);
    for (auto _ : state) {
        city->building_changed();
        benchmark::DoNotOptimize(city->get_revenue());
        benchmark::DoNotOptimize(city->get_population());
        benchmark::DoNotOptimize(city->get_max_population());
        benchmark::DoNotOptimize(city->get_population_growth());
        benchmark::DoNotOptimize(city->get_population_growth_rate());
    }
    report_per_cell(state, size);
}

void BM_Turn(benchmark::State& state)
{
    int const size = static_cast<int>(state.range(0));
    auto const city = full_city(size);
    for (auto _ : state)
        city->move_to_next_turn();
    benchmark::DoNotOptimize(city->get_budget());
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

void BM_Load(benchmark::State& state)
{
    int const size = static_cast<int>(state.range(0));
    std::string const path = scratch_file(size).string() + ".load";
    if (!full_city(size)->save(path))
        state.SkipWithError("save failed");
    for (auto _ : state) {
        City city(path);
        benchmark::DoNotOptimize(city.get_grid_size());
    }
    std::filesystem::remove(path);
    report_per_cell(state, size);
}

void city_sizes(benchmark::internal::Benchmark* benchmark)
{
    for (int size : {30, 100, 300, 1000})
        benchmark->Arg(size);
    benchmark->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK_TEMPLATE(BM_Sum, &City::get_revenue)->Name("Revenue")->Apply(city_sizes);
BENCHMARK_TEMPLATE(BM_Sum, &City::get_population)->Name("Population")->Apply(city_sizes);
BENCHMARK_TEMPLATE(BM_Sum, &City::get_max_population)->Name("MaxPopulation")->Apply(city_sizes);
BENCHMARK_TEMPLATE(BM_Sum, &City::get_population_growth)->Name("PopulationGrowth")->Apply(city_sizes);
BENCHMARK_TEMPLATE(BM_Sum, &City::get_population_growth_rate)->Name("GrowthRate")->Apply(city_sizes);
BENCHMARK(BM_AllFiveSums)->Name("AllFiveSums")->Apply(city_sizes);
BENCHMARK(BM_Turn)->Name("Turn")->Apply(city_sizes);
BENCHMARK(BM_Save)->Name("Save")->Apply(city_sizes);
BENCHMARK(BM_Load)->Name("Load")->Apply(city_sizes);

BENCHMARK_MAIN();
