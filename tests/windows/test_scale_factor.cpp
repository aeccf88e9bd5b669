// The scale factor a screen's density gives the game: within a few percent of
// a whole number it is that number, so the grid's one-pixel lines stay one
// device pixel wide; other factors, such as 1.5, stay as they are. The run
// registered with QT_FONT_DPI (which gives the offscreen platform's screen
// its density, as Xft.dpi does on X11) goes through the game's own set-up.

#include "HighDensity.h"
#include "ViewTestSupport.h"
#include "WindowTestSupport.h"
#include "GameWidget.h"
#include "MapProjection.h"

#include <QScreen>
#include <QtTest>

class TestScaleFactor : public QObject {
    Q_OBJECT

public:
    // Run by QTEST_MAIN before it creates the application.
    static void initMain() { enable_high_density_scaling(); }

private slots:
    void initTestCase() { prepare_window_tests(); }

    void factorsNearAWholeNumberAreWhole_data();
    void factorsNearAWholeNumberAreWhole();
    void factorsNearAnEighthAreThatEighth_data();
    void factorsNearAnEighthAreThatEighth();
    void screenGetsTheGameFactor();
    void gridLinesAreOneDevicePixelWide();
};

namespace {

constexpr qreal BASE_DPI = 96;  // the density at which a logical pixel is a device pixel

// The factor the density the run was given asks for, before any rounding.
qreal exact_factor()
{
    bool given = false;
    int const dpi = qEnvironmentVariableIntValue("QT_FONT_DPI", &given);
    return (given ? dpi : BASE_DPI) / BASE_DPI;
}

// Whether the player chose Qt's rounding instead of the game's.
bool players_rounding() { return qEnvironmentVariableIsSet("QT_SCALE_FACTOR_ROUNDING_POLICY"); }

}  // namespace

void TestScaleFactor::factorsNearAWholeNumberAreWhole_data()
{
    QTest::addColumn<qreal>("factor");
    QTest::addColumn<qreal>("expected");
    QTest::newRow("96 dpi") << 1.0 << 1.0;
    QTest::newRow("100 dpi, Xvfb's and many X servers' default") << 100 / BASE_DPI << 1.0;
    QTest::newRow("92 dpi, a 24-inch full-HD screen's physical size") << 92 / BASE_DPI << 1.0;
    QTest::newRow("1.045, just within") << 1.045 << 1.0;
    QTest::newRow("1.055, just beyond") << 1.055 << 1.055;
    QTest::newRow("108 dpi") << 108 / BASE_DPI << 1.125;
    QTest::newRow("120 dpi") << 120 / BASE_DPI << 1.25;
    QTest::newRow("144 dpi") << 144 / BASE_DPI << 1.5;
    QTest::newRow("188 dpi") << 188 / BASE_DPI << 2.0;
    QTest::newRow("192 dpi") << 192 / BASE_DPI << 2.0;
    QTest::newRow("200 dpi") << 200 / BASE_DPI << 2.0;
    QTest::newRow("2.2") << 2.2 << 2.2;
    QTest::newRow("3.1") << 3.1 << 3.0;
    QTest::newRow("below 1, near it") << 0.97 << 1.0;
    QTest::newRow("below 1, far from it") << 0.75 << 0.75;
}

void TestScaleFactor::factorsNearAWholeNumberAreWhole()
{
    QFETCH(qreal, factor);
    QFETCH(qreal, expected);
    QCOMPARE(whole_factor_if_near(factor), expected);
}

void TestScaleFactor::factorsNearAnEighthAreThatEighth_data()
{
    constexpr qreal MILLIMETRES_PER_INCH = 25.4;
    QTest::addColumn<qreal>("factor");
    QTest::addColumn<qreal>("expected");
    // 2304 pixels at 144 dpi are 406.4 mm; the X server reports 406.
    QTest::newRow("144 dpi over whole millimetres") << 2304 / (406 / MILLIMETRES_PER_INCH) / BASE_DPI << 1.5;
    QTest::newRow("120 dpi over whole millimetres") << 1920 / (406 / MILLIMETRES_PER_INCH) / BASE_DPI << 1.25;
    QTest::newRow("144 dpi") << 144 / BASE_DPI << 1.5;
    QTest::newRow("1.51, two thirds of a percent off") << 1.51 << 1.51;
    QTest::newRow("1.055, between an eighth and a whole") << 1.055 << 1.055;
    QTest::newRow("100 dpi, near a whole number first") << 100 / BASE_DPI << 1.0;
}

void TestScaleFactor::factorsNearAnEighthAreThatEighth()
{
    QFETCH(qreal, factor);
    QFETCH(qreal, expected);
    QCOMPARE(factor_for_screen(factor), expected);
}

// The game's set-up hands its own factor to Qt, unless the player has set
// one through Qt's rounding variable, which the run with
// QT_SCALE_FACTOR_ROUNDING_POLICY checks.
void TestScaleFactor::screenGetsTheGameFactor()
{
    qreal const exact = exact_factor();
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(),
             players_rounding() ? exact : factor_for_screen(exact));
}

// At zoom 1 the grid lines are all equally wide in device pixels, never one
// pixel wider here and there, as a factor just off a whole number makes them.
void TestScaleFactor::gridLinesAreOneDevicePixelWide()
{
    if (players_rounding() || whole_factor_if_near(exact_factor()) != std::round(exact_factor()))
        QSKIP("at a fractional factor lines are as wide as the rounding of their positions makes them");
    qreal const factor = QGuiApplication::primaryScreen()->devicePixelRatio();
    GameFixture game(10, 150);
    game.map->set_view(0, 0, 1.0f);
    QImage image(game.map->size() * factor, QImage::Format_ARGB32);
    image.setDevicePixelRatio(factor);
    game.map->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);

    // Along a row of cells below the statistics, through the vertical lines
    // that the widget's edges do not cut.
    QRect const cell = game.map->projection().cell_rect({0, 8});
    int const y = int(cell.center().y() * factor);
    QList<int> widths;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, y) != MAP_BACKGROUND) {
            ++run;
        } else {
            if (run > 0 && run < x)
                widths << run;
            run = 0;
        }
    }
    QVERIFY2(widths.size() >= 9, qPrintable(QStringLiteral("%1 lines crossed").arg(widths.size())));
    for (int width : widths)
        QCOMPARE(width, widths.first());
}

QTEST_MAIN(TestScaleFactor)
#include "test_scale_factor.moc"
