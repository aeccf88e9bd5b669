// The map view's drawing, read back from its own image at positions computed
// from the projection.

#include "ViewTestSupport.h"
#include "GameWidget.h"
#include "MainWindow.h"

#include <QPainter>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <memory>

Q_DECLARE_METATYPE(QImage::Format)

class TestMapDrawing : public QObject {
    Q_OBJECT

private slots:
    void gridLinesOnCellBorders_data();
    void gridLinesOnCellBorders();
    void categoryFills_data();
    void categoryFills();
    void categorySquaresOnEveryScreen_data();
    void categorySquaresOnEveryScreen();
    void neighborLinkColours_data();
    void neighborLinkColours();
    void previewBlinks_data();
    void previewBlinks();
    void statisticsPanelShowsTheFigures_data();
    void statisticsPanelShowsTheFigures();
    void panningOnlyMovesThePicture_data();
    void panningOnlyMovesThePicture();
};

namespace {

QColor line_colour(GameWidget& map) { return map.palette().color(map.foregroundRole()); }

// A link between neighbours is a line this wide; the probe across it reaches
// a few pixels past it on either side.
constexpr int LINK_WIDTH_PX = 7;
constexpr int LINK_PROBE_ROWS = 6;

// The statistics are written 25 pixels high, in bold.
constexpr int STATISTICS_FONT_PIXELS = 25;

// A city with every figure of its panel of two digits or more.
QString const SAMPLE_CITY = QStringLiteral(QUILLMERE_SOURCE_DIR "/docs/sample-city.txt");

}  // namespace

void TestMapDrawing::gridLinesOnCellBorders_data()
{
    QTest::addColumn<int>("grid_size");
    QTest::addColumn<int>("first_border");
    QTest::newRow("even size") << 20 << -1000;
    QTest::newRow("odd size") << 11 << -500;
}

void TestMapDrawing::gridLinesOnCellBorders()
{
    QFETCH(int, grid_size);
    QFETCH(int, first_border);
    GameFixture game(grid_size, 150);
    game.map->set_view(0, 0, 0.25f);
    MapProjection const projection = game.map->projection();
    QCOMPARE(projection.grid_first_border(), first_border);
    QImage const image = map_image(*game.map);
    int const top = projection.to_widget_y(projection.grid_first_border());
    int const bottom = projection.to_widget_y(projection.grid_last_border());
    int const middle_y = (top + bottom) / 2 + 3;
    for (int column = 0; column <= grid_size; ++column) {
        int const x = projection.to_widget_x(projection.border_of(column));
        QCOMPARE(image.pixelColor(x, middle_y), line_colour(*game.map));
        if (column < grid_size)
            QCOMPARE(image.pixelColor(x + 2, middle_y), MAP_BACKGROUND);
    }
    QCOMPARE(image.pixelColor(projection.to_widget_x(projection.grid_first_border()) - 2, middle_y), MAP_BACKGROUND);
    QCOMPARE(image.pixelColor(projection.to_widget_x(projection.grid_last_border()) + 2, middle_y), MAP_BACKGROUND);
    QCOMPARE(image.pixelColor(projection.to_widget_x(0) + 3, top), line_colour(*game.map));
    QCOMPARE(image.pixelColor(projection.to_widget_x(0) + 3, bottom), line_colour(*game.map));
}

void TestMapDrawing::categoryFills_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QColor>("fill");
    QTest::newRow("health") << int(Building::CLINIC) << QColor::fromRgbF(1, 0, 0, 0.8f);
    QTest::newRow("revenue") << int(Building::SILVER_MINE) << QColor::fromRgbF(1, 1, 0, 0.8f);
    QTest::newRow("residential") << int(Building::APARTMENT) << QColor::fromRgbF(0, 0, 1, 0.8f);
}

void TestMapDrawing::categoryFills()
{
    QFETCH(int, type);
    QFETCH(QColor, fill);
    City::Coordinates const built = {4, 4}, empty = {5, 4};
    GameFixture game(10, 150, {{built, static_cast<Building::Type>(type)}});
    QVERIFY(icon_transparent_at(static_cast<Building::Type>(type), 1, 1));
    game.window->on_overlay_button_clicked(MainWindow::TYPE);
    QImage const image = map_image(*game.map);
    QPoint const corner = QPoint(2, 2);
    QCOMPARE(image.pixelColor(game.map->projection().cell_rect(built).topLeft() + corner), over_background(fill));
    QCOMPARE(image.pixelColor(game.map->projection().cell_rect(empty).topLeft() + corner), MAP_BACKGROUND);

    game.window->on_overlay_button_clicked(MainWindow::NORMAL);
    QCOMPARE(map_image(*game.map).pixelColor(game.map->projection().cell_rect(built).topLeft() + corner),
             MAP_BACKGROUND);
}

void TestMapDrawing::categorySquaresOnEveryScreen_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<qreal>("ratio");
    struct Screen {
        char const* name;
        QImage::Format format;
    };
    // A window's usual formats, and some of fewer and of more bits, which
    // round a translucent fill's colour their own way.
    Screen const screens[] = {
        {"premultiplied", QImage::Format_ARGB32_Premultiplied},
        {"opaque", QImage::Format_RGB32},
        {"16-bit", QImage::Format_RGB16},
        {"30-bit", QImage::Format_RGB30},
        {"64-bit", QImage::Format_RGBA64_Premultiplied},
    };
    for (Screen const& screen : screens)
        for (qreal ratio : {1.0, 1.5, 2.0})
            QTest::addRow("%s, ratio %g", screen.name, ratio) << screen.format << ratio;
}

// The Type overlay's squares show exactly what their translucent colours
// filled over the ground show, on a screen of any format and density, cut by
// the view's edges and with their corners between device pixels too.
void TestMapDrawing::categorySquaresOnEveryScreen()
{
    QFETCH(QImage::Format, format);
    QFETCH(qreal, ratio);
    auto game = GameFixture::fully_built(12);
    game->map->set_view(37, -53, 1.1814f);
    game->window->on_overlay_button_clicked(MainWindow::TYPE);
    QImage const painted = map_image(*game->map, ratio, format);
    QCOMPARE(painted.format(), format);
    QImage const plain = plain_drawing(*game->map, ratio, format);
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            if (painted.pixelColor(x, y) != plain.pixelColor(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, with translucent fills %4")
                                     .arg(x).arg(y).arg(painted.pixelColor(x, y).name(QColor::HexArgb))
                                     .arg(plain.pixelColor(x, y).name(QColor::HexArgb))));
}

void TestMapDrawing::neighborLinkColours_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QColor>("link");  // invalid: no link
    QTest::newRow("house and gold mine") << int(Building::HOUSE) << int(Building::GOLD_MINE) << QColor(Qt::white);
    QTest::newRow("clinic and house") << int(Building::CLINIC) << int(Building::HOUSE) << QColor(Qt::green);
    QTest::newRow("house and silver mine") << int(Building::HOUSE) << int(Building::SILVER_MINE) << QColor(Qt::green);
    QTest::newRow("two hospitals") << int(Building::HOSPITAL) << int(Building::HOSPITAL) << QColor(Qt::red);
    QTest::newRow("clinic and silver mine") << int(Building::CLINIC) << int(Building::SILVER_MINE) << QColor();
    QTest::newRow("two mines") << int(Building::GOLD_MINE) << int(Building::SILVER_MINE) << QColor();
}

void TestMapDrawing::neighborLinkColours()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QColor, link);
    City::Coordinates const left = {3, 6}, right = {4, 6};
    GameFixture game(10, 150, {{left, Building::Type(first)}, {right, Building::Type(second)}});
    // The pictures leave the rows around the link clear at their edges.
    for (int type : {first, second})
        for (int row = 37 - LINK_PROBE_ROWS; row <= 37 + LINK_PROBE_ROWS; ++row)
            QVERIFY(icon_transparent_at(Building::Type(type), 1, row) && icon_transparent_at(Building::Type(type), 73, row));
    game.window->on_overlay_button_clicked(MainWindow::NEIGHBOR);
    QPoint const border(game.map->projection().cell_rect(right).left(), game.map->projection().cell_center(right).y());
    QImage const image = map_image(*game.map);
    for (QPoint const& beside : {border - QPoint(2, 0), border + QPoint(2, 0)}) {
        QCOMPARE(image.pixelColor(beside), link.isValid() ? link : MAP_BACKGROUND);
        // Across the link: exactly its width in its colour.
        int across = 0;
        for (int dy = -LINK_PROBE_ROWS; dy <= LINK_PROBE_ROWS; ++dy)
            across += image.pixelColor(beside + QPoint(0, dy)) == link ? 1 : 0;
        QCOMPARE(across, link.isValid() ? LINK_WIDTH_PX : 0);
    }
}

void TestMapDrawing::previewBlinks_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<bool>("shown");
    for (int ticks : {0, 9, 10, 19, 20})
        QTest::addRow("tick %d", ticks) << ticks << ((ticks / 10) % 2 == 0);
}

void TestMapDrawing::previewBlinks()
{
    QFETCH(int, ticks);
    QFETCH(bool, shown);
    City::Coordinates const clinic = {2, 2}, empty = {6, 3};
    GameFixture game(10, 1000, {{clinic, Building::CLINIC}});
    QVERIFY(!icon_transparent_at(Building::HOUSE, 37, 37));
    for (int tick = 0; tick < ticks; ++tick)
        game.map->loop();
    QCOMPARE(game.map->get_tick_count(), ticks);
    auto hover = [&](City::Coordinates cell) {
        move_pointer(*game.map, game.map->projection().cell_center(cell));
    };

    game.window->on_side_menu_button_clicked(MainWindow::HOUSE);
    hover(empty);
    QColor const centre = map_image(*game.map).pixelColor(game.map->projection().cell_center(empty));
    QCOMPARE(centre != MAP_BACKGROUND, shown);

    game.window->on_side_menu_button_clicked(MainWindow::DESTRUCT);
    hover(clinic);
    QPoint const corner = game.map->projection().cell_rect(clinic).topLeft() + QPoint(2, 2);
    QColor const red = over_background(QColor::fromRgbF(1, 0, 0, 0.5));
    QCOMPARE(map_image(*game.map).pixelColor(corner), shown ? red : MAP_BACKGROUND);
}

void TestMapDrawing::statisticsPanelShowsTheFigures_data()
{
    QTest::addColumn<QString>("city_file");  // empty: the 6 x 6 city built here
    QTest::addColumn<int>("budget");
    QTest::addColumn<int>("turns");
    QTest::addColumn<bool>("several_digits");  // every figure of two digits or more
    QTest::newRow("a new city in debt") << QString() << -25 << 0 << false;
    // A budget of seven digits, and a population that has stopped changing.
    QTest::newRow("a grown city") << QString() << 1234567 << 11 << false;
    // Every figure of two digits or more, so that a figure written in any
    // other base reads differently.
    QTest::newRow("the sample city") << SAMPLE_CITY << 0 << 0 << true;
}

// The panel's lines, written from the model's figures in plain decimal, and
// drawn in the panel's font as the game's rules give it, must match the map
// view's pixels.
void TestMapDrawing::statisticsPanelShowsTheFigures()
{
    QFETCH(QString, city_file);
    QFETCH(int, budget);
    QFETCH(int, turns);
    QFETCH(bool, several_digits);
    std::vector<Placement> homes_and_mines;
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y)
            homes_and_mines.push_back({{x, y}, (x + y) % 3 == 0 ? Building::GOLD_MINE
                                               : (x + y) % 3 == 1 ? Building::APARTMENT
                                                                  : Building::CLINIC});
    std::unique_ptr<GameFixture> const played =
        city_file.isEmpty()
            ? std::make_unique<GameFixture>(6, budget, turns > 0 ? homes_and_mines : std::vector<Placement>{})
            : std::make_unique<GameFixture>(city_file.toStdString());
    GameFixture& game = *played;
    for (int turn = 0; turn < turns; ++turn)
        game.city->move_to_next_turn();
    City const& city = *game.city;
    if (several_digits) {
        for (int figure : {city.get_turn(), city.get_budget(), city.get_revenue(), city.get_max_population(),
                           city.get_population(), city.get_population_growth(), city.get_population_growth_rate()})
            QVERIFY2(std::abs(figure) >= 10, qPrintable(QStringLiteral("%1 has a single digit").arg(figure)));
    }
    QStringList const lines = expected_statistics_lines(city);
    qInfo("%s", qPrintable(lines.join(QStringLiteral(" | "))));

    // The grid far off to one side, so only the text is in the panel.
    game.map->set_view(100000, 0, 1.0f);
    QImage const image = map_image(*game.map);
    QImage expected(image.size(), image.format());
    expected.fill(MAP_BACKGROUND);
    {
        QPainter painter(&expected);
        painter.setPen(line_colour(*game.map));
        QFont font;
        font.setPixelSize(STATISTICS_FONT_PIXELS);
        font.setWeight(QFont::Bold);
        font.setFamily(QStringLiteral("Comic Sans MS"));
        painter.setFont(font);
        for (int line = 0; line < lines.size(); ++line)
            painter.drawText(QRect(10, 50 + 50 * line, 500, 50), Qt::AlignTop, lines[line]);
    }
    for (int line = 0; line < lines.size(); ++line) {
        QRect const panel_line(10, 50 + 50 * line, 500, 50);
        QVERIFY2(image.copy(panel_line) == expected.copy(panel_line),
                 qPrintable(QStringLiteral("the panel does not read \"%1\"").arg(lines[line])));
    }
}

namespace {

// The edge of the view a panned picture slides out by.
enum Edge { TOP, LEFT };

// A zoom at which a cell is 112 or 113 pixels wide, stretching the pictures'
// 75 pixels by a fraction; 16 map units are exactly 18 pixels there.
constexpr float PAN_ZOOM = 1.125f;
constexpr int PAN_STEP_MAP_UNITS = 16;
constexpr int PAN_STEP_PIXELS = 18;
// The picture's first row or column starts this far inside the edge, and
// its other side, away from the statistics panel.
constexpr int PAN_START_PIXELS = 6;
constexpr int PAN_ASIDE_PIXELS = 560;

// The camera coordinate on one axis that puts a map position at the pixel, or
// just before it.
int camera_putting(int map_position, int pixel, int widget_extent, int grid_size)
{
    auto const pixel_of = [&](int camera) {
        return MapProjection(camera, 0, PAN_ZOOM, QSize(widget_extent, 1), grid_size).to_widget_x(map_position);
    };
    int camera = map_position - widget_extent;
    while (pixel_of(camera) > pixel)
        ++camera;
    return camera;
}

bool shows_more_than_ground_and_lines(QImage const& image, QColor const& line)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != MAP_BACKGROUND && image.pixelColor(x, y) != line)
                return true;
    return false;
}

}  // namespace

Q_DECLARE_METATYPE(Edge)

void TestMapDrawing::panningOnlyMovesThePicture_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<Edge>("edge");
    for (qreal ratio : {1.0, 1.5, 2.0}) {
        QTest::addRow("off the top, ratio %g", ratio) << ratio << TOP;
        QTest::addRow("off the left, ratio %g", ratio) << ratio << LEFT;
    }
}

// A picture slid out of the view by a held camera key keeps what still shows
// of it where it was, moved by the pan: the view cuts the one picture, which
// does not shift a device pixel against the map as more of it is cut.
void TestMapDrawing::panningOnlyMovesThePicture()
{
    QFETCH(qreal, ratio);
    QFETCH(Edge, edge);
    constexpr int GRID = 10;
    City::Coordinates const house = edge == TOP ? City::Coordinates{6, 1} : City::Coordinates{1, 6};
    GameFixture game(GRID, 150, {{house, Building::HOUSE}});
    QSize const size = game.map->size();
    MapProjection const grid = game.map->projection();
    int const along = grid.border_of(edge == TOP ? house.y : house.x);
    int const aside = grid.border_of(edge == TOP ? house.x : house.y);
    int const along_extent = edge == TOP ? size.height() : size.width();
    int const aside_extent = edge == TOP ? size.width() : size.height();
    int const camera_along = camera_putting(along, PAN_START_PIXELS, along_extent, GRID);
    int const camera_aside = camera_putting(aside, PAN_ASIDE_PIXELS, aside_extent, GRID);
    QPoint const start = edge == TOP ? QPoint(camera_aside, camera_along) : QPoint(camera_along, camera_aside);
    QPoint const step = edge == TOP ? QPoint(0, PAN_STEP_MAP_UNITS) : QPoint(PAN_STEP_MAP_UNITS, 0);
    int const shift = static_cast<int>(PAN_STEP_PIXELS * ratio);  // device pixels
    QPoint const moved = edge == TOP ? QPoint(0, shift) : QPoint(shift, 0);

    game.map->set_view(start.x(), start.y(), PAN_ZOOM);
    QRect cell = game.map->projection().cell_rect(house);
    QVERIFY(QRect(QPoint(0, 0), size).contains(cell));
    QImage before = map_image(*game.map, ratio);
    int steps = 0;
    for (QPoint camera = start + step; cell.bottom() >= 0 && cell.right() >= 0; camera += step, ++steps) {
        game.map->set_view(camera.x(), camera.y(), PAN_ZOOM);
        QImage const after = map_image(*game.map, ratio);
        QRect const next = game.map->projection().cell_rect(house);
        QCOMPARE(next.topLeft(), cell.topLeft() - moved / ratio);
        cell = next;
        // The device pixels wholly inside the cell that are still in view,
        // the grid lines on its top and left border among them.
        QRect const shown = QRect(QPoint(0, 0), size) & cell;
        QRect const device(QPoint(int(std::ceil(shown.left() * ratio)), int(std::ceil(shown.top() * ratio))),
                           QPoint(int(std::floor((shown.right() + 1) * ratio)) - 1,
                                  int(std::floor((shown.bottom() + 1) * ratio)) - 1));
        if (device.isEmpty())
            break;
        QImage const now = after.copy(device);
        QVERIFY2(now == before.copy(device.translated(moved)),
                 qPrintable(QStringLiteral("step %1, cell at (%2, %3)").arg(steps + 1).arg(cell.left()).arg(cell.top())));
        QVERIFY(shows_more_than_ground_and_lines(now, line_colour(*game.map)));
        before = after;
    }
    // From whole, step by step until it has left the view.
    QVERIFY(steps >= 5);
}

QTEST_MAIN(TestMapDrawing)
#include "test_map_drawing.moc"
