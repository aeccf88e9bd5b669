// The map view keeps its frame at rest and copies it while nothing it shows
// changes, yet every frame is exactly a fresh drawing of the game as it is
// now. After each single change a player or the screen can make, the next
// frame, with the game window's bars and side menu over it, equals the plain
// drawing with the same widgets over it; and once the view is at rest again
// its frames are copied and still the same.

#include "ViewTestSupport.h"
#include "GameWidget.h"
#include "MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>

namespace {

// No homes, so the mines earn nothing and removing one changes no figure;
// money for a house or two.
constexpr int GRID = 6;
constexpr int BUDGET = 100;
City::Coordinates const GOLD_MINE_CELL{1, 1};
City::Coordinates const SILVER_MINE_CELL{4, 1};
City::Coordinates const HOSPITAL_CELL{2, 4};
City::Coordinates const CLINIC_CELL{3, 4};
City::Coordinates const EMPTY_CELL{2, 2};
City::Coordinates const OTHER_EMPTY_CELL{4, 3};
// Where two silver mines take the money a house would need.
City::Coordinates const SPENDING_CELLS[] = {{0, 5}, {5, 5}};

// The preview shows for this many ticks, then hides for as many.
constexpr int PREVIEW_BLINK_TICKS = 10;
// The side menu slides 10 pixels a tick: part of the way, and more than all
// of it.
constexpr int PART_SLIDE_TICKS = 8;
constexpr int FULL_SLIDE_TICKS = 45;
// The pointer in this strip along the right edge calls the side menu, and
// left of this band beside it sends the menu away.
constexpr int SIDE_MENU_TRIGGER_PIXELS = 100;
constexpr int SIDE_MENU_BAND_PIXELS = 420;
// Left of the grid, on the map view.
constexpr int OFF_THE_MAP_PIXELS = 50;
constexpr int WHEEL_NOTCH_EIGHTHS = 120;
// An odd size, so that at 1.5 the widget's edge falls between the screen's
// pixels.
constexpr QSize ODD_WINDOW_SIZE(1001, 703);

enum Change {
    BUILD,
    REMOVAL,
    NEXT_TURN,
    FAILED_BUILD,
    OVERLAY,
    TOOL,
    POINTER_TO_ANOTHER_CELL,
    POINTER_OFF_THE_MAP,
    CAMERA_STEP_RIGHT,
    CAMERA_STEP_DOWN,
    ZOOM_NOTCH,
    BLINK,
    RESIZE,
    DENSITY,
    PALETTE,
    SIDE_MENU_IN,
    SIDE_MENU_OUT,
};

QPoint centre_of(GameFixture const& game, City::Coordinates cell) { return game.map->projection().cell_center(cell); }

void click(GameFixture const& game, City::Coordinates cell)
{
    QTest::mouseClick(game.map, Qt::LeftButton, Qt::NoModifier, centre_of(game, cell));
}

void click_button(GameFixture const& game, char const* object_name)
{
    auto* button = game.window->findChild<QAbstractButton*>(QLatin1String(object_name));
    QVERIFY2(button != nullptr && button->isVisible(), object_name);
    QTest::mouseClick(button, Qt::LeftButton);
}

void ticks(GameWidget& map, int count)
{
    for (int tick = 0; tick < count; ++tick)
        map.loop();
}

// The game window's ticks, with the events between them that lay the side
// menu out anew.
void window_ticks(MainWindow& window, int count)
{
    for (int tick = 0; tick < count; ++tick) {
        window.main_loop();
        QApplication::processEvents();
    }
}

// A camera key held for one tick, through the window as the player types it.
void camera_step(GameFixture const& game, Qt::Key key)
{
    QTest::keyPress(game.window->windowHandle(), key);
    game.map->loop();
    QTest::keyRelease(game.window->windowHandle(), key);
}

void wheel_notch(GameWidget& map)
{
    QPoint const at(map.width() / 2, map.height() / 2);
    QWheelEvent wheel(at, map.mapToGlobal(at), QPoint(), QPoint(0, WHEEL_NOTCH_EIGHTHS), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&map, &wheel);
}

QImage blank_image(QSize size, qreal ratio)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    return image;
}

// The map view's frame with the game window's widgets that lie over it.
QImage shown_frame(GameWidget& map, qreal ratio)
{
    QImage image = blank_image(map.size(), ratio);
    map.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

// The plain drawing, with the same widgets painted over it.
QImage fresh_frame(GameWidget& map, qreal ratio)
{
    QImage image = plain_drawing(map, ratio);
    for (QObject* child : map.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && !widget->isWindow() && widget->isVisible())
            widget->render(&image, widget->pos(), QRegion(), QWidget::DrawChildren);
    }
    return image;
}

QString first_difference(QImage const& shown, QImage const& fresh)
{
    if (shown.size() != fresh.size())
        return QStringLiteral("sizes differ");
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != fresh.pixel(x, y))
                return QStringLiteral("pixel (%1, %2) is %3, freshly drawn %4")
                    .arg(x).arg(y).arg(shown.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(fresh.pixel(x, y), 8, 16, QLatin1Char('0'));
    return QString();
}

}  // namespace

Q_DECLARE_METATYPE(Change)

class TestMapFrames : public QObject {
    Q_OBJECT

private slots:
    void nextFrameIsFresh_data();
    void nextFrameIsFresh();
};

void TestMapFrames::nextFrameIsFresh_data()
{
    QTest::addColumn<Change>("change");
    // The screen's pixels per widget pixel of the frame after the change.
    QTest::addColumn<qreal>("ratio");
    // Whether the map view's own frame changes, or only what lies over it.
    QTest::addColumn<bool>("map_changes");

    QTest::newRow("a build") << BUILD << 1.0 << true;
    QTest::newRow("a removal") << REMOVAL << 1.0 << true;
    QTest::newRow("Next") << NEXT_TURN << 1.0 << true;
    QTest::newRow("a failed build, not enough money") << FAILED_BUILD << 1.0 << true;
    QTest::newRow("the overlay") << OVERLAY << 1.0 << true;
    QTest::newRow("the tool") << TOOL << 1.0 << true;
    QTest::newRow("the pointer onto another cell") << POINTER_TO_ANOTHER_CELL << 1.0 << true;
    QTest::newRow("the pointer off the map") << POINTER_OFF_THE_MAP << 1.0 << true;
    QTest::newRow("a camera step right") << CAMERA_STEP_RIGHT << 1.0 << true;
    QTest::newRow("a camera step down") << CAMERA_STEP_DOWN << 1.0 << true;
    QTest::newRow("a zoom notch") << ZOOM_NOTCH << 1.0 << true;
    QTest::newRow("the preview's blink") << BLINK << 1.0 << true;
    QTest::newRow("a resize") << RESIZE << 1.0 << true;
    QTest::newRow("the screen's density to 1.5") << DENSITY << 1.5 << true;
    QTest::newRow("the screen's density to 2") << DENSITY << 2.0 << true;
    QTest::newRow("the palette's text colour") << PALETTE << 1.0 << true;
    QTest::newRow("the side menu sliding in") << SIDE_MENU_IN << 1.0 << false;
    QTest::newRow("the side menu sliding out") << SIDE_MENU_OUT << 1.0 << false;
}

void TestMapFrames::nextFrameIsFresh()
{
    QFETCH(Change, change);
    QFETCH(qreal, ratio);
    QFETCH(bool, map_changes);

    GameFixture game(GRID, BUDGET,
                     {{GOLD_MINE_CELL, Building::GOLD_MINE},
                      {SILVER_MINE_CELL, Building::SILVER_MINE},
                      {HOSPITAL_CELL, Building::HOSPITAL},
                      {CLINIC_CELL, Building::CLINIC}});
    GameWidget& map = *game.map;
    MainWindow& window = *game.window;
    // A house previewed on an empty cell, unless the change needs another start.
    window.on_side_menu_button_clicked(MainWindow::HOUSE);
    move_pointer(map, centre_of(game, EMPTY_CELL));
    window.set_side_menu_status(MainWindow::HIDDEN);
    switch (change) {
    case REMOVAL:
        // With the preview blinked off, only the building goes.
        window.on_side_menu_button_clicked(MainWindow::DESTRUCT);
        move_pointer(map, centre_of(game, SILVER_MINE_CELL));
        ticks(map, PREVIEW_BLINK_TICKS);
        break;
    case FAILED_BUILD:
        // The money spent while the house tool stays selected.
        for (City::Coordinates cell : SPENDING_CELLS)
            QVERIFY(game.city->construct_at(Building::SILVER_MINE, cell));
        QVERIFY(!game.city->can_construct(Building::HOUSE));
        break;
    case CAMERA_STEP_RIGHT:
    case CAMERA_STEP_DOWN:
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        break;
    case BLINK: ticks(map, PREVIEW_BLINK_TICKS - 1); break;
    case DENSITY:
        window.resize(ODD_WINDOW_SIZE);
        QApplication::processEvents();
        break;
    case SIDE_MENU_IN: window.on_side_menu_button_clicked(MainWindow::NAVIGATE); break;
    case SIDE_MENU_OUT:
        window.on_side_menu_button_clicked(MainWindow::NAVIGATE);
        window.set_side_menu_status(MainWindow::OPENING);
        window_ticks(window, FULL_SLIDE_TICKS);
        QCOMPARE(window.get_side_menu_status(), MainWindow::SHOWN);
        break;
    default: break;
    }
    // At rest: the second of two like frames is the one kept.
    shown_frame(map, 1);
    QImage const before = shown_frame(map, 1);
    int const drawn_before = map.drawn_frames();

    switch (change) {
    case BUILD: click(game, EMPTY_CELL); break;
    case REMOVAL: click(game, SILVER_MINE_CELL); break;
    case NEXT_TURN: click_button(game, "btn_next"); break;
    case FAILED_BUILD: click(game, EMPTY_CELL); break;
    case OVERLAY: click_button(game, "btn_overlay_type"); break;
    case TOOL: window.on_side_menu_button_clicked(MainWindow::CLINIC); break;
    case POINTER_TO_ANOTHER_CELL: move_pointer(map, centre_of(game, OTHER_EMPTY_CELL)); break;
    case POINTER_OFF_THE_MAP: {
        QRect const first_column = map.projection().cell_rect({0, EMPTY_CELL.y});
        move_pointer(map, QPoint(first_column.left() - OFF_THE_MAP_PIXELS, first_column.center().y()));
        break;
    }
    case CAMERA_STEP_RIGHT: camera_step(game, Qt::Key_D); break;
    case CAMERA_STEP_DOWN: camera_step(game, Qt::Key_S); break;
    case ZOOM_NOTCH: wheel_notch(map); break;
    case BLINK: ticks(map, 1); break;
    case RESIZE:
        window.resize(ODD_WINDOW_SIZE);
        QApplication::processEvents();
        break;
    case DENSITY: break;
    case PALETTE: {
        QPalette palette = map.palette();
        palette.setColor(map.foregroundRole(), Qt::darkRed);
        map.setPalette(palette);
        break;
    }
    case SIDE_MENU_IN:
        move_pointer(map, QPoint(map.width() - SIDE_MENU_TRIGGER_PIXELS / 2, map.height() / 2));
        window_ticks(window, PART_SLIDE_TICKS);
        QCOMPARE(window.get_side_menu_status(), MainWindow::OPENING);
        break;
    case SIDE_MENU_OUT:
        move_pointer(map, QPoint(map.width() - SIDE_MENU_BAND_PIXELS - 1, map.height() / 2));
        window_ticks(window, PART_SLIDE_TICKS);
        QCOMPARE(window.get_side_menu_status(), MainWindow::CLOSING);
        break;
    }

    QImage const after = shown_frame(map, ratio);
    QString const difference = first_difference(after, fresh_frame(map, ratio));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QVERIFY2(after != before, "the change shows");
    QCOMPARE(map.drawn_frames() > drawn_before, map_changes);

    // At rest again: the frame kept, then copied.
    QCOMPARE(shown_frame(map, ratio), after);
    int const drawn = map.drawn_frames();
    QCOMPARE(shown_frame(map, ratio), after);
    QCOMPARE(map.drawn_frames(), drawn);
}

QTEST_MAIN(TestMapFrames)
#include "test_map_frames.moc"
