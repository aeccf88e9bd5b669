// The windows on a real X screen under a window manager, as a player opens
// them: the start window as main shows it, then a new city's game window.
// Each must lie wholly on the screen's free area with its frame, keep its own
// size where that fits, open maximised where it does not, and show every
// button whole. A message about a file shows its whole path. run_with_window_manager.sh starts the X server (of a given
// size and density) and the window manager around this program.

#include "HighDensity.h"
#include "MainWindow.h"
#include "MenuWindow.h"
#include "PlayerMessage.h"
#include "ScreenFit.h"
#include "WindowTestSupport.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QtTest>

class TestScreenFit : public QObject {
    Q_OBJECT

public:
    // The game's own scaling, from the X screen's density.
    static void initMain() { enable_high_density_scaling(); }

private slots:
    void initTestCase();
    void cleanup() { close_game_windows(); }

    void windowsFitTheScreen();
    void messagesShowTheWholePath_data();
    void messagesShowTheWholePath();

private:
    QRect free_area;     // the screen less the desktop's panels, in logical pixels
    QRect rounded_area;  // the same, give or take the rounding to logical pixels
};

namespace {

QSize const START_WINDOW_SIZE(800, 600);
QSize const GAME_WINDOW_SIZE(1528, 948);
// Far longer than a window manager takes to frame, place or maximise a window.
constexpr int WINDOW_MANAGER_WAIT_MS = 10000;
// The side menu's first slide takes 32 ticks of 20 ms; far longer than that.
constexpr int SLIDE_WAIT_MS = 5000;

// Whether the free area holds a window of the size in the frame.
bool holds(QRect const& free_area, QSize size, QMargins const& frame)
{
    QSize const framed = size.grownBy(frame);
    return framed.width() <= free_area.width() && framed.height() <= free_area.height();
}

// Shown and framed by the window manager, so that its frame and place are
// known.
bool wait_until_framed(QWidget& window)
{
    return QTest::qWaitForWindowExposed(&window) &&
           QTest::qWaitFor([&] { return !window_frame(window).isNull(); }, WINDOW_MANAGER_WAIT_MS);
}

// The window with its frame on the free area, and every button whole.
void check_on_screen(QWidget const& window, QRect const& free_area)
{
    QVERIFY2(free_area.contains(window.frameGeometry()),
             qPrintable(QStringLiteral("%1 framed at %2,%3 %4 x %5 is not within %6 x %7")
                            .arg(window.objectName())
                            .arg(window.frameGeometry().x())
                            .arg(window.frameGeometry().y())
                            .arg(window.frameGeometry().width())
                            .arg(window.frameGeometry().height())
                            .arg(free_area.width())
                            .arg(free_area.height())));
    for (QAbstractButton const* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window))
            continue;
        QString const name = button->objectName();
        QString const fault = button_fault(*button);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QRect const on_screen(button->mapToGlobal(QPoint(0, 0)), button->size());
        QVERIFY2(free_area.contains(on_screen), qPrintable(QStringLiteral("%1 lies off the screen").arg(name)));
    }
}

}  // namespace

void TestScreenFit::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server with a window manager: run it through run_with_window_manager.sh");
    prepare_window_tests();
    QScreen const* screen = QGuiApplication::primaryScreen();
    // Logical positions and sizes are rounded from device pixels, so at a
    // factor above 1 a frame that fills the screen to the device pixel may
    // come out a logical pixel larger than the screen.
    int const rounding = screen->devicePixelRatio() > 1 ? 1 : 0;
    free_area = screen->availableGeometry();
    rounded_area = free_area.adjusted(0, 0, rounding, rounding);
    qInfo("free area %d x %d logical pixels at a factor of %g", free_area.width(), free_area.height(),
          screen->devicePixelRatio());
    // The factor this screen's density must give the game, from the
    // desktop's Xft.dpi or the X server's dpi (see the test's registration).
    int const expected_factor = qEnvironmentVariableIntValue("QUILLMERE_EXPECTED_FACTOR");
    if (expected_factor > 0)
        QCOMPARE(screen->devicePixelRatio(), qreal(expected_factor));
}

void TestScreenFit::windowsFitTheScreen()
{
    MenuWindow menu;
    show_within_screen(menu, UNMEASURED_FRAME);
    QVERIFY(wait_until_framed(menu));
    QMargins const frame = window_frame(menu);
    // The start window fits every screen this test is run on.
    QCOMPARE(menu.size(), START_WINDOW_SIZE);
    check_on_screen(menu, rounded_area);
    if (QTest::currentTestFailed())
        return;

    menu.findChild<QAbstractButton*>(QStringLiteral("btn_new"))->click();
    menu.findChild<QAbstractButton*>(QStringLiteral("btn_start_game"))->click();
    QCOMPARE(open_game_windows().size(), 1);
    MainWindow& game = *open_game_windows().first();
    QVERIFY(wait_until_framed(game));
    if (holds(free_area, GAME_WINDOW_SIZE, frame)) {
        QCOMPARE(game.size(), GAME_WINDOW_SIZE);
        QVERIFY(!game.isMaximized());
    } else {
        // The window manager maximises it and then tells its new size.
        QTRY_VERIFY_WITH_TIMEOUT(game.isMaximized() && rounded_area.contains(game.frameGeometry()),
                                 WINDOW_MANAGER_WAIT_MS);
    }
    qInfo("game window %d x %d, maximised: %d, tool icons %d", game.width(), game.height(), int(game.isMaximized()),
          game.findChild<QAbstractButton*>(QStringLiteral("btn_house"))->iconSize().width());

    // The side menu slid in by the window's own ticks, as in play.
    game.set_side_menu_status(MainWindow::OPENING);
    QTRY_COMPARE_WITH_TIMEOUT(game.get_side_menu_status(), MainWindow::SHOWN, SLIDE_WAIT_MS);
    QCoreApplication::processEvents();
    check_on_screen(game, rounded_area);
}

void TestScreenFit::messagesShowTheWholePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("names_whole");
    QTest::newRow("93 characters") << QStringLiteral(
        "/home/player/Documents/Quillmere saves/my_very_long_city_name_for_the_springfair_version2.txt")
                                   << true;
    // The name alone is wider than the widest box Qt makes on any screen.
    QTest::newRow("110 characters, a name wider than any box") << QStringLiteral(
        "/home/pq/Cities/MY_VERY_LONG_CITY_NAME_WITH_WIDE_CAPITAL_LETTERS_FOR_THE_WINTER_MARKET_AND_MORE_version_02.txt")
                                              << false;
}

// Every character of the message is on a line within the box's text, and
// the path breaks inside a name only where that name could not be shown
// whole.
void TestScreenFit::messagesShowTheWholePath()
{
    QFETCH(QString, path);
    QFETCH(bool, names_whole);
    QVERIFY(path.size() >= 93 && path.size() <= 110);
    MenuWindow menu;
    show_within_screen(menu, UNMEASURED_FRAME);
    QVERIFY(wait_until_framed(menu));
    QString const text = QStringLiteral("The city could not be saved to %1.\n\nNo space left on device.")
                             .arg(path_for_message(path));
    QMessageBox* const box = open_player_message(&menu, QMessageBox::Warning, text);
    QVERIFY(wait_until_framed(*box));
    QLabel const* shown = nullptr;
    for (QLabel const* label : box->findChildren<QLabel*>())
        if (as_read(label->text()) == as_read(text))
            shown = label;
    QVERIFY(shown != nullptr);
    qInfo("text %d x %d in a box %d wide; its widest unbreakable run %d", shown->width(), shown->height(),
          box->width(), shown->minimumSizeHint().width());
    QVERIFY2(shown->minimumSizeHint().width() <= shown->width(),
             qPrintable(QStringLiteral("a run of %1 pixels is cut at %2").arg(shown->minimumSizeHint().width())
                            .arg(shown->width())));
    QVERIFY(shown->heightForWidth(shown->width()) <= shown->height());
    QVERIFY(rounded_area.contains(box->frameGeometry()));
    QCOMPARE(shown->text() == text, names_whole);
    box->close();
}

QTEST_MAIN(TestScreenFit)
#include "test_screen_fit.moc"
