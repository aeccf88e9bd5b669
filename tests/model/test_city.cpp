// The city grid and its turns: construction and demolition, the worked 2 x 2
// game, the remembered sums and the turns against their plain definitions,
// and figures at the edge of the 32-bit range.

#include "City.h"
#include "ModelTestSupport.h"

#include <QtTest>

using namespace model_test;

namespace {

// The text of a city file holding the city, to read a copy of it from.
std::string city_text(City const& city)
{
    std::ostringstream text;
    text << city.get_grid_size() << ' ' << city.get_budget() << ' ' << city.get_turn();
    for (auto const& [type, population] : cell_contents(city)) {
        text << ' ' << type;
        if (type == Building::HOUSE || type == Building::APARTMENT)
            text << ' ' << population;
    }
    return text.str();
}

} // namespace

class TestCity : public QObject {
    Q_OBJECT

private slots:
    void newCity_data();
    void newCity();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void budgetMustCoverCost();
    void workedSequence();
    void apartmentBetweenHouses();
    void rebuildKeepsNeighbourSet();
    void sumsFollowEveryChange_data();
    void sumsFollowEveryChange();
    void changesFromOutsideReachTheSums();
    void sumsAndTurnsMatchDefinitions_data();
    void sumsAndTurnsMatchDefinitions();
    void extremeFiguresSaturate_data();
    void extremeFiguresSaturate();
};

void TestCity::newCity_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("size");
    QTest::newRow("10") << 10 << 10;
    QTest::newRow("empty grid") << 0 << 0;
    QTest::newRow("negative size gives no cells") << -3 << 0;
}

void TestCity::newCity()
{
    QFETCH(int, requested);
    QFETCH(int, size);
    City city(requested);
    QCOMPARE(city.get_grid_size(), size);
    QCOMPARE(city.get_budget(), 150);
    QCOMPARE(city.get_turn(), 1);
    for (int x = -1; x <= size; ++x)
        for (int y = -1; y <= size; ++y)
            QVERIFY(city.is_empty_at({x, y}) && city.get_at({x, y}) == nullptr);
    QVERIFY(city_sums(city) == Sums{});
    city.move_to_next_turn();
    QCOMPARE(city.get_turn(), 2);
    QCOMPARE(city.get_budget(), 150);
}

void TestCity::refusalsChangeNothing_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("type");
    QTest::newRow("left of the grid") << -1 << 0 << int(Building::HOUSE);
    QTest::newRow("right of the grid") << 3 << 0 << int(Building::CLINIC);
    QTest::newRow("below the grid") << 1 << 3 << int(Building::SILVER_MINE);
    QTest::newRow("far outside") << INT_MIN_ << INT_MAX_ << int(Building::HOUSE);
    QTest::newRow("occupied cell") << 1 << 1 << int(Building::HOUSE);
    QTest::newRow("too expensive") << 0 << 0 << int(Building::HOSPITAL);
}

void TestCity::refusalsChangeNothing()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, type);
    City city(3);
    QVERIFY(city.construct_at(Building::CLINIC, {1, 1}));
    Building* const clinic = city.get_at({1, 1});
    QVERIFY(!city.construct_at(static_cast<Building::Type>(type), {x, y}));
    QCOMPARE(city.get_budget(), 100);
    QCOMPARE(city.get_at({1, 1}), clinic);
    QCOMPARE(cell_contents(city), cell_contents(*city_from_text("3 0 1 0 0 0 0 1 0 0 0 0")));
    if (!city.contains({x, y}))
        QVERIFY(!city.demolish_at({x, y}));
    QVERIFY(!city.demolish_at({0, 0}));
    QCOMPARE(city.get_budget(), 100);
}

void TestCity::budgetMustCoverCost()
{
    auto exact = city_from_text("2 50 1 0 0 0 0");
    QVERIFY(exact->can_construct(Building::HOUSE));
    QVERIFY(exact->construct_at(Building::HOUSE, {0, 0}));
    QCOMPARE(exact->get_budget(), 0);
    // Demolishing gives nothing back.
    QVERIFY(exact->demolish_at({0, 0}));
    QCOMPARE(exact->get_budget(), 0);
    QVERIFY(exact->is_empty_at({0, 0}));

    auto short_by_one = city_from_text("2 49 1 0 0 0 0");
    QVERIFY(!short_by_one->can_construct(Building::HOUSE));
    QVERIFY(!short_by_one->construct_at(Building::HOUSE, {0, 0}));
    QCOMPARE(short_by_one->get_budget(), 49);
}

void TestCity::workedSequence()
{
    City city(2);
    QVERIFY(city.construct_at(Building::HOUSE, {0, 0}));
    QCOMPARE(city.get_budget(), 100);
    QVERIFY(city.construct_at(Building::CLINIC, {0, 1}));
    QCOMPARE(city.get_budget(), 50);
    QVERIFY(city.construct_at(Building::SILVER_MINE, {1, 0}));
    QCOMPARE(city.get_budget(), 0);

    struct Step { int revenue, rate, growth, budget, population; };
    Step const steps[] = {{0, 60, 6, 0, 6}, {12, 54, 5, 12, 11}, {22, 49, 4, 34, 15}};
    for (Step const& step : steps) {
        QCOMPARE(city.get_revenue(), step.revenue);
        QCOMPARE(city.get_population_growth_rate(), step.rate);
        QCOMPARE(city.get_population_growth(), step.growth);
        int const turn = city.get_turn();
        city.move_to_next_turn();
        QCOMPARE(city.get_turn(), turn + 1);
        QCOMPARE(city.get_budget(), step.budget);
        QCOMPARE(city.get_population(), step.population);
    }
    QCOMPARE(city.get_max_population(), 50);
}

void TestCity::apartmentBetweenHouses()
{
    // Houses at (1, 0) and (1, 2), full at 50; the apartment goes between them.
    auto city = city_from_text("3 10000 1  0 0 0  5 50 0 5 50  0 0 0");
    QCOMPARE(city->get_at({1, 0})->get_max_population(), 50);
    QVERIFY(city->construct_at(Building::APARTMENT, {1, 1}));
    QCOMPARE(city->get_at({1, 0})->get_max_population(), 100);
    QCOMPARE(city->get_at({1, 2})->get_max_population(), 100);
    QCOMPARE(city->get_at({1, 1})->get_max_population(), 750);

    // With the house at (1, 0) grown to 90, taking the apartment away lowers
    // the maximum at once and the population on the next turn.
    auto grown = city_from_text("3 10000 1  0 0 0  5 90 6 0 5 20  0 0 0");
    QVERIFY(grown->demolish_at({1, 1}));
    QCOMPARE(grown->get_at({1, 0})->get_max_population(), 50);
    QCOMPARE(grown->get_at({1, 0})->get_population(), 90);
    grown->move_to_next_turn();
    QCOMPARE(grown->get_at({1, 0})->get_population(), 50);
    QCOMPARE(grown->get_at({1, 2})->get_population(), 20);
}

void TestCity::rebuildKeepsNeighbourSet()
{
    auto city = random_played_city(7, 6);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y)
            QCOMPARE(linked_cells(*city, {x, y}), adjacent_occupied_cells(*city, {x, y}));
    // Fill the four cells around the centre, then build, demolish and rebuild it.
    City::Coordinates const centre{2, 3};
    for (City::Coordinates const& offset : City::NEIGHBOR_OFFSETS)
        if (city->is_empty_at({centre.x + offset.x, centre.y + offset.y}))
            QVERIFY(city->construct_at(Building::SILVER_MINE, {centre.x + offset.x, centre.y + offset.y}));
    city->demolish_at(centre);
    QVERIFY(city->construct_at(Building::HOUSE, centre));
    auto const first = linked_cells(*city, centre);
    QCOMPARE(first.size(), std::size_t{4});
    QVERIFY(city->demolish_at(centre));
    for (City::Coordinates const& offset : City::NEIGHBOR_OFFSETS)
        QCOMPARE(linked_cells(*city, {centre.x + offset.x, centre.y + offset.y}),
                 adjacent_occupied_cells(*city, {centre.x + offset.x, centre.y + offset.y}));
    QVERIFY(city->construct_at(Building::APARTMENT, centre));
    QCOMPARE(linked_cells(*city, centre), first);
    for (City::Coordinates const& offset : City::NEIGHBOR_OFFSETS)
        QCOMPARE(linked_cells(*city, {centre.x + offset.x, centre.y + offset.y}),
                 adjacent_occupied_cells(*city, {centre.x + offset.x, centre.y + offset.y}));
}

// The city remembers its five sums until something changes. After every
// single construction, demolition and turn, the sums must equal the
// buildings' own figures, and every turn, which applies each home's growth
// as soon as it is known, must do what the plain turn does on a copy of the
// city made just before it; on small and larger grids, cities built by play,
// and cities read with figures at the edge of the 32-bit range.
void TestCity::sumsFollowEveryChange_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("played");
    QTest::addColumn<bool>("extreme");
    QTest::addColumn<int>("steps");
    QTest::newRow("played 5 x 5") << 3u << 5 << true << false << 300;
    QTest::newRow("played 12 x 12") << 11u << 12 << true << false << 1500;
    QTest::newRow("file 9 x 9") << 5u << 9 << false << false << 800;
    QTest::newRow("extreme file 7 x 7") << 8u << 7 << false << true << 800;
    QTest::newRow("played 30 x 30") << 2u << 30 << true << false << 2000;
}

void TestCity::sumsFollowEveryChange()
{
    QFETCH(unsigned, seed);
    QFETCH(int, size);
    QFETCH(bool, played);
    QFETCH(bool, extreme);
    QFETCH(int, steps);
    auto city = played ? random_played_city(seed, size) : city_from_text(random_city_text(seed, size, extreme));
    std::mt19937 generator(seed + 99);
    std::uniform_int_distribution<int> coordinate(0, size - 1);
    std::uniform_int_distribution<int> type(Building::CLINIC, Building::APARTMENT);
    for (int step = 0; step < steps; ++step) {
        City::Coordinates const c{coordinate(generator), coordinate(generator)};
        // Turns are rarer than clicks, as in play.
        switch (generator() % 8) {
        case 0: case 1: case 2: city->demolish_at(c); break;
        case 3: case 4: case 5: case 6:
            city->construct_at(static_cast<Building::Type>(type(generator)), c);
            break;
        default: {
            auto plain = city_from_text(city_text(*city));
            int const budget = reference_turn(*plain, plain->get_budget());
            city->move_to_next_turn();
            QCOMPARE(city->get_budget(), budget);
            QCOMPARE(cell_contents(*city), cell_contents(*plain));
            break;
        }
        }
        QVERIFY2(city_sums(*city) == reference_sums(*city), qPrintable(QString::number(step)));
    }
}

// A home's population may also change through the home itself, outside the
// city's own operations; the sums must follow that too, also when the city's
// own changes come after it.
void TestCity::changesFromOutsideReachTheSums()
{
    auto city = random_played_city(4, 8);
    std::mt19937 generator(17);
    std::uniform_int_distribution<int> coordinate(0, 7);
    std::uniform_int_distribution<int> amount(-300, 300);
    int changed = 0;
    for (int step = 0; step < 400; ++step) {
        City::Coordinates const c{coordinate(generator), coordinate(generator)};
        Building* const building = city->get_at(c);
        if (building != nullptr && building->get_category() == Building::RESIDENTIAL) {
            building->increase_population(amount(generator));
            ++changed;
        } else if (building != nullptr) {
            city->demolish_at(c);
        } else {
            city->construct_at(Building::HOUSE, c);
        }
        if (step % 3 == 0)
            QVERIFY2(city_sums(*city) == reference_sums(*city), qPrintable(QString::number(step)));
    }
    QVERIFY(changed > 50);
}

void TestCity::sumsAndTurnsMatchDefinitions_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("extreme");
    QTest::addColumn<bool>("played");
    for (unsigned seed = 1; seed <= 6; ++seed) {
        QTest::addRow("file city %u", seed) << seed << int(seed * 2 + 1) << false << false;
        QTest::addRow("extreme file city %u", seed) << seed << int(seed + 2) << true << false;
        QTest::addRow("played city %u", seed) << seed << int(seed + 4) << false << true;
    }
}

void TestCity::sumsAndTurnsMatchDefinitions()
{
    QFETCH(unsigned, seed);
    QFETCH(int, size);
    QFETCH(bool, extreme);
    QFETCH(bool, played);
    // Two identical cities: one runs its own turns, the other the plain ones.
    std::string const text = random_city_text(seed, size, extreme);
    auto city = played ? random_played_city(seed, size) : city_from_text(text);
    auto plain = played ? random_played_city(seed, size) : city_from_text(text);
    QCOMPARE(city->get_grid_size(), size);
    int budget = plain->get_budget();
    for (int turn = 0; turn < 8; ++turn) {
        Sums const expected = reference_sums(*plain);
        Sums const actual = city_sums(*city);
        QCOMPARE(actual.revenue, expected.revenue);
        QCOMPARE(actual.population, expected.population);
        QCOMPARE(actual.max_population, expected.max_population);
        QCOMPARE(actual.growth, expected.growth);
        QCOMPARE(actual.growth_rate, expected.growth_rate);
        budget = reference_turn(*plain, budget);
        city->move_to_next_turn();
        QCOMPARE(city->get_budget(), budget);
        QCOMPARE(city->get_turn(), plain->get_turn() + turn + 1);
        QCOMPARE(cell_contents(*city), cell_contents(*plain));
    }
}

void TestCity::extremeFiguresSaturate_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("revenue");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("growth");
    QTest::addColumn<int>("budgetAfter");
    QTest::addColumn<int>("turnAfter");
    QTest::addColumn<int>("populationAfter");
    // Two full apartments between two gold mines, a rich budget, the last turn.
    QTest::newRow("rich city at every limit")
        << "2 2147483640 2147483647  6 2147483647 4  4 6 2147483647"
        << INT_MAX_ << INT_MIN_ << INT_MIN_ << INT_MAX_ << INT_MAX_ << 500;
    // A house owing residents beside a clinic and a silver mine, deep in debt.
    // The turn lifts it to 0, a change of 2^31, which saturates.
    QTest::newRow("indebted city with negative residents")
        << "2 -2147483647 5  5 -2147483648 1  3 0"
        << INT_MIN_ << INT_MAX_ << INT_MAX_ << INT_MIN_ << 6 << 0;
    // Thousands of full apartments: the sums pass 2^31 only together.
    QTest::newRow("sum of many in range figures") << "" << INT_MAX_ << INT_MIN_ << INT_MIN_
                                                  << INT_MAX_ << 2 << 0;
}

void TestCity::extremeFiguresSaturate()
{
    QFETCH(QString, file);
    QFETCH(int, revenue);
    QFETCH(int, rate);
    QFETCH(int, growth);
    QFETCH(int, budgetAfter);
    QFETCH(int, turnAfter);
    QFETCH(int, populationAfter);
    std::string text = file.toStdString();
    if (text.empty()) {
        // 50 x 50: a gold mine in the first cell, apartments of 1 000 000 in
        // all others, far more than they can hold.
        text = "50 2000000000 1 4";
        for (int cell = 1; cell < 50 * 50; ++cell)
            text += " 6 1000000";
    }
    auto city = city_from_text(text);
    QCOMPARE(city->get_revenue(), revenue);
    QCOMPARE(city->get_population_growth_rate(), rate);
    QCOMPARE(city->get_population_growth(), growth);
    city->move_to_next_turn();
    QCOMPARE(city->get_budget(), budgetAfter);
    QCOMPARE(city->get_turn(), turnAfter);
    if (!file.isEmpty())
        QCOMPARE(city->get_population(), populationAfter);
    // Another turn from the clamped state keeps every figure defined.
    city->move_to_next_turn();
    QVERIFY(city->get_turn() >= turnAfter);
    QVERIFY(city_sums(*city) == reference_sums(*city));
}

QTEST_APPLESS_MAIN(TestCity)
#include "test_city.moc"
