// The map view as a screen reader meets it: a name, and the statistics panel
// as its description, line for line as painted, announced when it changes.

#include "ViewTestSupport.h"
#include "GameWidget.h"
#include "MainWindow.h"

#include <QAccessible>
#include <QTest>

class TestMapAccessibility : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void namedAndDescribedByTheStatistics();
    void describedBeforeTheFirstPaint();
    void descriptionFollowsTheCity_data();
    void descriptionFollowsTheCity();
};

namespace {

// The description events sent for each object since the test began.
QList<QObject*> described;

void record_update(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::DescriptionChanged)
        described << event->object();
}

QString description_of(GameWidget& map)
{
    QAccessibleInterface* const map_interface = QAccessible::queryAccessibleInterface(&map);
    return map_interface == nullptr ? QString() : map_interface->text(QAccessible::Description);
}

// The panel's lines as the map paints them, from the city's figures.
QString expected_description(City const& city)
{
    return QStringLiteral("Turn %1: $%2\nRevenue: %3\nMax Population: %4\nPopulation: %5\n"
                          "Population Change: %6\nPopulation Growth Rate: %7")
        .arg(city.get_turn()).arg(city.get_budget()).arg(city.get_revenue()).arg(city.get_max_population())
        .arg(city.get_population()).arg(city.get_population_growth()).arg(city.get_population_growth_rate());
}

}  // namespace

// Qt passes accessibility events on only while a screen reader listens,
// as one now does.
void TestMapAccessibility::init()
{
    described.clear();
    QAccessible::setActive(true);
    QAccessible::installUpdateHandler(record_update);
}

void TestMapAccessibility::cleanup()
{
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::setActive(false);
}

void TestMapAccessibility::namedAndDescribedByTheStatistics()
{
    GameFixture game(3, -25, {{{1, 1}, Building::HOUSE}});
    QAccessibleInterface* const map_interface = QAccessible::queryAccessibleInterface(game.map);
    QVERIFY(map_interface != nullptr);
    QCOMPARE(map_interface->text(QAccessible::Name), QStringLiteral("City map"));
    QString const description = map_interface->text(QAccessible::Description);
    QCOMPARE(description, expected_description(*game.city));
    QVERIFY(description.startsWith(QStringLiteral("Turn 1: $-25\nRevenue: ")));
}

// A screen reader may read the map view before it has ever been painted.
void TestMapAccessibility::describedBeforeTheFirstPaint()
{
    auto* const city = new City(3);
    QVERIFY(city->construct_at(Building::HOUSE, {1, 1}));
    MainWindow const window(city);  // never shown, so never painted
    auto* const map = dynamic_cast<GameWidget*>(window.centralWidget());
    QVERIFY(map != nullptr);
    QCOMPARE(description_of(*map), expected_description(*city));
}

enum Change { BUILT, NEXT_TURN, NOTHING };
Q_DECLARE_METATYPE(Change)

void TestMapAccessibility::descriptionFollowsTheCity_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("a house built") << BUILT;
    QTest::newRow("the next turn") << NEXT_TURN;
    QTest::newRow("nothing changed") << NOTHING;
}

// The description is brought up to date by the frame that paints the new
// figures, and only a changed one is announced.
void TestMapAccessibility::descriptionFollowsTheCity()
{
    QFETCH(Change, change);
    GameFixture game(5, 1000, {{{1, 1}, Building::HOUSE}, {{1, 2}, Building::GOLD_MINE}});
    game.map->loop();
    QString const before = description_of(*game.map);
    described.clear();

    switch (change) {
    case BUILT: QVERIFY(game.city->construct_at(Building::HOUSE, {3, 3})); break;
    case NEXT_TURN: game.city->move_to_next_turn(); break;
    case NOTHING: break;
    }
    game.map->loop();

    QCOMPARE(description_of(*game.map), expected_description(*game.city));
    QCOMPARE(description_of(*game.map) != before, change != NOTHING);
    // The offscreen platform has no accessibility bridge, so Qt drops every
    // event there; on a desktop platform (QT_QPA_PLATFORM=xcb, as the test's
    // run on a virtual X screen has it) it passes them on.
    if (!QAccessible::isActive())
        QSKIP("no accessibility bridge on this platform to announce the change");
    QCOMPARE(described.count(game.map), change == NOTHING ? 0 : 1);
}

QTEST_MAIN(TestMapAccessibility)
#include "test_map_accessibility.moc"
