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
    game->findChild<GameWidget*>()->set_view(FAR_CAMERA, FAR_CAMERA, 1.0f);
    show_within_screen(*game, UNMEASURED_FRAME);
    QVERIFY(QTest::qWaitForWindowExposed(game));
    QTest::qWait(SETTLING_WAIT_MS);
    QImage const shown = QGuiApplication::primaryScreen()->grabWindow(game->winId()).toImage();
    qInfo("window %d x %d logical at a factor of %g, maximised %d; %d x %d device pixels", game->width(),
          game->height(), game->devicePixelRatioF(), int(game->isMaximized()), shown.width(), shown.height());
    QVERIFY(shown.width() > 1 && shown.height() > 1);
    int const last_x = shown.width() - 1, last_y = shown.height() - 1;
    int unpainted = 0;
    for (int x = 0; x < shown.width(); ++x)
        unpainted += shown.pixel(x, last_y) == UNPAINTED && shown.pixel(x, last_y - 1) != UNPAINTED ? 1 : 0;
    for (int y = 0; y < shown.height(); ++y)
        unpainted += shown.pixel(last_x, y) == UNPAINTED && shown.pixel(last_x - 1, y) != UNPAINTED ? 1 : 0;
    QCOMPARE(unpainted, 0);
    game->close();
}

QTEST_MAIN(TestMapFillsWindow)
#include "test_map_fills_window.moc"
