// The game window's tick: how many ticks it takes to show and to hide the
// tool panel, from every position the player can leave it in, that a screen
// reader hears of the tool buttons only while they can be on the screen, and
// that the window's own timer drives the map view, a held camera key panning
// it one step a tick.

#include "City.h"
#include "GameWidget.h"
#include "WindowTestSupport.h"
#include "MainWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

Q_DECLARE_METATYPE(MainWindow::SideMenuStatus)

namespace {

// Far more ticks than any slide needs; reaching it means the slide never ends.
constexpr int TICK_LIMIT = 200;

// The panel's x inside its container: where it starts, part-way in, how far
// it moves a tick, and from where on it is out of sight.
constexpr int START_X = 303;
constexpr int STEP_X = 10;
constexpr int HIDDEN_X = 400;

} // namespace

class TestMainWindowSlide : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepare_window_tests(); }
    void init();
    void cleanup() { window.reset(); }

    void slide_settles_after_exact_ticks_data();
    void slide_settles_after_exact_ticks();
    void closing_while_hidden();
    void closing_interrupts_opening();
    void panel_keeps_its_container_size();
    void hidden_menu_is_not_reported_as_showing();
    void timer_drives_the_map();

private:
    // Requests the state and ticks until the tick has settled it into another
    // state; returns the number of ticks, counting the settling one.
    int ticks_to_settle(MainWindow::SideMenuStatus request);
    void tick(int count);
    int panel_x() const { return panel->x(); }
    // The tool buttons that accessibility reports as invisible, of eight.
    int invisible_tool_buttons() const;

    std::unique_ptr<MainWindow> window;
    QWidget* side_menu = nullptr;
    QWidget* panel = nullptr;
};

void TestMainWindowSlide::init()
{
    window = std::make_unique<MainWindow>(new City(10));
    // The test drives the tick itself, one call at a time.
    window->findChild<QTimer*>()->stop();
    side_menu = window->findChild<QWidget*>(QStringLiteral("side_menu"));
    panel = window->findChild<QWidget*>(QStringLiteral("side_menu_move"));
    QVERIFY(side_menu != nullptr && panel != nullptr);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

int TestMainWindowSlide::ticks_to_settle(MainWindow::SideMenuStatus request)
{
    window->set_side_menu_status(request);
    int ticks = 0;
    while (window->get_side_menu_status() == request && ticks < TICK_LIMIT) {
        window->main_loop();
        ++ticks;
    }
    return ticks;
}

void TestMainWindowSlide::tick(int count)
{
    for (int i = 0; i < count; ++i)
        window->main_loop();
}

void TestMainWindowSlide::slide_settles_after_exact_ticks_data()
{
    QTest::addColumn<QVector<MainWindow::SideMenuStatus>>("earlier_slides");
    QTest::addColumn<MainWindow::SideMenuStatus>("request");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<MainWindow::SideMenuStatus>("settled");
    QTest::addColumn<int>("settled_x");
    QTest::addColumn<int>("settled_max_width");

    using S = MainWindow::SideMenuStatus;
    // The panel starts part-way in at 303: 30 steps to 3, one short step to 0.
    QTest::newRow("first opening") << QVector<S>{} << S::OPENING << 32 << S::SHOWN << 0 << 400;
    QTest::newRow("full closing") << QVector<S>{S::OPENING} << S::CLOSING << 41 << S::HIDDEN << 400 << 0;
    QTest::newRow("later opening from 400")
        << QVector<S>{S::OPENING, S::CLOSING} << S::OPENING << 41 << S::SHOWN << 0 << 400;
}

void TestMainWindowSlide::slide_settles_after_exact_ticks()
{
    QFETCH(QVector<MainWindow::SideMenuStatus>, earlier_slides);
    QFETCH(MainWindow::SideMenuStatus, request);
    QFETCH(int, ticks);
    QFETCH(MainWindow::SideMenuStatus, settled);
    QFETCH(int, settled_x);
    QFETCH(int, settled_max_width);

    for (MainWindow::SideMenuStatus earlier : earlier_slides)
        QVERIFY(ticks_to_settle(earlier) < TICK_LIMIT);

    QCOMPARE(ticks_to_settle(request), ticks);
    QCOMPARE(window->get_side_menu_status(), settled);
    QCOMPARE(panel_x(), settled_x);
    QCOMPARE(side_menu->maximumWidth(), settled_max_width);

    // A settled state stays put: further ticks move nothing.
    tick(5);
    QCOMPARE(window->get_side_menu_status(), settled);
    QCOMPARE(panel_x(), settled_x);
}

// Pointer moves far from the edge ask to close even a hidden panel; it only
// slides on out of sight and stays hidden.
void TestMainWindowSlide::closing_while_hidden()
{
    QVERIFY(ticks_to_settle(MainWindow::CLOSING) < TICK_LIMIT);
    QCOMPARE(window->get_side_menu_status(), MainWindow::HIDDEN);
    QVERIFY(panel_x() >= HIDDEN_X);
    QCOMPARE(side_menu->maximumWidth(), 0);

    int const settled_x = panel_x();
    tick(5);
    QCOMPARE(window->get_side_menu_status(), MainWindow::HIDDEN);
    QCOMPARE(panel_x(), settled_x);
}

void TestMainWindowSlide::closing_interrupts_opening()
{
    window->set_side_menu_status(MainWindow::OPENING);
    tick(10);
    QCOMPARE(panel_x(), START_X - 10 * STEP_X);

    // The panel slides back from where it is, and on out of sight.
    window->set_side_menu_status(MainWindow::CLOSING);
    tick(1);
    QCOMPARE(panel_x(), START_X - 9 * STEP_X);
    QVERIFY(ticks_to_settle(MainWindow::CLOSING) < TICK_LIMIT);
    QCOMPARE(window->get_side_menu_status(), MainWindow::HIDDEN);
    QVERIFY(panel_x() >= HIDDEN_X);
    QCOMPARE(side_menu->maximumWidth(), 0);

    // The next opening shows it whole.
    QVERIFY(ticks_to_settle(MainWindow::OPENING) < TICK_LIMIT);
    QCOMPARE(window->get_side_menu_status(), MainWindow::SHOWN);
    QCOMPARE(panel_x(), 0);
    QCOMPARE(side_menu->maximumWidth(), 400);
}

void TestMainWindowSlide::panel_keeps_its_container_size()
{
    QCOMPARE(ticks_to_settle(MainWindow::OPENING), 32);
    // Let the layout hand the widened container its room.
    QCoreApplication::processEvents();
    window->main_loop();
    QVERIFY(side_menu->width() > 0);
    QCOMPARE(panel->size(), side_menu->size());

    window->resize(window->width() - 100, window->height() - 100);
    QCoreApplication::processEvents();
    window->main_loop();
    QCOMPARE(panel->size(), side_menu->size());
}

int TestMainWindowSlide::invisible_tool_buttons() const
{
    QList<QAbstractButton*> const buttons = panel->findChildren<QAbstractButton*>();
    return int(std::count_if(buttons.begin(), buttons.end(), [](QAbstractButton* button) {
        return QAccessible::queryAccessibleInterface(button)->state().invisible;
    }));
}

void TestMainWindowSlide::hidden_menu_is_not_reported_as_showing()
{
    constexpr int TOOL_BUTTONS = 8;
    QCOMPARE(panel->findChildren<QAbstractButton*>().size(), TOOL_BUTTONS);
    QCOMPARE(invisible_tool_buttons(), TOOL_BUTTONS);
    // From the first tick of an opening the panel can be seen.
    window->set_side_menu_status(MainWindow::OPENING);
    tick(1);
    QCOMPARE(invisible_tool_buttons(), 0);
    QVERIFY(ticks_to_settle(MainWindow::OPENING) < TICK_LIMIT);
    QCOMPARE(invisible_tool_buttons(), 0);
    // Still partly in sight while it slides away; gone once hidden.
    window->set_side_menu_status(MainWindow::CLOSING);
    tick(20);
    QCOMPARE(invisible_tool_buttons(), 0);
    QVERIFY(ticks_to_settle(MainWindow::CLOSING) < TICK_LIMIT);
    QCOMPARE(window->get_side_menu_status(), MainWindow::HIDDEN);
    QCOMPARE(invisible_tool_buttons(), TOOL_BUTTONS);
    // A closing request while hidden slides nothing into sight.
    window->set_side_menu_status(MainWindow::CLOSING);
    tick(3);
    QCOMPARE(invisible_tool_buttons(), TOOL_BUTTONS);
}

QTEST_MAIN(TestMainWindowSlide)
#include "test_mainwindow_slide.moc"

// Nothing but the window's own 20 ms timer ticks here: a held W pans the map
// up one step on every tick, however many ticks the machine manages, and
// released it stops. Each look reads the tick count and the camera together.
void TestMainWindowSlide::timer_drives_the_map()
{
    auto* const map = dynamic_cast<GameWidget*>(window->centralWidget());
    QVERIFY(map != nullptr);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->findChild<QTimer*>()->start();
    int const step = GameWidget::camera_step(map->get_zoom());

    int const start_y = map->get_camera_y();
    QTest::keyPress(window->windowHandle(), Qt::Key_W);
    QTRY_VERIFY(map->get_camera_y() < start_y);
    int const held_tick = map->get_tick_count();
    int const held_y = map->get_camera_y();
    QTRY_VERIFY(map->get_tick_count() >= held_tick + 3);
    QCOMPARE(map->get_camera_y(), held_y - (map->get_tick_count() - held_tick) * step);

    QTest::keyRelease(window->windowHandle(), Qt::Key_W);
    int const released_tick = map->get_tick_count();
    int const released_y = map->get_camera_y();
    QTRY_VERIFY(map->get_tick_count() >= released_tick + 3);
    QCOMPARE(map->get_camera_y(), released_y);
}
