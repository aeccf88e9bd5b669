// The buildings' information texts, character for character: the six worked
// examples with fixed figures, and texts of real buildings in a city.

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

using namespace model_test;

namespace {

// A home whose figures are fixed, so its texts can be compared with the worked
// examples; the text assembly is the real building's.
template <class Home>
class FixedHome : public Home {
public:
    FixedHome(City& city, int population, int maximum, int contribution, int growth)
        : Home(city, population), maximum(maximum), contribution(contribution), growth(growth)
    {
    }
    int get_max_population() const override { return maximum; }
    int get_population_growth_rate_contribution() const override { return contribution; }
    int get_population_growth() const override { return growth; }

private:
    int maximum, contribution, growth;
};

template <class Health>
class FixedHealth : public Health {
public:
    FixedHealth(City& city, int contribution) : Health(city), contribution(contribution) {}
    int get_population_growth_rate_contribution() const override { return contribution; }

private:
    int contribution;
};

template <class Mine>
class FixedMine : public Mine {
public:
    FixedMine(City& city, int revenue) : Mine(city), revenue(revenue) {}
    int get_revenue() const override { return revenue; }

private:
    int revenue;
};

QString const GROWTH_FORMULA = "(Population Growth Rate of the City * (Neighboring Health "
                               "Buildings - Neighboring Gold Mines)) / 10";

} // namespace

Q_DECLARE_METATYPE(std::shared_ptr<Building>)

class TestInformationTexts : public QObject {
    Q_OBJECT

private slots:
    void workedExamples_data();
    void workedExamples();
    void realBuildings();

private:
    City city{0};
};

void TestInformationTexts::workedExamples_data()
{
    QTest::addColumn<std::shared_ptr<Building>>("building");
    QTest::addColumn<QStringList>("longLines");
    QTest::addColumn<QStringList>("shortLines");

    QTest::newRow("apartment")
        << std::shared_ptr<Building>(new FixedHome<Apartment>(city, 300, 500, -300, 4))
        << QStringList{"Apartment",
                       "Population: 300",
                       "Max Population: 500",
                       "250 * (1 + Neighboring Residential Buildings)",
                       "Contribution to Population Growth Rate: -300",
                       "-population",
                       "Population Growth: 4 (Limited by Quota: 200)",
                       GROWTH_FORMULA}
        << QStringList{"Apartment", "Population: 300", "Max Population: 500",
                       "Contribution to Population Growth Rate: -300", "Population Growth: 4"};
    QTest::newRow("house")
        << std::shared_ptr<Building>(new FixedHome<House>(city, 20, 50, -20, -3))
        << QStringList{"House",
                       "Population: 20",
                       "Max Population: 50",
                       "50 * (1 + Neighboring Residential Buildings)",
                       "Contribution to Population Growth Rate: -20",
                       "-population",
                       "Population Growth: -3 (Limited by Quota: 30)",
                       GROWTH_FORMULA}
        << QStringList{"House", "Population: 20", "Max Population: 50",
                       "Contribution to Population Growth Rate: -20", "Population Growth: -3"};
    QTest::newRow("clinic") << std::shared_ptr<Building>(new FixedHealth<Clinic>(city, 30))
                            << QStringList{"Clinic", "Contribution to Population Growth Rate: 30",
                                           "60 / (1 + Neighboring Health Buildings)"}
                            << QStringList{"Clinic", "Contribution to Population Growth Rate: 30"};
    QTest::newRow("hospital") << std::shared_ptr<Building>(new FixedHealth<Hospital>(city, 120))
                              << QStringList{"Hospital", "Contribution to Population Growth Rate: 120",
                                             "360 / (1 + Neighboring Health Buildings)"}
                              << QStringList{"Hospital",
                                             "Contribution to Population Growth Rate: 120"};
    QTest::newRow("gold mine") << std::shared_ptr<Building>(new FixedMine<GoldMine>(city, 900))
                               << QStringList{"Gold Mine", "Revenue: 900",
                                              "2 * (Total Population + Neighboring Population)"}
                               << QStringList{"Gold Mine", "Revenue: 900"};
    QTest::newRow("silver mine") << std::shared_ptr<Building>(new FixedMine<SilverMine>(city, 450))
                                 << QStringList{"Silver Mine", "Revenue: 450",
                                                "1 * (Total Population + Neighboring Population)"}
                                 << QStringList{"Silver Mine", "Revenue: 450"};
}

void TestInformationTexts::workedExamples()
{
    QFETCH(std::shared_ptr<Building>, building);
    QFETCH(QStringList, longLines);
    QFETCH(QStringList, shortLines);
    // Lines joined by single line feeds, none after the last.
    QCOMPARE(QString::fromStdString(building->get_long_information()), longLines.join('\n'));
    QCOMPARE(QString::fromStdString(building->get_short_information()), shortLines.join('\n'));
}

void TestInformationTexts::realBuildings()
{
    // A house of 0 next to a clinic; a full house of 80 whose apartment is
    // then demolished; a gold mine beside the first house.
    auto town = city_from_text("3 0 1  5 0 1 0  6 0 0 0  5 80 4 0");
    QVERIFY(town->demolish_at({1, 0}));
    // Rate: clinic 60, homes 0 and -80: -20. The empty house would shrink by
    // (1 - 0) * -20 / 10 = -2, but it has nobody to lose: the next turn
    // leaves it at 0, and so does its growth.
    QCOMPARE(town->get_population_growth_rate(), -20);
    QCOMPARE(town->get_at({0, 0})->get_short_information(),
             std::string("House\nPopulation: 0\nMax Population: 50\n"
                         "Contribution to Population Growth Rate: 0\nPopulation Growth: 0"));
    // The house at (2, 0) lost its apartment: maximum 50, quota -30 until the
    // next turn. Growth: (0 - 1) * -20 / 10 = 2, capped by the quota.
    std::string const over = town->get_at({2, 0})->get_long_information();
    QCOMPARE(over, std::string("House\nPopulation: 80\nMax Population: 50\n"
                               "50 * (1 + Neighboring Residential Buildings)\n"
                               "Contribution to Population Growth Rate: -80\n-population\n"
                               "Population Growth: -30 (Limited by Quota: -30)\n") +
                       GROWTH_FORMULA.toStdString());
    // Total population 80 plus the neighbour's 80, twice.
    QCOMPARE(town->get_at({2, 1})->get_short_information(), std::string("Gold Mine\nRevenue: 320"));

    // Two buildings in the same state tell the same story.
    auto twin = city_from_text("3 0 1  5 0 1 0  0 0 0  5 80 4 0");
    QCOMPARE(twin->get_at({0, 0})->get_long_information(),
             town->get_at({0, 0})->get_long_information());
}

QTEST_APPLESS_MAIN(TestInformationTexts)
#include "test_information_texts.moc"
