// The map view's input: wheel zoom, camera keys per tick, the pointer's cell
// at the grid's edges, the side-menu requests and the click actions.

#include "ViewTestSupport.h"
#include "GameWidget.h"
#include "MainWindow.h"

#include <QMessageBox>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <vector>

// Drives a game window with synthetic wheel, key, pointer and click events, then compares the
// resulting zoom, camera, hover cell, side menu status, city and message box with expected values.
// QtTest pairs each test slot with the slot of the same name plus _data: that one declares columns
// and rows, and the test runs once per row, fetching its values by column name. Each run builds
// its own GameFixture, so a row starts from a new window and city. Where a test needs the pixel of
// a cell, it asks the map's projection.
class TestMapInput : public QObject {
    Q_OBJECT

private slots:
    void zoomStopsAtItsLimits_data();
    void zoomStopsAtItsLimits();
    void cameraKeysPerTick_data();
    void cameraKeysPerTick();
    void pointerCellAtGridEdges_data();
    void pointerCellAtGridEdges();
    void sideMenuRequests_data();
    void sideMenuRequests();
    void clicks_data();
    void clicks();
    void informationBox_data();
    void informationBox();
};

namespace {

// The strip along the right edge where the pointer calls the side menu
// instead of hovering over a cell.
constexpr int SIDE_MENU_TRIGGER_WIDTH = 100;

// The angle is in eighths of a degree, as Qt counts it: 120 is 15 degrees, one step of a common
// wheel, and a negative value turns the other way. sendEvent delivers at once, so each notch is
// handled before the next one is built.
void turn_wheel(GameWidget& map, int eighths, int notches)
{
    for (int notch = 0; notch < notches; ++notch) {
        // The pixel delta stays null, leaving the angle delta alone to carry the turn. sendEvent
        // takes no ownership, so the event can live on the stack.
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, eighths), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&map, &wheel);
    }
}

}  // namespace

void TestMapInput::zoomStopsAtItsLimits_data()
{
    QTest::addColumn<int>("eighths");
    QTest::addColumn<int>("notches");
    QTest::addColumn<float>("zoom");
    QTest::newRow("one notch in") << 120 << 1 << static_cast<float>(std::exp(1.0 / 6.0));
    // Fourteen is the fewest notches that reach past the limit: exp(13/6) is about 8.73, while
    // exp(14/6) is about 10.31 and has to be held at 10.
    QTest::newRow("fourteen notches in") << 120 << 14 << 10.0f;
    // Here exp(-14/6) is about 0.097, just below the lower limit of 0.1.
    QTest::newRow("fourteen notches out") << -120 << 14 << 0.1f;
}

void TestMapInput::zoomStopsAtItsLimits()
{
    QFETCH(int, eighths);
    QFETCH(int, notches);
    QFETCH(float, zoom);
    GameFixture game(10, 150);
    turn_wheel(*game.map, eighths, notches);
    // QCOMPARE allows floats a small relative difference, so rounding built up over the notches
    // does not fail the row.
    QCOMPARE(game.map->get_zoom(), zoom);
}

void TestMapInput::cameraKeysPerTick_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QPoint>("camera");
    // The expected step is 15 / zoom, cut toward zero: 15 at zoom 1, 150 at zoom 0.1, and 1 at
    // zoom 10, where 15 / 10 is 1.5. W lowers y and S raises it; A lowers x and D raises it.
    QTest::newRow("W at zoom 1") << 1.0f << QList<int>{Qt::Key_W} << QPoint(0, -15);
    QTest::newRow("W at zoom 10") << 10.0f << QList<int>{Qt::Key_W} << QPoint(0, -1);
    QTest::newRow("D at zoom 0.1") << 0.1f << QList<int>{Qt::Key_D} << QPoint(150, 0);
    QTest::newRow("A and S at zoom 1") << 1.0f << QList<int>{Qt::Key_A, Qt::Key_S} << QPoint(-15, 15);
    QTest::newRow("W and S cancel") << 1.0f << QList<int>{Qt::Key_W, Qt::Key_S} << QPoint(0, 0);
    QTest::newRow("A and D cancel") << 1.0f << QList<int>{Qt::Key_A, Qt::Key_D} << QPoint(0, 0);
}

void TestMapInput::cameraKeysPerTick()
{
    QFETCH(float, zoom);
    QFETCH(QList<int>, keys);
    QFETCH(QPoint, camera);
    GameFixture game(10, 150);
    game.window->activateWindow();
    // Activation is only a request to the window system, so the test waits for it before typing;
    // the camera keys belong to the active game window.
    QVERIFY(QTest::qWaitForWindowActive(game.window.get()));
    game.map->set_view(0, 0, zoom);
    // The keys are pressed and not released, so all of a row's keys are held together when the
    // single tick below moves the camera.
    for (int key : keys)
        QTest::keyPress(game.window->windowHandle(), static_cast<Qt::Key>(key));
    game.map->loop();
    QCOMPARE(QPoint(game.map->get_camera_x(), game.map->get_camera_y()), camera);
}

// Cells just inside a corner of the grid and points just beyond its edges
// there, at the zooms' extremes and in between. The camera puts the corner a
// few pixels off the map view's centre, so the probes meet the projection's
// rounding at several offsets and all lie where the pointer's cell is
// followed.
void TestMapInput::pointerCellAtGridEdges_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<int>("shift");
    QTest::addColumn<bool>("last_corner");
    // 1.1814 is close to exp(1/6), the zoom after one wheel notch, and gives cells a size that is
    // not a round number.
    for (float zoom : {0.1f, 1.0f, 1.1814f, 10.0f}) {
        for (int shift : {0, 30, -47}) {
            for (bool last_corner : {false, true}) {
                QTest::addRow("zoom %g, %s corner %+d px from the centre", double(zoom),
                              last_corner ? "last" : "first", shift)
                    << zoom << shift << last_corner;
            }
        }
    }
}

void TestMapInput::pointerCellAtGridEdges()
{
    QFETCH(float, zoom);
    QFETCH(int, shift);
    QFETCH(bool, last_corner);
    int const n = 9;
    GameFixture game(n, 150);
    // Serves only to read the grid's borders, which are in camera units. One border value does for
    // both x and y, as the grid is square.
    MapProjection const centred = game.map->projection();
    int const corner = last_corner ? centred.grid_last_border() : centred.grid_first_border();
    // Dividing by the zoom turns screen pixels into camera units, cut toward zero. A shift of 30
    // is 300 units at zoom 0.1 and 3 at zoom 10; -47 at zoom 10 becomes -4, so the corner then
    // lies 40 pixels off the centre instead of 47.
    int const camera = corner - static_cast<int>(static_cast<float>(shift) / zoom);
    game.map->set_view(camera, camera, zoom);
    // Read again because set_view has moved the camera and changed the zoom; the earlier
    // projection would give pixels of the old view.
    MapProjection const projection = game.map->projection();
    struct Probe {
        QPoint pixel;
        City::Coordinates cell;
    };
    // QRect's right() is left() + width() - 1, and bottom() likewise, so right() + 1 is the first
    // column outside the rectangle. That is why the offsets differ between the two corners.
    QRect const first = projection.cell_rect({0, 0});
    QRect const last = projection.cell_rect({n - 1, n - 1});
    // One pixel in from a drawn edge, or one pixel beyond it.
    std::vector<Probe> const probes = last_corner
        ? std::vector<Probe>{
              {last.bottomRight() - QPoint(1, 1), {n - 1, n - 1}},
              {QPoint(last.right() + 2, last.bottom() - 1), {n, n - 1}},
              {QPoint(last.right() - 1, last.bottom() + 2), {n - 1, n}},
          }
        : std::vector<Probe>{
              {first.topLeft() + QPoint(1, 1), {0, 0}},
              {QPoint(first.left() - 1, first.top() + 1), {-1, 0}},
              {QPoint(first.left() + 1, first.top() - 1), {0, -1}},
          };
    // With the side menu hidden the hover cell follows the pointer anywhere
    // left of the strip that calls the menu.
    QRect const followed(0, 0, game.map->width() - SIDE_MENU_TRIGGER_WIDTH, game.map->height());
    // Cells beyond the grid are expected as they are, not clamped: 9 past the last border and -1
    // before the first. The -1 also needs the projection to round down, since cutting toward zero
    // would give cell 0.
    for (Probe const& probe : probes) {
        QVERIFY2(followed.contains(probe.pixel),
                 qPrintable(QStringLiteral("probe at (%1, %2) outside the followed area")
                                .arg(probe.pixel.x())
                                .arg(probe.pixel.y())));
        // Reset for each probe, because a pointer move can itself change the status: far to the
        // left it turns HIDDEN into CLOSING, as sideMenuRequests expects.
        game.window->set_side_menu_status(MainWindow::HIDDEN);
        move_pointer(*game.map, probe.pixel);
        City::Coordinates const hover = game.map->get_hover_cell();
        QCOMPARE(QPoint(hover.x, hover.y), QPoint(probe.cell.x, probe.cell.y));
    }
}

void TestMapInput::sideMenuRequests_data()
{
    QTest::addColumn<int>("status_before");
    QTest::addColumn<int>("from_right");
    QTest::addColumn<int>("status_after");
    QTest::addColumn<bool>("hover_follows");
    // from_right is subtracted from the map's width, so 1 would be the last column and 99 lies
    // just inside the strip.
    QTest::newRow("right edge, hidden") << int(MainWindow::HIDDEN) << 99 << int(MainWindow::OPENING) << false;
    QTest::newRow("right edge, shown") << int(MainWindow::SHOWN) << 99 << int(MainWindow::SHOWN) << false;
    // The strip is the rightmost 99 columns: the column before it still hovers.
    QTest::newRow("beside the right edge, hidden") << int(MainWindow::HIDDEN) << 100 << int(MainWindow::HIDDEN) << true;
    QTest::newRow("beside menu, shown") << int(MainWindow::SHOWN) << 300 << int(MainWindow::SHOWN) << true;
    // 420 and 421 sit on either side of a boundary: one column further left, the shown menu is
    // asked to close.
    QTest::newRow("under open menu") << int(MainWindow::SHOWN) << 420 << int(MainWindow::SHOWN) << false;
    QTest::newRow("far left, shown") << int(MainWindow::SHOWN) << 421 << int(MainWindow::CLOSING) << false;
    QTest::newRow("far left, hidden") << int(MainWindow::HIDDEN) << 600 << int(MainWindow::CLOSING) << true;
}

void TestMapInput::sideMenuRequests()
{
    QFETCH(int, status_before);
    QFETCH(int, from_right);
    QFETCH(int, status_after);
    QFETCH(bool, hover_follows);
    GameFixture game(10, 150);
    game.window->set_side_menu_status(static_cast<MainWindow::SideMenuStatus>(status_before));
    QPoint const pointer(game.map->width() - from_right, game.map->height() / 2);
    move_pointer(*game.map, pointer);
    QCOMPARE(int(game.window->get_side_menu_status()), status_after);
    // A cell of (-1, -1) stands for no hover. Otherwise the hover cell has to agree with the
    // projection's own answer for that pixel.
    City::Coordinates const expected = hover_follows ? game.map->projection().cell_at(pointer) : City::Coordinates{-1, -1};
    QCOMPARE(QPoint(game.map->get_hover_cell().x, game.map->get_hover_cell().y), QPoint(expected.x, expected.y));
}

void TestMapInput::clicks_data()
{
    QTest::addColumn<int>("budget");
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("occupied");
    QTest::addColumn<int>("type_after");  // 0: empty
    QTest::addColumn<int>("tool_after");
    int const L = Qt::LeftButton, R = Qt::RightButton;
    QTest::newRow("build, money left") << 1000 << int(MainWindow::HOUSE) << L << false << int(Building::HOUSE) << int(MainWindow::HOUSE);
    // A budget of 50 pays for this house but not for another, so the tool falls back to NAVIGATE;
    // with 1000 it stays selected.
    QTest::newRow("build the last one") << 50 << int(MainWindow::HOUSE) << L << false << int(Building::HOUSE) << int(MainWindow::NAVIGATE);
    // The clinic already there must survive, and the refused build leaves the tool selected.
    QTest::newRow("build on a building") << 1000 << int(MainWindow::HOUSE) << L << true << int(Building::CLINIC) << int(MainWindow::HOUSE);
    QTest::newRow("right click leaves tool") << 1000 << int(MainWindow::APARTMENT) << R << false << 0 << int(MainWindow::NAVIGATE);
    QTest::newRow("remove a building") << 1000 << int(MainWindow::DESTRUCT) << L << true << 0 << int(MainWindow::DESTRUCT);
    QTest::newRow("remove on empty") << 1000 << int(MainWindow::DESTRUCT) << L << false << 0 << int(MainWindow::DESTRUCT);
    QTest::newRow("middle click") << 1000 << int(MainWindow::HOUSE) << int(Qt::MiddleButton) << false << 0 << int(MainWindow::HOUSE);
}

void TestMapInput::clicks()
{
    QFETCH(int, budget);
    QFETCH(int, tool);
    QFETCH(int, button);
    QFETCH(bool, occupied);
    QFETCH(int, type_after);
    QFETCH(int, tool_after);
    City::Coordinates const cell = {3, 4};
    std::vector<Placement> buildings;
    if (occupied)
        buildings.push_back({cell, Building::CLINIC});
    GameFixture game(10, budget, buildings);
    // The tool is chosen before the map is clicked, since the selected tool decides what the click
    // does.
    game.window->on_side_menu_button_clicked(static_cast<MainWindow::SideMenuButton>(tool));
    QTest::mouseClick(game.map, static_cast<Qt::MouseButton>(button), Qt::NoModifier,
                      game.map->projection().cell_center(cell));
    Building const* building = game.city->get_at(cell);
    // A null building means an empty cell and is mapped to 0, matching the type_after column.
    QCOMPARE(building ? int(building->get_type()) : 0, type_after);
    QCOMPARE(int(game.window->get_selected_side_menu_button()), tool_after);
}

void TestMapInput::informationBox_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("on_building");
    QTest::addColumn<int>("text");  // 0: no box, 1: short, 2: long
    QTest::newRow("left on building") << int(Qt::LeftButton) << true << 1;
    QTest::newRow("right on building") << int(Qt::RightButton) << true << 2;
    QTest::newRow("middle on building") << int(Qt::MiddleButton) << true << 0;
    QTest::newRow("left on empty cell") << int(Qt::LeftButton) << false << 0;
}

void TestMapInput::informationBox()
{
    QFETCH(int, button);
    QFETCH(bool, on_building);
    QFETCH(int, text);
    City::Coordinates const house = {2, 2};
    GameFixture game(10, 150, {{house, Building::HOUSE}});
    // The fixture's only building is the house at (2, 2), so (7, 7) is empty.
    City::Coordinates const target = on_building ? house : City::Coordinates{7, 7};
    QTest::mouseClick(game.map, static_cast<Qt::MouseButton>(button), Qt::NoModifier,
                      game.map->projection().cell_center(target));
    // Finds the box among the window's descendants, so it must be parented to the window or below
    // it.
    auto* box = game.window->findChild<QMessageBox*>();
    // Checks both directions: a box where one is due, and none for the middle button or an empty
    // cell. Rows without a box end at the return below.
    QCOMPARE(box != nullptr, text != 0);
    if (box == nullptr)
        return;
    Building const* building = game.city->get_at(house);
    QString information = QString::fromStdString(
        text == 1 ? building->get_short_information() : building->get_long_information());
    // Without a line break in the text, the replacement below would change nothing and the
    // comparison would not exercise the conversion to <br>.
    QVERIFY(information.contains('\n'));
    information.replace(QStringLiteral("\n"), QStringLiteral("<br>"));
    QCOMPARE(box->text(), QStringLiteral("<p style='text-align: center;'>") + information + QStringLiteral("</p>"));
    QCOMPARE(box->windowTitle(), QStringLiteral("Quillmere"));
    QCOMPARE(box->styleSheet(), QStringLiteral("font: 14pt \"Comic Sans MS\";"));
    // The box must be shown without blocking, so the game window stays usable while it is open.
    QVERIFY(box->isVisible() && !box->isModal());
    // With this attribute Qt deletes the box when it closes; otherwise closed boxes would stay as
    // children until the window is destroyed.
    QVERIFY(box->testAttribute(Qt::WA_DeleteOnClose));
}

// Supplies main(), which creates the QApplication and runs the test slots. The .moc include below
// is needed because a Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestMapInput)
#include "test_map_input.moc"
