// A home's growth is a promise: the information box and the statistics panel
// show it before the turn, and the turn must then change the population by
// exactly that much, also where the rule's quotient would take a home below
// nobody or past its room.

#include "City.h"
#include "ModelTestSupport.h"
#include "Residential.h"

#include <QtTest>

#include <cstdint>
#include <vector>

using namespace model_test;

class TestGrowthForecast : public QObject {
    Q_OBJECT

private slots:
    void growthWithinRoom_data();
    void growthWithinRoom();
    void forecastIsTheTurnsChange_data();
    void forecastIsTheTurnsChange();
    void emptyHomeOfAShrinkingCity();
};

void TestGrowthForecast::growthWithinRoom_data()
{
    QTest::addColumn<int>("quotient");
    QTest::addColumn<int>("population");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("expected");
    QTest::newRow("grows inside its room") << 6 << 0 << 50 << 6;
    QTest::newRow("room caps the growth") << 20 << 45 << 50 << 5;
    QTest::newRow("full home stays") << 7 << 50 << 50 << 0;
    QTest::newRow("shrinks inside its range") << -3 << 20 << 50 << -3;
    QTest::newRow("shrinks to nobody, not below") << -10 << 3 << 50 << -3;
    QTest::newRow("empty home cannot shrink") << -14 << 0 << 250 << 0;
    QTest::newRow("over its maximum, brought down") << 10 << 80 << 50 << -30;
    QTest::newRow("over its maximum, falling below nobody") << -100 << 80 << 50 << -80;
    QTest::newRow("negative population lifted to nobody") << 5 << -10 << 50 << 10;
    QTest::newRow("negative population, enough growth") << 30 << -10 << 50 << 30;
    QTest::newRow("negative population, no growth") << 0 << -40 << 50 << 40;
    QTest::newRow("largest quotient, full to the brim") << INT_MAX_ << INT_MAX_ << 250 << 250 - INT_MAX_;
    QTest::newRow("largest quotient from one resident") << INT_MAX_ << 1 << 50 << 49;
    QTest::newRow("lowest population to nobody saturates") << INT_MIN_ << INT_MIN_ << 50 << INT_MAX_;
    QTest::newRow("lowest quotient empties the home") << INT_MIN_ << 1250 << 1250 << -1250;
}

void TestGrowthForecast::growthWithinRoom()
{
    QFETCH(int, quotient);
    QFETCH(int, population);
    QFETCH(int, maximum);
    QFETCH(int, expected);
    QCOMPARE(Residential::growth_within_room(quotient, population, maximum), expected);
}

void TestGrowthForecast::forecastIsTheTurnsChange_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("kind");
    // Cities read from files hold populations far below zero and far above
    // their maximum; played ones stay in range, as a player's city does.
    for (unsigned seed = 21; seed <= 26; ++seed) {
        QTest::addRow("file city %u", seed) << seed << 0;
        QTest::addRow("extreme file city %u", seed) << seed << 1;
        QTest::addRow("played city %u", seed) << seed << 2;
    }
}

void TestGrowthForecast::forecastIsTheTurnsChange()
{
    QFETCH(unsigned, seed);
    QFETCH(int, kind);
    int const size = 4 + static_cast<int>(seed % 5);
    auto city = kind == 2 ? random_played_city(seed, size) : city_from_text(random_city_text(seed, size, kind == 1));
    for (int turn = 0; turn < 5; ++turn) {
        std::vector<std::pair<int, int>> const before = cell_contents(*city);
        std::vector<int> forecast;
        for (int x = 0; x < size; ++x)
            for (int y = 0; y < size; ++y)
                forecast.push_back(city->is_empty_at({x, y}) ? 0 : city->get_at({x, y})->get_population_growth());
        int const city_forecast = city->get_population_growth();
        int const city_population = city->get_population();

        city->move_to_next_turn();
        std::vector<std::pair<int, int>> const after = cell_contents(*city);
        for (std::size_t cell = 0; cell < after.size(); ++cell) {
            int const change = clamp32(std::int64_t{after[cell].second} - before[cell].second);
            QVERIFY2(forecast[cell] == change,
                     qPrintable(QString("turn %1, cell %2: forecast %3, change %4")
                                    .arg(turn).arg(cell).arg(forecast[cell]).arg(change)));
        }
        // The panel's sum: exact wherever no figure needs more than 32 bits.
        if (kind != 1)
            QCOMPARE(city_forecast, city->get_population() - city_population);
    }
}

// The fault players met: an empty apartment beside a clinic in a city whose
// rate has turned negative was told it would lose residents it does not have,
// and the panel's total promised less than the turn then brought.
void TestGrowthForecast::emptyHomeOfAShrinkingCity()
{
    // 3 x 3: an empty apartment at (0, 0) between the clinics at (0, 1) and
    // (1, 0); a middle row of three clinics; homes of 100, 150 and 100 along
    // x = 2. Clinics 30 + 30 + 15 + 30 against 350 residents: rate -245, so
    // the empty apartment's quotient is 2 * -245 / 10 = -49.
    auto city = city_from_text("3 0 1  6 0 1 0  1 1 1  6 100 5 150 6 100");
    QCOMPARE(city->get_population_growth_rate(), -245);
    Building const& empty = *city->get_at({0, 0});
    QCOMPARE(empty.get_population_growth(), 0);
    QVERIFY(QString::fromStdString(empty.get_short_information()).endsWith("Population Growth: 0"));

    int const forecast = city->get_population_growth();
    int const population = city->get_population();
    city->move_to_next_turn();
    QCOMPARE(city->get_at({0, 0})->get_population(), 0);
    QCOMPARE(city->get_population() - population, forecast);
}

QTEST_APPLESS_MAIN(TestGrowthForecast)
#include "test_growth_forecast.moc"
