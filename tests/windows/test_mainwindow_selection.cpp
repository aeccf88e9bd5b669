// The game window's tool and overlay selection as the player sees it: which
// tool is taken, the fall-back to navigating when the city cannot pay, and
// which single button of each group is highlighted afterwards, and described
// as selected to a screen reader.

#include "City.h"
#include "WindowTestSupport.h"
#include "MainWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

// Each test opens a fresh window on a city read from text, presses buttons by object name, and
// compares what the window reports as selected with the styles its buttons really wear. open_city
// must come first in a test, since click and the comparisons go through the shared window pointer,
// which cleanup empties again. The data slots fill tables of budgets, buttons and expected
// results, and the slot of the same name runs once per row. The metatype declarations let the two
// enums travel through those tables.
Q_DECLARE_METATYPE(MainWindow::SideMenuButton)
Q_DECLARE_METATYPE(MainWindow::OverlayButton)

namespace {

// Object names looked up at run time. Their order matters, because the lists of selected buttons
// are built in array order and compared in that order.
char const* const TOOL_BUTTONS[] = {"btn_clinic", "btn_hospital", "btn_silver", "btn_gold",
                                    "btn_house",  "btn_apartment", "btn_destruct", "btn_navigate"};
char const* const OVERLAY_BUTTONS[] = {"btn_overlay_normal", "btn_overlay_type", "btn_overlay_neighbor"};

// The buttons of the group that wear the selected style; every other one must
// wear the released style.
template <std::size_t N>
QStringList highlighted(QWidget const& window, char const* const (&group)[N])
{
    // No selected button gives an empty list and two give two names, so comparing with a one-name
    // list checks both the right highlight and the absence of others.
    QStringList selected;
    for (char const* name : group) {
        // A button in neither style adds an entry such as "btn_gold wears ...", which matches no
        // expected name, so the comparison fails and its message shows the stray style.
        QString const style = style_of(window, name);
        if (style == MainWindow::BTN_SELECTED_STYLE)
            selected.append(QLatin1String(name));
        else if (style != MainWindow::BTN_RELEASED_STYLE)
            selected.append(QStringLiteral("%1 wears %2").arg(name, style));
    }
    return selected;
}

} // namespace

class TestMainWindowSelection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepare_window_tests(); }
    // Qt Test calls this after every row, even a failed one, so no selection carries over into the
    // next.
    void cleanup() { window.reset(); }

    void starts_navigating_with_normal_overlay();
    void tool_buttons_show_names_and_costs_data();
    void tool_buttons_show_names_and_costs();
    void tool_selection_follows_budget_data();
    void tool_selection_follows_budget();
    void building_tool_stays_while_budget_covers_another();
    void overlay_selection_highlights_one_button_data();
    void overlay_selection_highlights_one_button();
    void next_advances_turn_and_adds_revenue();
    void selection_is_told_to_screen_readers_data();
    void selection_is_told_to_screen_readers();

private:
    // A game window on a city read from a file, its tick stopped so that
    // nothing but the test touches it.
    void open_city(QByteArray const& text);
    void click(char const* object_name);

    // Removed from disk together with the test object; every city is written here under the same
    // file name.
    QTemporaryDir folder;
    std::unique_ptr<MainWindow> window;
};

void TestMainWindowSelection::open_city(QByteArray const& text)
{
    // The file has to exist before City is constructed from its path.
    QString const path = write_file(folder, QStringLiteral("city.txt"), text);
    window = std::make_unique<MainWindow>(new City(path.toStdString()));
    // Searching without a name relies on the QTimer found being the one that ticks the window.
    window->findChild<QTimer*>()->stop();
}

void TestMainWindowSelection::click(char const* object_name)
{
    // The search is recursive, so a button nested deep in the side menu is found by name alone.
    auto* button = window->findChild<QAbstractButton*>(QLatin1String(object_name));
    QVERIFY2(button != nullptr, object_name);
    // Works while the side menu is hidden, since click() needs an enabled button, not a visible
    // one.
    button->click();
}

void TestMainWindowSelection::starts_navigating_with_normal_overlay()
{
    open_city(empty_city_text(10, 150));
    QCOMPARE(window->get_selected_side_menu_button(), MainWindow::NAVIGATE);
    QCOMPARE(window->get_selected_overlay_button(), MainWindow::NORMAL);
    QCOMPARE(window->get_side_menu_status(), MainWindow::HIDDEN);
    // The menu is hidden by a maximum width of 0, not by removing its buttons, which is why the
    // tests can press tools without opening it.
    QCOMPARE(window->findChild<QWidget*>(QStringLiteral("side_menu"))->maximumWidth(), 0);
    // State and styles are compared separately, so a window that records a tool without restyling
    // its button fails here.
    QCOMPARE(highlighted(*window, TOOL_BUTTONS), QStringList{"btn_navigate"});
    QCOMPARE(highlighted(*window, OVERLAY_BUTTONS), QStringList{"btn_overlay_normal"});
    QCOMPARE(window->windowTitle(), QStringLiteral("Quillmere"));
}

void TestMainWindowSelection::tool_buttons_show_names_and_costs_data()
{
    // The columns must be QString, because Qt Test stores a string literal in a row as a QString.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    // The prices shown here are also the limits in tool_selection_follows_budget_data, so a new
    // price has to change in both tables.
    QTest::newRow("clinic") << "btn_clinic" << "Clinic $50";
    QTest::newRow("hospital") << "btn_hospital" << "Hospital $500";
    QTest::newRow("silver mine") << "btn_silver" << "Silver Mine $50";
    QTest::newRow("gold mine") << "btn_gold" << "Gold Mine $400";
    QTest::newRow("house") << "btn_house" << "House $50";
    QTest::newRow("apartment") << "btn_apartment" << "Apartment $300";
    QTest::newRow("remove") << "btn_destruct" << "Remove";
    QTest::newRow("navigate") << "btn_navigate" << "Navigate";
}

// QIcon::actualSize can return less than the size asked for but not more, so the last comparison
// fails if a picture is smaller than its icon area.
void TestMainWindowSelection::tool_buttons_show_names_and_costs()
{
    QFETCH(QString, button);
    QFETCH(QString, text);
    open_city(empty_city_text(10, 150));
    auto const* tool = window->findChild<QAbstractButton*>(button);
    QCOMPARE(tool->text(), text);
    // Every picture fills the button's icon area, the small building
    // pictures enlarged with their pixels kept sharp.
    QCOMPARE(tool->icon().actualSize(tool->iconSize()), tool->iconSize());
}

void TestMainWindowSelection::tool_selection_follows_budget_data()
{
    QTest::addColumn<int>("budget");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<MainWindow::SideMenuButton>("selected");
    QTest::addColumn<QString>("highlighted_button");

    using B = MainWindow::SideMenuButton;
    // A budget equal to the price is enough: 50 takes the clinic, 49 falls back to navigating.
    QTest::newRow("clinic at exactly its cost") << 50 << "btn_clinic" << 1 << B::CLINIC << "btn_clinic";
    QTest::newRow("clinic one short") << 49 << "btn_clinic" << 1 << B::NAVIGATE << "btn_navigate";
    QTest::newRow("house one short") << 49 << "btn_house" << 1 << B::NAVIGATE << "btn_navigate";
    QTest::newRow("hospital at exactly its cost") << 500 << "btn_hospital" << 1 << B::HOSPITAL << "btn_hospital";
    QTest::newRow("gold mine one short") << 399 << "btn_gold" << 1 << B::NAVIGATE << "btn_navigate";
    QTest::newRow("apartment at exactly its cost") << 300 << "btn_apartment" << 1 << B::APARTMENT
                                                   << "btn_apartment";
    QTest::newRow("silver mine in debt") << -20 << "btn_silver" << 1 << B::NAVIGATE << "btn_navigate";
    // Remove and navigate have no price, so they are taken at 0 and at -20 alike.
    QTest::newRow("remove with no money") << 0 << "btn_destruct" << 1 << B::DESTRUCT << "btn_destruct";
    QTest::newRow("remove in debt") << -20 << "btn_destruct" << 1 << B::DESTRUCT << "btn_destruct";
    QTest::newRow("navigate in debt") << -20 << "btn_navigate" << 1 << B::NAVIGATE << "btn_navigate";
    // A second click keeps the tool; the buttons do not toggle.
    QTest::newRow("house clicked twice") << 150 << "btn_house" << 2 << B::HOUSE << "btn_house";
    QTest::newRow("remove clicked twice") << 0 << "btn_destruct" << 2 << B::DESTRUCT << "btn_destruct";
}

// With a budget of 49 and the clinic, remove is selected first, then the click falls back to
// navigate. Had the remove highlight stayed, the list would hold two names and fail. The remove
// rows start from navigate instead, so that their click also changes something.
void TestMainWindowSelection::tool_selection_follows_budget()
{
    QFETCH(int, budget);
    QFETCH(QString, button);
    QFETCH(int, clicks);
    QFETCH(MainWindow::SideMenuButton, selected);
    QFETCH(QString, highlighted_button);

    open_city(empty_city_text(4, budget));
    // Start from another tool, so that a refused choice has a highlight to clear.
    window->on_side_menu_button_clicked(button == "btn_destruct" ? MainWindow::NAVIGATE : MainWindow::DESTRUCT);
    for (int i = 0; i < clicks; ++i)
        click(button.toLatin1().constData());

    QCOMPARE(window->get_selected_side_menu_button(), selected);
    QCOMPARE(highlighted(*window, TOOL_BUTTONS), QStringList{highlighted_button});
    // Choosing a tool spends nothing; the money goes when something is built.
    QCOMPARE(window->get_city()->get_budget(), budget);
}

void TestMainWindowSelection::building_tool_stays_while_budget_covers_another()
{
    // After every construction the map view selects the same tool again.
    open_city(empty_city_text(4, 100));
    click("btn_house");
    // Built directly on the city, so the window has not yet reacted. The call after it stands in
    // for the map view and must come second, as the choice is judged against the reduced budget:
    // 100 - 50 leaves 50, just enough for another house.
    QVERIFY(window->get_city()->construct_at(Building::HOUSE, {0, 0}));
    window->on_side_menu_button_clicked(MainWindow::HOUSE);
    QCOMPARE(window->get_selected_side_menu_button(), MainWindow::HOUSE);
    QCOMPARE(highlighted(*window, TOOL_BUTTONS), QStringList{"btn_house"});

    // The second house takes the last 50, so selecting the tool again is refused.
    QVERIFY(window->get_city()->construct_at(Building::HOUSE, {0, 1}));
    window->on_side_menu_button_clicked(MainWindow::HOUSE);
    QCOMPARE(window->get_city()->get_budget(), 0);
    QCOMPARE(window->get_selected_side_menu_button(), MainWindow::NAVIGATE);
    QCOMPARE(highlighted(*window, TOOL_BUTTONS), QStringList{"btn_navigate"});
}

void TestMainWindowSelection::overlay_selection_highlights_one_button_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<MainWindow::OverlayButton>("selected");
    QTest::newRow("normal") << "btn_overlay_normal" << MainWindow::NORMAL;
    QTest::newRow("type again") << "btn_overlay_type" << MainWindow::TYPE;
    QTest::newRow("neighbor") << "btn_overlay_neighbor" << MainWindow::NEIGHBOR;
}

void TestMainWindowSelection::overlay_selection_highlights_one_button()
{
    QFETCH(QString, button);
    QFETCH(MainWindow::OverlayButton, selected);
    open_city(empty_city_text(4, 150));
    // Leaving the initial overlay first makes the "normal" row a real change back, and makes "type
    // again" a repeated click.
    click("btn_overlay_type");
    click(button.toLatin1().constData());

    QCOMPARE(window->get_selected_overlay_button(), selected);
    QCOMPARE(highlighted(*window, OVERLAY_BUTTONS), QStringList{button});
    // Overlays leave the tool alone.
    QCOMPARE(highlighted(*window, TOOL_BUTTONS), QStringList{"btn_navigate"});
}

// The text gives size 2, budget 64 and turn 5, then the four cells row by row: "5 19" is the house
// with its residents, 1 the clinic, 3 the silver mine and 0 the empty cell at (1, 1).
void TestMainWindowSelection::next_advances_turn_and_adds_revenue()
{
    // Turn 5, budget 64: a house of 19 at (0, 0), a clinic at (0, 1) and a
    // silver mine at (1, 0), which earns the 19 residents twice, as city
    // population and as its neighbour's.
    open_city("2\n64\n5\n5 19\n1\n3\n0\n");
    City const& city = *window->get_city();

    click("btn_next");
    QCOMPARE(city.get_turn(), 6);
    // 64 + 38 = 102, so the turn brings in the mine's revenue and nothing else changes the budget.
    QCOMPARE(city.get_budget(), 64 + 2 * 19);
    click("btn_next");
    QCOMPARE(city.get_turn(), 7);
}

void TestMainWindowSelection::selection_is_told_to_screen_readers_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QStringList>("described");
    QTest::newRow("at start") << "" << QStringList{"btn_navigate", "btn_overlay_normal"};
    QTest::newRow("house") << "btn_house" << QStringList{"btn_house", "btn_overlay_normal"};
    // The hospital costs 500 and the city has 150, so navigate must be the tool described.
    QTest::newRow("hospital, unaffordable") << "btn_hospital" << QStringList{"btn_navigate", "btn_overlay_normal"};
    QTest::newRow("remove") << "btn_destruct" << QStringList{"btn_destruct", "btn_overlay_normal"};
    QTest::newRow("type overlay") << "btn_overlay_type" << QStringList{"btn_navigate", "btn_overlay_type"};
    QTest::newRow("neighbour overlay") << "btn_overlay_neighbor" << QStringList{"btn_navigate", "btn_overlay_neighbor"};
}

// The selected tool and overlay are described as "Selected"; the buttons
// stay plain buttons that never take the keyboard, so nothing looks or acts
// otherwise.
void TestMainWindowSelection::selection_is_told_to_screen_readers()
{
    QFETCH(QString, clicked);
    QFETCH(QStringList, described);
    open_city(empty_city_text(3, 150));
    if (!clicked.isEmpty())
        click(clicked.toLatin1().constData());

    // Tools go in before overlays, and the expected lists name the tool first for the same reason.
    QStringList buttons;
    for (char const* name : TOOL_BUTTONS)
        buttons << QLatin1String(name);
    for (char const* name : OVERLAY_BUTTONS)
        buttons << QLatin1String(name);
    QStringList selected;
    for (QString const& name : buttons) {
        auto* button = window->findChild<QAbstractButton*>(name);
        // Qt keeps ownership of the interface, so it is not deleted here.
        QAccessibleInterface* const about = QAccessible::queryAccessibleInterface(button);
        QString const description = about->text(QAccessible::Description);
        // Only two descriptions are accepted, "Selected" or none; other text ends the test and is
        // printed.
        if (description == QStringLiteral("Selected"))
            selected << name;
        else
            QVERIFY2(description.isEmpty(), qPrintable(description));
        // A checkable state would have a screen reader present the button as a toggle.
        QVERIFY(!about->state().checkable);
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
    QCOMPARE(selected, described);
}

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestMainWindowSelection)
#include "test_mainwindow_selection.moc"
