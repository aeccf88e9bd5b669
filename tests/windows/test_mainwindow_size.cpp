// The game window's size: it opens at its full size and cannot be made so
// small that a button of the top bar, the side menu or the save button loses
// part of its text or picture; lower than the full tool icons need, the
// icons shrink, so that the window fits a 768-pixel screen.

#include "City.h"
#include "HighDensity.h"
#include "WindowTestSupport.h"
#include "MainWindow.h"

#include <QAbstractButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

class TestMainWindowSize : public QObject {
    Q_OBJECT

public:
    // The game's own scaling, so that the run at 144 dpi scales like the game.
    static void initMain() { enable_high_density_scaling(); }

private slots:
    void initTestCase() { prepare_window_tests(); }

    void opensAtItsFullSize();
    void iconsShrinkOnlyAsFarAsTheHeightAsks();
    void fullIconsAtTheHeightTheyNeed_data();
    void fullIconsAtTheHeightTheyNeed();
    void buttonsStayWholeWhenShrunk_data();
    void buttonsStayWholeWhenShrunk();
};

namespace {

QSize const INITIAL_SIZE(1528, 948);
constexpr int FULL_ICON_PX = 150;
// The building pictures' own size, the least the icons shrink to.
constexpr int SMALLEST_ICON_PX = 75;
// The icons shrink in steps of this many pixels.
constexpr int ICON_STEP_PX = 25;
// A 1366 x 768 laptop screen less a window manager's title bar and a panel.
constexpr int LAPTOP_WINDOW_HEIGHT_PX = 700;
// Far more ticks than the side menu's slide needs.
constexpr int TICK_LIMIT = 100;

std::unique_ptr<MainWindow> shown_game_window()
{
    auto window = std::make_unique<MainWindow>(new City(10));
    // The test ticks the window itself.
    window->findChild<QTimer*>()->stop();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qFatal("the game window was never shown");
    return window;
}

} // namespace

void TestMainWindowSize::opensAtItsFullSize()
{
    std::unique_ptr<MainWindow> const window = shown_game_window();
    QCOMPARE(window->size(), INITIAL_SIZE);
    QVERIFY(window->minimumWidth() <= INITIAL_SIZE.width());
    QVERIFY(window->minimumHeight() <= INITIAL_SIZE.height());
    for (QToolButton const* button : window->findChild<QWidget*>(QStringLiteral("side_menu_innermost"))
                                         ->findChildren<QToolButton*>())
        QCOMPARE(button->iconSize(), QSize(FULL_ICON_PX, FULL_ICON_PX));
}

// From the full height down to the least, the icons keep their full size as
// long as they can, never grow as the window gets lower, and end at the
// pictures' own size, low enough for a laptop's screen.
void TestMainWindowSize::iconsShrinkOnlyAsFarAsTheHeightAsks()
{
    std::unique_ptr<MainWindow> const window = shown_game_window();
    QList<QToolButton*> const tools =
        window->findChild<QWidget*>(QStringLiteral("side_menu_innermost"))->findChildren<QToolButton*>();
    QVERIFY(window->minimumHeight() <= LAPTOP_WINDOW_HEIGHT_PX);
    int last_side = FULL_ICON_PX;
    for (int height = INITIAL_SIZE.height(); height >= window->minimumHeight(); --height) {
        window->resize(INITIAL_SIZE.width(), height);
        int const side = tools.first()->iconSize().width();
        for (QToolButton const* tool : tools)
            QCOMPARE(tool->iconSize(), QSize(side, side));
        QVERIFY2(side <= last_side, qPrintable(QStringLiteral("larger icons at height %1").arg(height)));
        if (height == INITIAL_SIZE.height())
            QCOMPARE(side, FULL_ICON_PX);
        last_side = side;
    }
    QCOMPARE(last_side, SMALLEST_ICON_PX);
}

void TestMainWindowSize::fullIconsAtTheHeightTheyNeed_data()
{
    QTest::addColumn<int>("below_need");
    QTest::addColumn<int>("side");
    QTest::newRow("exactly the height they need") << 0 << FULL_ICON_PX;
    QTest::newRow("a pixel lower") << 1 << FULL_ICON_PX - ICON_STEP_PX;
}

// The height the full icons need is the tool panel's least height with them,
// plus what the window keeps above and below the menu.
void TestMainWindowSize::fullIconsAtTheHeightTheyNeed()
{
    QFETCH(int, below_need);
    QFETCH(int, side);
    std::unique_ptr<MainWindow> const window = shown_game_window();
    auto* const menu = window->findChild<QWidget*>(QStringLiteral("side_menu"));
    auto* const panel = window->findChild<QWidget*>(QStringLiteral("side_menu_move"));
    QList<QToolButton*> const tools = panel->findChildren<QToolButton*>();
    QCOMPARE(tools.first()->iconSize().width(), FULL_ICON_PX);
    int const need = panel->minimumSizeHint().height() + window->height() - menu->height();
    QVERIFY(need < INITIAL_SIZE.height());
    window->resize(INITIAL_SIZE.width(), need - below_need);
    QCOMPARE(window->height(), need - below_need);
    for (QToolButton const* tool : tools)
        QCOMPARE(tool->iconSize(), QSize(side, side));
}

void TestMainWindowSize::buttonsStayWholeWhenShrunk_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::newRow("far too small") << QSize(1, 1);
    QTest::newRow("narrow") << QSize(1, INITIAL_SIZE.height());
    QTest::newRow("low") << QSize(INITIAL_SIZE.width(), 1);
    QTest::newRow("a little smaller") << INITIAL_SIZE - QSize(300, 100);
    QTest::newRow("a laptop's screen") << QSize(1366, LAPTOP_WINDOW_HEIGHT_PX);
}

// Each button shown at least at the size its text and picture need, and not
// cut by the window's edge, the sliding panel's edge or another widget.
void TestMainWindowSize::buttonsStayWholeWhenShrunk()
{
    QFETCH(QSize, asked);
    std::unique_ptr<MainWindow> const window = shown_game_window();
    window->resize(asked);
    QCOMPARE(window->size(), asked.expandedTo(window->minimumSize()));

    window->set_side_menu_status(MainWindow::OPENING);
    for (int tick = 0; tick < TICK_LIMIT && window->get_side_menu_status() != MainWindow::SHOWN; ++tick) {
        window->main_loop();
        // The layouts follow the menu's new width between ticks, as in play.
        QCoreApplication::processEvents();
    }
    QCOMPARE(window->get_side_menu_status(), MainWindow::SHOWN);

    QList<QAbstractButton*> const buttons = window->findChildren<QAbstractButton*>();
    QCOMPARE(buttons.size(), 13);  // four in the top bar, eight tools, save
    for (QAbstractButton const* button : buttons) {
        QString const fault = button_fault(*button);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
}

QTEST_MAIN(TestMainWindowSize)
#include "test_mainwindow_size.moc"
