// The rules of the six buildings: maximum populations, growth-rate shares,
// growth with its truncation and quota, add-and-clamp, mine revenue and the
// neighbour slots.

#include "Apartment.h"
#include "City.h"
#include "Clinic.h"
#include "GoldMine.h"
#include "Hospital.h"
#include "House.h"
#include "ModelTestSupport.h"
#include "SilverMine.h"

#include <QtTest>

#include <memory>
#include <vector>

using namespace model_test;

namespace {

// Loose buildings around one subject, linked on the subject's side only: the
// subject's figures read nothing but its own slots.
class Neighbourhood {
public:
    explicit Neighbourhood(City& city)
        : city(city)
    {
    }

    // The kind must be one of the six letters below, and population matters only for H and A. The
    // returned pointer is borrowed: the building is deleted together with this object.
    Building* make(QChar kind, int population = 0)
    {
        Building* b = nullptr;
        switch (kind.toLatin1()) {
        case 'C': b = new Clinic(city); break;
        case 'P': b = new Hospital(city); break;
        case 'S': b = new SilverMine(city); break;
        case 'G': b = new GoldMine(city); break;
        case 'H': b = new House(city, population); break;
        case 'A': b = new Apartment(city, population); break;
        }
        owned.emplace_back(b);
        return b;
    }

    // One neighbour per letter of `kinds`, each linked to `subject`.
    void surround(Building& subject, QString const& kinds)
    {
        // A subject has four slots, so kinds should hold at most four letters; an empty string
        // links nothing.
        for (QChar kind : kinds)
            subject.register_neighboring_building(make(kind));
    }

private:
    // Only a reference, so the city has to outlive this object; the tests declare the city first
    // for that reason.
    City& city;
    std::vector<std::unique_ptr<Building>> owned;
};

} // namespace

// Qt Test runs each slot once per row of the table that the slot of the same name ending in _data
// fills. The growth and maximum tests use loose buildings around a subject, while the revenue and
// construction tests load a whole city from text, because they also check city-wide totals,
// budgets and saving.
class TestBuildings : public QObject {
    Q_OBJECT

private slots:
    void maxPopulation_data();
    void maxPopulation();
    void growthRateShare_data();
    void growthRateShare();
    void growth_data();
    void growth();
    void increaseClamps_data();
    void increaseClamps();
    void mineRevenue_data();
    void mineRevenue();
    void neighbourSlots();
    void eachKindBuiltAndSaved_data();
    void eachKindBuiltAndSaved();
};

void TestBuildings::maxPopulation_data()
{
    // QFETCH looks columns up by name and type, so these must match the fetches in the test
    // itself.
    QTest::addColumn<QChar>("home");
    QTest::addColumn<QString>("neighbours");
    QTest::addColumn<int>("expected");
    QTest::newRow("lone house") << QChar('H') << "" << 50;
    // Houses and apartments count alike as residential neighbours: 50 * (1 + 4) = 250.
    QTest::newRow("house ringed by homes") << QChar('H') << "HAHA" << 250;
    QTest::newRow("apartment between two homes") << QChar('A') << "HA" << 750;
    QTest::newRow("non-homes do not count") << QChar('H') << "CPSG" << 50;
    // Only the H among the four is a home, so the result is 250 * (1 + 1) = 500.
    QTest::newRow("apartment, one home of four") << QChar('A') << "GHCS" << 500;
}

void TestBuildings::maxPopulation()
{
    QFETCH(QChar, home);
    QFETCH(QString, neighbours);
    QFETCH(int, expected);
    City city(0);
    Neighbourhood around(city);
    Building* subject = around.make(home);
    around.surround(*subject, neighbours);
    QCOMPARE(subject->get_max_population(), expected);
}

void TestBuildings::growthRateShare_data()
{
    QTest::addColumn<QChar>("kind");
    QTest::addColumn<QString>("neighbours");
    QTest::addColumn<int>("expected");
    // The entry at index n has n health buildings. Clinics and hospitals weigh the same as
    // neighbours, so the mixed strings must give the same divisor as uniform ones would.
    QString const health[] = {"", "C", "CP", "CPC", "PPPP"};
    int const clinic[] = {60, 30, 20, 15, 12};
    int const hospital[] = {360, 180, 120, 90, 72};
    // The share is the base divided by 1 + n: at n = 3 a clinic gives 60 / 4 = 15 and a hospital
    // 360 / 4 = 90.
    for (int n = 0; n <= 4; ++n) {
        QTest::addRow("clinic, %d health", n) << QChar('C') << health[n] << clinic[n];
        QTest::addRow("hospital, %d health", n) << QChar('P') << health[n] << hospital[n];
    }
    QTest::newRow("clinic among others") << QChar('C') << "HASG" << 60;
    QTest::newRow("hospital with one clinic and homes") << QChar('P') << "HCA" << 180;
}

void TestBuildings::growthRateShare()
{
    QFETCH(QChar, kind);
    QFETCH(QString, neighbours);
    QFETCH(int, expected);
    City city(0);
    Neighbourhood around(city);
    Building* subject = around.make(kind);
    around.surround(*subject, neighbours);
    QCOMPARE(subject->get_population_growth_rate_contribution(), expected);
}

void TestBuildings::growth_data()
{
    QTest::addColumn<QChar>("home");
    QTest::addColumn<int>("population");
    QTest::addColumn<QString>("neighbours");
    QTest::addColumn<int>("cityRate");
    QTest::addColumn<int>("expected");
    QTest::newRow("one health, rate 19") << QChar('H') << 0 << "C" << 19 << 1;
    // 1 * -15 / 10 is -1 because the division drops the fraction; rounding down would give -2.
    QTest::newRow("one health, rate -15 truncates to -1") << QChar('H') << 10 << "C" << -15 << -1;
    QTest::newRow("one health, rate 9 gives nothing") << QChar('H') << 10 << "C" << 9 << 0;
    // The pull is 0 - 1 = -1, and -1 * -30 / 10 = 3, so two negatives make the home grow.
    QTest::newRow("gold mine wins, falling rate grows") << QChar('A') << 10 << "G" << -30 << 3;
    QTest::newRow("silver mine is no gold mine") << QChar('H') << 0 << "CS" << 19 << 1;
    QTest::newRow("health and gold cancel") << QChar('A') << 10 << "PG" << 500 << 0;
    QTest::newRow("quota of 5 caps 20") << QChar('H') << 45 << "C" << 200 << 5;
    // Clinic and gold mine cancel, so the quotient is 0. The clamp still applies: 80 falls to the
    // maximum of 50, a change of -30.
    QTest::newRow("over the maximum shrinks by the excess") << QChar('H') << 80 << "CG" << 100 << -30;
    // The pull is multiplied before dividing: 4 * 7 / 10 = 2, where dividing first would give 0.
    QTest::newRow("four health") << QChar('A') << 0 << "CCPP" << 7 << 2;
    // -4 * -2^31 is 2^33, which needs 64 bits; a tenth of it, 858993459, fits an int again and is
    // then cut to the lone apartment's maximum of 250.
    QTest::newRow("extreme rate saturates nothing") << QChar('A') << 0 << "GGGG" << INT_MIN_ << 250;
    // An empty house cannot lose anyone, however steep the fall.
    QTest::newRow("extreme negative growth") << QChar('H') << 0 << "CCCC" << INT_MIN_ << 0;
    // From the lowest population the turn lifts the house to 0: a climb of
    // 2^31, one more than 32 bits hold.
    QTest::newRow("quota beyond 32 bits") << QChar('H') << INT_MIN_ << "C" << 1000 << INT_MAX_;
}

void TestBuildings::growth()
{
    QFETCH(QChar, home);
    QFETCH(int, population);
    QFETCH(QString, neighbours);
    QFETCH(int, cityRate);
    QFETCH(int, expected);
    City city(0);
    Neighbourhood around(city);
    // The cast relies on each row's home being H or A. The rate is passed in directly, so the test
    // doesn't depend on what the city's own rate is.
    auto* subject = static_cast<Residential*>(around.make(home, population));
    around.surround(*subject, neighbours);
    QCOMPARE(subject->population_growth_for_city_rate(cityRate), expected);
}

void TestBuildings::increaseClamps_data()
{
    QTest::addColumn<int>("population");
    QTest::addColumn<QString>("neighbours");
    QTest::addColumn<int>("amount");
    QTest::addColumn<int>("expected");
    QTest::newRow("never below zero") << 3 << "" << -10 << 0;
    QTest::newRow("never above the maximum") << 45 << "" << 20 << 50;
    QTest::newRow("inside the range, exact") << 20 << "H" << 33 << 53;
    // The clamp runs even when nothing is added, which is how an overfull home comes down.
    QTest::newRow("over the maximum, even by 0") << 999 << "" << 0 << 50;
    // The sum stops at the highest int instead of wrapping to a negative number, which would have
    // ended as 0. It is then cut to 50 * (1 + 1) = 100.
    QTest::newRow("huge stored population and growth") << INT_MAX_ << "A" << INT_MAX_ << 100;
    QTest::newRow("most negative stored population") << INT_MIN_ << "" << -1 << 0;
}

void TestBuildings::increaseClamps()
{
    QFETCH(int, population);
    QFETCH(QString, neighbours);
    QFETCH(int, amount);
    QFETCH(int, expected);
    City city(0);
    Neighbourhood around(city);
    Building* house = around.make('H', population);
    around.surround(*house, neighbours);
    house->increase_population(amount);
    QCOMPARE(house->get_population(), expected);
}

void TestBuildings::mineRevenue_data()
{
    QTest::addColumn<int>("mine");
    QTest::addColumn<int>("expected");
    // The house's 40 residents count in both terms: 2 * (100 + 40) = 280 for gold and 1 * (100 +
    // 40) = 140 for silver.
    QTest::newRow("gold") << int(Building::GOLD_MINE) << 280;
    QTest::newRow("silver") << int(Building::SILVER_MINE) << 140;
}

void TestBuildings::mineRevenue()
{
    QFETCH(int, mine);
    QFETCH(int, expected);
    // 3 x 3: the mine at (0, 0), its one neighbour a house of 40 at (1, 0), and
    // an apartment of 60 far away: 100 residents in all.
    auto city = city_from_text("3 0 1  " + std::to_string(mine) +
                               " 0 0  5 40 0 0  0 0 6 60");
    // Confirms that both homes were read before the revenues that depend on them are compared.
    QCOMPARE(city->get_population(), 100);
    QCOMPARE(city->get_at({0, 0})->get_revenue(), expected);
    // The city has just one mine, so its total must equal that mine's figure.
    QCOMPARE(city->get_revenue(), expected);
}

void TestBuildings::neighbourSlots()
{
    City city(0);
    Neighbourhood around(city);
    Building* subject = around.make('C');
    std::vector<Building*> linked;
    // The order of the letters is the order of linking, and the slot checks below compare against
    // it by index.
    for (QChar kind : QString("HACG"))
        linked.push_back(around.make(kind));
    for (Building* b : linked)
        QVERIFY(subject->register_neighboring_building(b));

    // Fetched once and read again after later changes, so the checks also require the slot array
    // to stay where it is.
    Building* const* links = subject->get_neighboring_buildings();
    // All four slots are taken, so a fifth neighbour is refused and the loop below finds the first
    // four still in place.
    QVERIFY(!subject->register_neighboring_building(around.make('P')));
    for (int slot = 0; slot < Building::MAX_NEIGHBORS; ++slot)
        QCOMPARE(links[slot], linked[slot]);

    // Removing a building that was never linked reports false.
    QVERIFY(!subject->deregister_neighboring_building(around.make('S')));
    QVERIFY(subject->deregister_neighboring_building(linked[1]));
    // Removal leaves a gap at index 1; the later neighbours do not move up.
    QCOMPARE(links[1], nullptr);
    // The apartment is gone, which leaves the house as the only home.
    QCOMPARE(subject->number_neighboring_residential_buildings(), 1);
    Building* newcomer = around.make('H');
    QVERIFY(subject->register_neighboring_building(newcomer));
    // The newcomer fills the gap instead of going to the end.
    QCOMPARE(links[1], newcomer);
    QCOMPARE(links[2], linked[2]);

    // Removing a home next to a full house lowers its maximum; the next add,
    // even of nothing, brings it down.
    Building* house = around.make('H', 90);
    // With the apartment linked the house may hold 100, so 90 fits; once it is unlinked, the
    // maximum is 50.
    Building* apartment = around.make('A');
    house->register_neighboring_building(apartment);
    house->deregister_neighboring_building(apartment);
    house->increase_population(0);
    QCOMPARE(house->get_population(), 50);
}

void TestBuildings::eachKindBuiltAndSaved_data()
{
    // The enum values travel as int, so the table needs no metatype for them, and the test casts
    // back.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("cost");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("cell_line");

    QTest::newRow("clinic") << int(Building::CLINIC) << 50 << int(Building::HEALTH) << "1";
    QTest::newRow("hospital") << int(Building::HOSPITAL) << 500 << int(Building::HEALTH) << "2";
    QTest::newRow("silver mine") << int(Building::SILVER_MINE) << 50 << int(Building::REVENUE) << "3";
    QTest::newRow("gold mine") << int(Building::GOLD_MINE) << 400 << int(Building::REVENUE) << "4";
    // A home's line also carries its population, which is 0 right after construction.
    QTest::newRow("house") << int(Building::HOUSE) << 50 << int(Building::RESIDENTIAL) << "5 0";
    QTest::newRow("apartment") << int(Building::APARTMENT) << 300 << int(Building::RESIDENTIAL)
                               << "6 0";
}

// Each type is built as its own class, costs its price in the budget and as
// its get_cost, is refused one short of it, and is saved under its number.
void TestBuildings::eachKindBuiltAndSaved()
{
    QFETCH(int, type);
    QFETCH(int, cost);
    QFETCH(int, category);
    QFETCH(QString, cell_line);
    auto const kind = static_cast<Building::Type>(type);

    // The text gives a grid of one cell, a budget one short of the price, a third header number
    // and an empty cell.
    auto short_of_it = city_from_text("1\n" + std::to_string(cost - 1) + "\n1\n0\n");
    QVERIFY(!short_of_it->can_construct(kind));
    QVERIFY(!short_of_it->construct_at(kind, {0, 0}));

    // A budget of exactly the price must be enough, which fixes the boundary together with the
    // refusal above.
    auto city = city_from_text("1\n" + std::to_string(cost) + "\n1\n0\n");
    QVERIFY(city->can_construct(kind));
    QVERIFY(city->construct_at(kind, {0, 0}));
    Building const* built = city->get_at({0, 0});
    QCOMPARE(int(built->get_type()), type);
    QCOMPARE(int(built->get_category()), category);
    QCOMPARE(built->get_cost(), cost);
    // The whole price is taken, once: the refused attempt was made on another city, so it cannot
    // affect this budget.
    QCOMPARE(city->get_budget(), 0);

    // Must stay alive until the last read_file below, since its destructor deletes the folder and
    // the saved file.
    ScratchFolder const folder;
    std::string const path = folder.path_of("city.txt");
    QVERIFY(city->save(path));
    // The saved text has the layout of the input, with the budget now 0 and the empty cell
    // replaced by the building's line.
    QCOMPARE(QString::fromStdString(read_file(path)), "1\n0\n1\n" + cell_line + "\n");
    QCOMPARE(city->file_text(), read_file(path));
}

// These tests need no event loop, so this main creates no application object.
QTEST_APPLESS_MAIN(TestBuildings)
#include "test_buildings.moc"
