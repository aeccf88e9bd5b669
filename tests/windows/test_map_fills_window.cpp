// The map view fills the game window to its last device pixel, also on a
// screen whose X server reports its density through a size in whole
// millimetres: a 2304 x 1440 screen at 144 dpi, where the maximised window
// is 2304 device pixels wide. Run through run_with_window_manager.sh on such
// a screen; the pixels are read back from the X server, as the player sees
// them.

#include "GameWidget.h"
#include "HighDensity.h"
#include "MainWindow.h"
#include "ScreenFit.h"
#include "WindowTestSupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

class TestMapFillsWindow : public QObject {
    Q_OBJECT

public:
    // The game's own scaling, from the X screen's density.
    static void initMain() { enable_high_density_scaling(); }

private slots:
    void initTestCase();
    void mapReachesTheLastDevicePixel();
};

namespace {

// Longer than the window manager takes to frame and maximise a window, and
// the window's own 20 ms ticks to paint it at its new size.
constexpr int SETTLING_WAIT_MS = 1200;
// How long a busy machine may take to paint it after that.
constexpr int PAINT_WAIT_MS = 10000;
constexpr int GRID_SIZE = 10;
// Far off the city, so that the map view shows only the ground along its
// edges.
constexpr int FAR_CAMERA = 100000;
QRgb const UNPAINTED = qRgb(0, 0, 0);

}  // namespace

void TestMapFillsWindow::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server with a window manager: run it through run_with_window_manager.sh");
    prepare_window_tests();
}

// The window is shown as the start window shows it, maximised where it does
// not fit; every pixel of its last device row and column is then what the
// row or column beside it shows, not the black of an unpainted window.
void TestMapFillsWindow::mapReachesTheLastDevicePixel()
{
    auto* game = new MainWindow(new City(GRID_SIZE));
    game->setAttribute(Qt::WA_DeleteOnClose);
    // A plain widget without its own meta-object: the window's central one.
    dynamic_cast<GameWidget*>(game->centralWidget())->set_view(FAR_CAMERA, FAR_CAMERA, 1.0f);
    show_within_screen(*game, UNMEASURED_FRAME);
    QVERIFY(QTest::qWaitForWindowExposed(game));
    QTest::qWait(SETTLING_WAIT_MS);
    // Read again until the window has been painted at its size: a busy
    // machine may take a while, while a row that is never painted stays.
    auto unpainted_edge_pixels = [game] {
        QImage const shown = QGuiApplication::primaryScreen()->grabWindow(game->winId()).toImage();
        if (shown.width() < 2 || shown.height() < 2)
            return -1;
        int const last_x = shown.width() - 1, last_y = shown.height() - 1;
        int unpainted = 0, painted_beside = 0;
        for (int x = 0; x < shown.width(); ++x) {
            painted_beside += shown.pixel(x, last_y - 1) != UNPAINTED ? 1 : 0;
            unpainted += shown.pixel(x, last_y) == UNPAINTED && shown.pixel(x, last_y - 1) != UNPAINTED ? 1 : 0;
        }
        for (int y = 0; y < shown.height(); ++y)
            unpainted += shown.pixel(last_x, y) == UNPAINTED && shown.pixel(last_x - 1, y) != UNPAINTED ? 1 : 0;
        // Not painted at all yet.
        return painted_beside == 0 ? -1 : unpainted;
    };
    QTRY_COMPARE_WITH_TIMEOUT(unpainted_edge_pixels(), 0, PAINT_WAIT_MS);
    qInfo("window %d x %d logical at a factor of %g, maximised", game->width(), game->height(),
          game->devicePixelRatioF());
    game->close();
}

QTEST_MAIN(TestMapFillsWindow)
#include "test_map_fills_window.moc"
