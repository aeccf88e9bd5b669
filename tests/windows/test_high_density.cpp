// The game on a high-density screen. QT_FONT_DPI gives the offscreen
// platform's screen its density, as Xft.dpi does on X11, and the game's own
// scaling set-up turns that into the device pixel ratio, so these tests go
// through the same rounding policy as the game. Every check reads device
// pixels from the grabbed windows at positions worked out in logical pixels.

#include "HighDensity.h"
#include "ViewTestSupport.h"
#include "WindowTestSupport.h"
#include "GameWidget.h"
#include "MainWindow.h"
#include "MenuWindow.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <memory>

class TestHighDensity : public QObject {
    Q_OBJECT

public:
    // Run by QTEST_MAIN before it creates the application.
    static void initMain() { enable_high_density_scaling(); }

private slots:
    void initTestCase();

    void windowsAreScaledAsAWhole();
    void picturesKeepTheirOwnColours_data();
    void picturesKeepTheirOwnColours();
    void keptPicturesMatchThePlainDrawing_data();
    void keptPicturesMatchThePlainDrawing();
    void pointerSelectsTheCellDrawnUnderIt_data();
    void pointerSelectsTheCellDrawnUnderIt();

private:
    qreal factor = 0;  // device pixels per logical pixel the screen's density asks for
};

namespace {

constexpr qreal BASE_DPI = 96;  // the density at which a logical pixel is a device pixel
QSize const START_WINDOW_SIZE(800, 600);
QSize const GAME_WINDOW_SIZE(1528, 948);
constexpr int PICTURE_SIDE_PIXELS = 75;  // the building pictures' own size
// The buttons' icon size and the logo's, in logical pixels; a cell is
// MapProjection::CELL_SIZE pixels wide at zoom 1.
constexpr int TOOL_ICON_PIXELS = 150;
// A window too low for the full tool icons, and the icons it shows.
constexpr int LOW_WINDOW_HEIGHT = 700;
constexpr int LOW_WINDOW_ICON_PIXELS = 100;
constexpr int LOGO_PIXELS = 300;
// A zoom at which some cells are 112 pixels wide, 4.48 times the pictures'
// 25 blocks of 3 x 3 pixels.
constexpr float UNEVEN_ZOOM = 1.125f;
constexpr int UNEVEN_CELL_PIXELS = 112;
// Share of a picture's pixels that may be hidden by lines drawn over it or
// lost to rounding at fractional factors, either way.
constexpr double PIXEL_COUNT_TOLERANCE = 0.1;

QString picture_path(char const* name) { return QStringLiteral(":/resources/images/%1.png").arg(name); }

QImage grabbed(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

QPixmap transparent_pixmap(QSize logical_size, qreal ratio)
{
    QPixmap blank(logical_size * ratio);
    blank.setDevicePixelRatio(ratio);
    blank.fill(Qt::transparent);
    return blank;
}

// The device pixel that holds the centre of a logical pixel.
QPoint device_pixel(QPoint logical, qreal factor)
{
    return QPoint(int(std::floor((logical.x() + 0.5) * factor)), int(std::floor((logical.y() + 0.5) * factor)));
}

// The side menu slid fully in, by the game window's own ticks.
void open_side_menu(MainWindow& game)
{
    game.set_side_menu_status(MainWindow::OPENING);
    for (int tick = 0; tick < 50 && game.get_side_menu_status() != MainWindow::SHOWN; ++tick) {
        game.main_loop();
        // The layouts follow the menu's new width between ticks, as in play.
        QCoreApplication::processEvents();
    }
}

}  // namespace

void TestHighDensity::initTestCase()
{
    prepare_window_tests();
    bool given = false;
    int const dpi = qEnvironmentVariableIntValue("QT_FONT_DPI", &given);
    QVERIFY2(given && dpi > BASE_DPI, "QT_FONT_DPI must give a high screen density");
    factor = dpi / BASE_DPI;
}

// Both windows keep their logical sizes and so grow to factor times as many
// device pixels, and every button's icon is drawn from a picture with one
// pixel per device pixel rather than enlarged from a coarser one.
void TestHighDensity::windowsAreScaledAsAWhole()
{
    MenuWindow menu;
    MainWindow game(new City(10));
    for (QWidget* window : {static_cast<QWidget*>(&menu), static_cast<QWidget*>(&game)}) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->devicePixelRatioF(), factor);
        for (QAbstractButton const* button : window->findChildren<QAbstractButton*>()) {
            if (button->icon().isNull())
                continue;
            // At the application's ratio, which is the window's: the one
            // screen's, checked above.
            QPixmap const drawn = button->icon().pixmap(button->iconSize());
            QVERIFY2(drawn.size() == button->iconSize() * factor, qPrintable(button->objectName()));
        }
    }
    QCOMPARE(menu.size(), START_WINDOW_SIZE);
    QCOMPARE(grabbed(menu).size(), START_WINDOW_SIZE * factor);
    QCOMPARE(game.size(), GAME_WINDOW_SIZE);
    QCOMPARE(grabbed(game).size(), GAME_WINDOW_SIZE * factor);
}

namespace {

// Where a building picture is drawn enlarged.
enum Place { MAP_CELL, TOOL_BUTTON, SHRUNK_TOOL_BUTTON, START_WINDOW_LOGO };

}  // namespace

void TestHighDensity::picturesKeepTheirOwnColours_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("drawn_side");  // logical pixels
    QTest::newRow("map building") << int(MAP_CELL) << picture_path("house") << MapProjection::CELL_SIZE;
    QTest::newRow("tool button") << int(TOOL_BUTTON) << picture_path("house") << TOOL_ICON_PIXELS;
    QTest::newRow("tool button of a low window")
        << int(SHRUNK_TOOL_BUTTON) << picture_path("house") << LOW_WINDOW_ICON_PIXELS;
    QTest::newRow("start window logo") << int(START_WINDOW_LOGO) << picture_path("apartment") << LOGO_PIXELS;
}

// Stretched nearest-neighbour, every device pixel of a picture is one of its
// own pixels; a smoothed picture blends neighbouring pixels, and its edge with
// what lies beneath, into colours of neither. So every pixel either shows the
// scene without the picture or one of the picture's colours, and the picture
// covers as many device pixels as its enlargement to device pixels gives.
void TestHighDensity::picturesKeepTheirOwnColours()
{
    QFETCH(int, place);
    QFETCH(QString, picture);
    QFETCH(int, drawn_side);

    // The scene drawn with the picture and without it.
    QImage with, without;
    QRect compared;  // in device pixels; the whole image when empty
    std::unique_ptr<MenuWindow> menu;
    if (place == START_WINDOW_LOGO) {
        menu = std::make_unique<MenuWindow>();
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        auto* logo = menu->findChild<QLabel*>(QStringLiteral("label_logo"));
        with = grabbed(*logo);
        logo->setPixmap(transparent_pixmap(QSize(drawn_side, drawn_side), factor));
        without = grabbed(*logo);
    } else {
        City::Coordinates const cell = {6, 5};
        GameFixture game(10, 150);
        if (place == MAP_CELL) {
            without = grabbed(*game.map);
            QVERIFY(game.city->construct_at(Building::HOUSE, cell));
            with = grabbed(*game.map);
            // The statistics change with the building; only its cell counts.
            QRect const cell_rect = game.map->projection().cell_rect(cell);
            compared = QRect(cell_rect.topLeft() * factor, cell_rect.size() * factor);
        } else {
            game.window->resize(GAME_WINDOW_SIZE.width(),
                                place == TOOL_BUTTON ? GAME_WINDOW_SIZE.height() : LOW_WINDOW_HEIGHT);
            open_side_menu(*game.window);
            auto* button = game.window->findChild<QToolButton*>(QStringLiteral("btn_house"));
            QCOMPARE(button->iconSize(), QSize(drawn_side, drawn_side));
            with = grabbed(*button);
            button->setIcon(QIcon(transparent_pixmap(button->iconSize(), factor)));
            without = grabbed(*button);
        }
    }
    QCOMPARE(with.size(), without.size());
    if (compared.isEmpty())
        compared = with.rect();

    QImage const original = QImage(picture).convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> own_colours;
    int opaque_pixels = 0;
    for (int y = 0; y < original.height(); ++y) {
        for (int x = 0; x < original.width(); ++x) {
            if (qAlpha(original.pixel(x, y)) == 255) {
                own_colours.insert(original.pixel(x, y));
                ++opaque_pixels;
            }
        }
    }
    int picture_pixels = 0;
    for (int y = compared.top(); y <= compared.bottom(); ++y) {
        for (int x = compared.left(); x <= compared.right(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            QVERIFY2(own_colours.contains(with.pixel(x, y)),
                     qPrintable(QStringLiteral("blended pixel %1 at (%2, %3)")
                                    .arg(with.pixel(x, y), 8, 16).arg(x).arg(y)));
            ++picture_pixels;
        }
    }
    double const enlargement = drawn_side * factor / PICTURE_SIDE_PIXELS;
    double const expected = opaque_pixels * enlargement * enlargement;
    QVERIFY2(std::abs(picture_pixels - expected) <= PIXEL_COUNT_TOLERANCE * expected,
             qPrintable(QStringLiteral("%1 picture pixels, not about %2").arg(picture_pixels).arg(expected)));
}

void TestHighDensity::keptPicturesMatchThePlainDrawing_data()
{
    QTest::addColumn<QPoint>("corner");  // where the built cell's corner is put
    QTest::newRow("whole cells") << QPoint();
    QTest::newRow("cells cut by the top and left edges") << QPoint(-41, -30);
}

// A built building and the preview of another are drawn from pictures
// stretched once and kept; on the screen they must hold the same device
// pixels as the plain drawing, which stretches each picture as it draws it,
// whole, and lets the view cut it. A 100-pixel cell enlarges the pictures'
// 3 x 3 blocks evenly however it is done, so the cells here are wider by an
// uneven amount.
void TestHighDensity::keptPicturesMatchThePlainDrawing()
{
    QFETCH(QPoint, corner);
    City::Coordinates const built = {4, 5}, previewed = {5, 5};
    GameFixture game(10, 150, {{built, Building::HOUSE}});
    game.map->set_view(0, 0, UNEVEN_ZOOM);
    if (!corner.isNull()) {
        QPoint const away = (game.map->projection().cell_rect(built).topLeft() - corner) / UNEVEN_ZOOM;
        game.map->set_view(away.x(), away.y(), UNEVEN_ZOOM);
        QRect const cut = game.map->projection().cell_rect(built);
        QVERIFY(cut.left() < 0 && cut.top() < 0 && cut.right() > 0 && cut.bottom() > 0);
    }
    game.window->on_side_menu_button_clicked(MainWindow::HOUSE);
    move_pointer(*game.map, game.map->projection().cell_center(previewed));
    QCOMPARE(game.map->get_hover_cell().x, previewed.x);

    // Without the top bar's buttons, which lie over the cut cells.
    QImage const image = map_image(*game.map, factor).convertToFormat(QImage::Format_ARGB32);
    QImage const plain = plain_drawing(*game.map, factor).convertToFormat(QImage::Format_ARGB32);
    auto device_cell = [&](QImage const& drawing, City::Coordinates cell) {
        QRect const logical = game.map->projection().cell_rect(cell);
        return drawing.copy(QRect(logical.topLeft() * factor, logical.size() * factor));
    };
    for (City::Coordinates const cell : {built, previewed}) {
        // 112 or 113 pixels, as the camera puts the cell's borders.
        QVERIFY(std::abs(game.map->projection().cell_rect(cell).width() - UNEVEN_CELL_PIXELS) <= 1);
        QImage const on_screen = device_cell(image, cell);
        QVERIFY(on_screen.pixel(on_screen.rect().center()) != MAP_BACKGROUND.rgba());
        QCOMPARE(on_screen, device_cell(plain, cell));
    }
}

void TestHighDensity::pointerSelectsTheCellDrawnUnderIt_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QPoint>("camera");
    QTest::newRow("zoom 1") << 1.0f << QPoint(0, 0);
    QTest::newRow("zoom 1.1814, camera off centre") << 1.1814f << QPoint(-37, -37);
    QTest::newRow("zoom 3.7, camera off centre") << 3.7f << QPoint(100, 30);
}

// The pointer goes through the window system, which hands positions over in
// device pixels. With the type overlay on, the cell's colour shows in the
// grabbed window exactly where the pointer selects the cell.
void TestHighDensity::pointerSelectsTheCellDrawnUnderIt()
{
    QFETCH(float, zoom);
    QFETCH(QPoint, camera);
    City::Coordinates const clinic = {6, 5};
    GameFixture game(10, 150, {{clinic, Building::CLINIC}});
    game.window->on_overlay_button_clicked(MainWindow::TYPE);
    game.map->set_view(camera.x(), camera.y(), zoom);
    QImage const image = grabbed(*game.map);
    QColor const fill = over_background(QColor::fromRgbF(1, 0, 0, 0.8f));

    QRect const cell = game.map->projection().cell_rect(clinic);
    QPoint const centre = cell.center();
    struct Probe {
        QPoint pixel;  // logical, in the map view
        City::Coordinates cell;
    };
    // Just inside each edge, past the grid line on it, and just outside it.
    Probe const probes[] = {
        {{cell.left() + 1, centre.y()}, clinic},
        {{cell.right() - 1, centre.y()}, clinic},
        {{centre.x(), cell.top() + 1}, clinic},
        {{centre.x(), cell.bottom() - 1}, clinic},
        {{cell.left() - 2, centre.y()}, {clinic.x - 1, clinic.y}},
        {{cell.right() + 2, centre.y()}, {clinic.x + 1, clinic.y}},
        {{centre.x(), cell.top() - 2}, {clinic.x, clinic.y - 1}},
        {{centre.x(), cell.bottom() + 2}, {clinic.x, clinic.y + 1}},
    };
    for (Probe const& probe : probes) {
        QVERIFY(game.map->rect().contains(probe.pixel));
        // Moves away from the menu's band ask it to close; it stays hidden.
        game.window->set_side_menu_status(MainWindow::HIDDEN);
        QTest::mouseMove(game.window->windowHandle(), game.map->mapTo(game.window.get(), probe.pixel));
        City::Coordinates const hover = game.map->get_hover_cell();
        QCOMPARE(QPoint(hover.x, hover.y), QPoint(probe.cell.x, probe.cell.y));
        bool const on_clinic = probe.cell.x == clinic.x && probe.cell.y == clinic.y;
        QCOMPARE(image.pixelColor(device_pixel(probe.pixel, factor)), on_clinic ? fill : MAP_BACKGROUND);
    }
}

QTEST_MAIN(TestHighDensity)
#include "test_high_density.moc"
