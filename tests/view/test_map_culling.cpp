// The map view draws only what can be seen and copies ready-stretched
// building images; no shortcut may change a pixel, on a plain screen or a
// high-density one. Each case compares a paint with the plain drawing that
// walks every cell, strokes every line in full and stretches every image as
// it draws it, a picture cut by the view's edge drawn whole and then cut: a
// table of chosen views, then a seeded sweep over zooms and cameras that put
// grid lines, cell borders and links on and just beside the widget's edges,
// at device pixel ratios 1, 1.5 and 2 (and 1.2 for the chosen views).
// QUILLMERE_SWEEP_SEED=n sweeps other views, QUILLMERE_SWEEP_VIEWS=n sets how
// many on the small view, and QUILLMERE_SWEEP_PART=k/n compares only the k-th
// of n shares of them, so that n processes can share the sweep.

#include "ViewTestSupport.h"
#include "BuildingPictures.h"
#include "GameWidget.h"
#include "MainWindow.h"
#include "MapPainter.h"
#include "ScaledIcons.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

Q_DECLARE_METATYPE(MainWindow::OverlayButton)

namespace {

// Device pixels per widget pixel of the screens drawn on: a plain one, one
// at 144 dpi whose pixels a cell's corner can fall between, and one at
// 192 dpi.
constexpr qreal RATIOS[] = {1, 1.5, 2};
// A scale factor such as QT_SCALE_FACTOR=1.2 gives, whose pixels come back
// to whole screen pixels only after five widget pixels, the longest run at
// which pictures are still copied. The chosen views cover it.
constexpr qreal RATIO_WITH_LONG_RUN = 1.2;

}  // namespace

class TestMapCulling : public QObject {
    Q_OBJECT

private slots:
    void matchesWholeGrid_data();
    void matchesWholeGrid();
    void sweepMatchesWholeGrid();
    void stillViewShowsChanges_data();
    void stillViewShowsChanges();
    void repeatedFrameStretchesNothing_data();
    void repeatedFrameStretchesNothing();
    void farCellsAreNotDrawn_data();
    void farCellsAreNotDrawn();
    void picturesAreKeptWhereTheyPay_data();
    void picturesAreKeptWhereTheyPay();
};

void TestMapCulling::matchesWholeGrid_data()
{
    QTest::addColumn<int>("grid_size");
    QTest::addColumn<int>("camera_x");
    QTest::addColumn<int>("camera_y");
    QTest::addColumn<float>("zoom");

    struct View {
        char const* name;
        int grid_size;
        int camera_x;
        int camera_y;
        float zoom;
    };
    View const views[] = {
        {"whole grid in view", 30, 0, 0, 1.0f},
        {"tiny cells", 30, 0, 0, 0.1f},
        // Four pictures of a million pixels, three of them cut by the top
        // or left edge.
        {"huge cells, cut by the edges", 30, 0, 0, 10.0f},
        {"odd size, odd camera", 11, 37, -53, 1.1814f},
        {"left edge cut", 30, -1490, 0, 1.0f},
        {"bottom right corner cut", 30, 1480, 1320, 10.0f},
        {"top left corner near", 30, -1560, -1530, 2.5f},
        {"grid beyond the right", 30, -3000, 0, 1.0f},
        {"grid far away", 30, 900000, -900000, 0.1f},
        {"large grid, middle", 200, 123, -456, 1.0f},
        {"large grid, tiny cells", 200, 5000, 5000, 0.1f},
        {"single cell", 1, 0, 0, 3.0f},
        {"no cells", 0, 0, 0, 1.0f},
    };
    for (View const& view : views)
        QTest::newRow(view.name) << view.grid_size << view.camera_x << view.camera_y << view.zoom;
}

void TestMapCulling::matchesWholeGrid()
{
    QFETCH(int, grid_size);
    QFETCH(int, camera_x);
    QFETCH(int, camera_y);
    QFETCH(float, zoom);

    auto game = GameFixture::fully_built(grid_size);
    game->map->set_view(camera_x, camera_y, zoom);
    // Leave a building-free cell under the pointer, so the preview shows too.
    game->window->on_side_menu_button_clicked(MainWindow::DESTRUCT);
    QPoint const pointer(game->map->width() / 3, game->map->height() / 2);
    move_pointer(*game->map, pointer);

    for (qreal ratio : {RATIOS[0], RATIOS[1], RATIOS[2], RATIO_WITH_LONG_RUN}) {
        for (MainWindow::OverlayButton overlay : {MainWindow::NORMAL, MainWindow::TYPE, MainWindow::NEIGHBOR}) {
            game->window->on_overlay_button_clicked(overlay);
            QImage const painted = map_image(*game->map, ratio);
            QImage const plain = plain_drawing(*game->map, ratio);
            QCOMPARE(painted.size(), plain.size());
            for (int y = 0; y < painted.height(); ++y) {
                for (int x = 0; x < painted.width(); ++x) {
                    if (painted.pixel(x, y) != plain.pixel(x, y))
                        QFAIL(qPrintable(QStringLiteral("ratio %1 overlay %2: pixel (%3, %4) is %5, plainly drawn %6")
                                             .arg(ratio).arg(overlay).arg(x).arg(y)
                                             .arg(painted.pixel(x, y), 8, 16)
                                             .arg(plain.pixel(x, y), 8, 16)));
                }
            }
        }
    }
}

namespace {

constexpr int SWEEP_GRID = 30;
constexpr unsigned DEFAULT_SWEEP_SEED = 20250611;
constexpr float MIN_ZOOM = 0.1f;
constexpr float MAX_ZOOM = 10.0f;
// Most views on a small map view, so the sweep stays quick under the
// sanitizers; a few on the full-size game window.
constexpr QSize SMALL_VIEW(240, 160);
constexpr QSize GAME_VIEW(1528, 948);
constexpr int SMALL_VIEWS = 300;
constexpr int GAME_VIEWS = 8;
// How far beside a widget edge a line or border is put: past the half width
// of a link and its cap.
constexpr int EDGE_REACH_PIXELS = 5;
// Every so many cells is left empty, for the building tools' preview.
constexpr int EMPTY_CELL_SPACING = 11;
// Pointer positions tried for a cell the selected tool previews on, left of
// the strip along the right edge that opens the side menu.
constexpr int POINTER_TRIES = 40;
constexpr int SIDE_MENU_TRIGGER_PIXELS = 100;
constexpr int REPORTED_FRAMES = 10;
// After each view the camera moves at most this far, as a few ticks of a
// held camera key move it, and the frame there is compared too: it copies
// what it can from the pictures the view left.
constexpr int MOVE_REACH_PIXELS = 60;

MainWindow::OverlayButton const OVERLAYS[] = {MainWindow::NORMAL, MainWindow::TYPE, MainWindow::NEIGHBOR};
MainWindow::SideMenuButton const TOOLS[] = {MainWindow::CLINIC,    MainWindow::HOSPITAL, MainWindow::SILVER_MINE,
                                            MainWindow::GOLD_MINE, MainWindow::HOUSE,    MainWindow::APARTMENT,
                                            MainWindow::DESTRUCT};

unsigned environment_number(char const* name, unsigned fallback)
{
    bool given = false;
    unsigned const value = qEnvironmentVariable(name).toUInt(&given);
    return given ? value : fallback;
}

// Where on one axis a view puts a map position: on, or just beside, the
// first or the last pixel of the widget.
struct EdgeTarget {
    int map_position;
    int pixel;
};

EdgeTarget edge_target(std::mt19937& random, MapProjection const& projection, int widget_extent)
{
    std::uniform_int_distribution<int> border(0, SWEEP_GRID);
    std::uniform_int_distribution<int> offset(-EDGE_REACH_PIXELS, EDGE_REACH_PIXELS);
    int position = projection.border_of(border(random));
    // A cell centre instead of a border: where links run.
    if (random() % 2 == 0 && position < projection.grid_last_border())
        position += MapProjection::CELL_SIZE / 2;
    int const edge = random() % 2 == 0 ? 0 : widget_extent - 1;
    return {position, edge + offset(random)};
}

// The camera coordinate that draws a map position nearest the pixel; the
// camera moves in whole map units, so at large zooms not every pixel can be
// met exactly.
int camera_for(EdgeTarget target, float zoom, int widget_extent)
{
    auto const pixel_of = [&](int camera) {
        return MapProjection(camera, 0, zoom, QSize(widget_extent, 1), SWEEP_GRID).to_widget_x(target.map_position);
    };
    int const estimate = target.map_position - static_cast<int>(std::lround((target.pixel - widget_extent / 2) / zoom));
    int const reach = 2 + static_cast<int>(std::ceil(1 / zoom));
    int best = estimate;
    for (int camera = estimate - reach; camera <= estimate + reach; ++camera)
        if (std::abs(pixel_of(camera) - target.pixel) < std::abs(pixel_of(best) - target.pixel))
            best = camera;
    return best;
}

// Puts the pointer over a cell the tool previews on, if one of a few random
// positions finds one; the side menu stays shut.
void hover_preview_cell(GameFixture& game, MainWindow::SideMenuButton tool, std::mt19937& random)
{
    MapProjection const projection = game.map->projection();
    int const usable_width = std::max(1, game.map->width() - SIDE_MENU_TRIGGER_PIXELS);
    for (int attempt = 0; attempt < POINTER_TRIES; ++attempt) {
        QPoint const pointer(static_cast<int>(random() % usable_width),
                             static_cast<int>(random() % game.map->height()));
        City::Coordinates const cell = projection.cell_at(pointer);
        bool const wanted = game.city->contains(cell) && game.city->is_empty_at(cell) == (tool != MainWindow::DESTRUCT);
        if (!wanted)
            continue;
        game.window->set_side_menu_status(MainWindow::HIDDEN);
        move_pointer(*game.map, pointer);
        return;
    }
}

// How many pixels of a paint differ from the plain drawing; the first one
// found is described.
int count_differences(QImage const& painted, QImage const& plain, QString* first)
{
    if (painted.size() != plain.size()) {
        *first = QStringLiteral("sizes differ");
        return painted.width() * painted.height();
    }
    int differing = 0;
    for (int y = 0; y < painted.height(); ++y) {
        auto const* painted_line = reinterpret_cast<QRgb const*>(painted.constScanLine(y));
        auto const* plain_line = reinterpret_cast<QRgb const*>(plain.constScanLine(y));
        for (int x = 0; x < painted.width(); ++x) {
            if (painted_line[x] == plain_line[x])
                continue;
            if (differing++ == 0)
                *first = QStringLiteral("first at (%1, %2): %3, plainly %4")
                             .arg(x).arg(y).arg(painted_line[x], 8, 16, QLatin1Char('0'))
                             .arg(plain_line[x], 8, 16, QLatin1Char('0'));
        }
    }
    return differing;
}

}  // namespace

void TestMapCulling::sweepMatchesWholeGrid()
{
    // The same views on every run unless another seed is given; fewer small
    // views where the sanitizers make each one slow.
    unsigned const seed = environment_number("QUILLMERE_SWEEP_SEED", DEFAULT_SWEEP_SEED);
    int const small_views = int(environment_number("QUILLMERE_SWEEP_VIEWS", SMALL_VIEWS));
    // Every view is set up in every share, for the random stream and the
    // pointer's place, but only compared in its own.
    QStringList const share = qEnvironmentVariable("QUILLMERE_SWEEP_PART", QStringLiteral("1/1")).split('/');
    int const shares = share.value(1).toInt();
    int const own_share = share.value(0).toInt() - 1;
    QVERIFY2(shares > 0 && own_share >= 0 && own_share < shares, "QUILLMERE_SWEEP_PART is not k/n");
    qInfo("sweep seed %u (QUILLMERE_SWEEP_SEED=%u repeats it), %d small views, share %d of %d", seed, seed,
          small_views, own_share + 1, shares);
    std::mt19937 random(seed);

    auto game = GameFixture::fully_built(SWEEP_GRID);
    for (int x = 0; x < SWEEP_GRID; ++x)
        for (int y = 0; y < SWEEP_GRID; ++y)
            if ((x * SWEEP_GRID + y) % EMPTY_CELL_SPACING == 0)
                QVERIFY(game->city->demolish_at({x, y}));

    std::uniform_real_distribution<double> log_zoom(std::log(MIN_ZOOM), std::log(MAX_ZOOM));
    QStringList failures;
    int frames = 0;
    int differing_frames = 0;
    QElapsedTimer clock;
    clock.start();
    for (int view = 0; view < small_views + GAME_VIEWS; ++view) {
        QSize const size = view < small_views ? SMALL_VIEW : GAME_VIEW;
        if (game->map->size() != size) {
            game->map->setFixedSize(size);
            game->window->resize(size);
            QApplication::processEvents();
            QCOMPARE(game->map->size(), size);
        }
        // Each size starts with the two extreme zooms, then log-uniform ones.
        int const view_of_size = view < small_views ? view : view - small_views;
        float const zoom = view_of_size == 0   ? MIN_ZOOM
                           : view_of_size == 1 ? MAX_ZOOM
                                               : static_cast<float>(std::exp(log_zoom(random)));
        MapProjection const centred = MapProjection(0, 0, zoom, size, SWEEP_GRID);
        int const camera_x = camera_for(edge_target(random, centred, size.width()), zoom, size.width());
        int const camera_y = camera_for(edge_target(random, centred, size.height()), zoom, size.height());
        game->map->set_view(camera_x, camera_y, zoom);

        MainWindow::SideMenuButton const tool = TOOLS[random() % std::size(TOOLS)];
        game->window->on_side_menu_button_clicked(tool);
        QCOMPARE(game->window->get_selected_side_menu_button(), tool);
        hover_preview_cell(*game, tool, random);

        std::uniform_int_distribution<int> move(-MOVE_REACH_PIXELS, MOVE_REACH_PIXELS);
        QPoint const camera(camera_x, camera_y);
        QPoint const moved = camera + QPoint(static_cast<int>(move(random) / zoom), static_cast<int>(move(random) / zoom));
        if (view % shares != own_share)
            continue;
        for (qreal ratio : RATIOS) {
            for (MainWindow::OverlayButton overlay : OVERLAYS) {
                game->window->on_overlay_button_clicked(overlay);
                for (QPoint const& shown : {camera, moved}) {
                    game->map->set_view(shown.x(), shown.y(), zoom);
                    QImage const painted = map_image(*game->map, ratio);
                    ++frames;
                    QString first;
                    int const differing = count_differences(painted, plain_drawing(*game->map, ratio), &first);
                    differing_frames += differing > 0 ? 1 : 0;
                    if (differing > 0 && failures.size() < REPORTED_FRAMES)
                        failures << QStringLiteral("%1, ratio %2 zoom %3 camera (%4, %5) %6x%7 overlay %8 tool %9 "
                                                   "hover (%10, %11): %12 pixels differ, %13")
                                        .arg(QLatin1String(shown == camera ? "paint" : "moved paint")).arg(ratio)
                                        .arg(double(zoom), 0, 'g', 9).arg(shown.x()).arg(shown.y())
                                        .arg(size.width()).arg(size.height()).arg(overlay).arg(tool)
                                        .arg(game->map->get_hover_cell().x).arg(game->map->get_hover_cell().y)
                                        .arg(differing).arg(first);
                }
                game->map->set_view(camera_x, camera_y, zoom);
            }
        }
    }
    qInfo("sweep compared %d frames in %.1f s", frames, clock.elapsed() / 1000.0);
    QVERIFY2(differing_frames == 0, qPrintable(QStringLiteral("seed %1: %2 of %3 frames differ:\n")
                                                   .arg(seed).arg(differing_frames).arg(frames) +
                                               failures.join('\n')));
}

// A still view copies the pictures its last frames stretched; whatever
// changes between two frames must still show in the second.
enum Change { DEMOLISHED, BUILT, REPLACED, PREVIEW_SHOWN, PREVIEW_BLINKED_OFF };
Q_DECLARE_METATYPE(Change)

void TestMapCulling::stillViewShowsChanges_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("a building demolished") << DEMOLISHED;
    QTest::newRow("a building built") << BUILT;
    QTest::newRow("a building replaced by another kind") << REPLACED;
    QTest::newRow("the preview shown") << PREVIEW_SHOWN;
    QTest::newRow("the preview blinked off") << PREVIEW_BLINKED_OFF;
}

void TestMapCulling::stillViewShowsChanges()
{
    QFETCH(Change, change);
    constexpr int GRID = 12;
    City::Coordinates const changed_cell{5, 6};
    City::Coordinates const emptied_cell{3, 3};
    auto const hover_changed_cell = [&](GameFixture& game) {
        QPoint const centre = game.map->projection().cell_center(changed_cell);
        move_pointer(*game.map, centre);
    };
    for (MainWindow::OverlayButton overlay : OVERLAYS) {
        auto game = GameFixture::fully_built(GRID);
        QVERIFY(game->city->demolish_at(emptied_cell));
        game->map->set_view(0, 0, 1.0f);
        game->window->on_overlay_button_clicked(overlay);
        game->window->on_side_menu_button_clicked(MainWindow::DESTRUCT);
        if (change == PREVIEW_BLINKED_OFF)
            hover_changed_cell(*game);
        map_image(*game->map);
        QImage const before = map_image(*game->map);

        switch (change) {
        case DEMOLISHED: QVERIFY(game->city->demolish_at(changed_cell)); break;
        case BUILT: QVERIFY(game->city->construct_at(Building::CLINIC, emptied_cell)); break;
        case REPLACED:
            QVERIFY(game->city->demolish_at(changed_cell));
            QVERIFY(game->city->construct_at(
                game->city->get_at({changed_cell.x + 1, changed_cell.y})->get_type(), changed_cell));
            break;
        case PREVIEW_SHOWN: hover_changed_cell(*game); break;
        case PREVIEW_BLINKED_OFF:
            for (int tick = 0; tick < 10; ++tick)
                game->map->loop();
            break;
        }
        QImage const after = map_image(*game->map);
        QString first;
        QCOMPARE(count_differences(after, plain_drawing(*game->map), &first), 0);
        QVERIFY2(after != before, "the change shows");
    }
}

// A frame drawn again unchanged copies every picture the one before kept:
// not one is stretched anew, at a whole-number ratio and any zoom, whole or
// cut by the view's edges. Were kept pictures let go of, each frame would
// stretch them all again, for the same pixels.
void TestMapCulling::repeatedFrameStretchesNothing_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<float>("zoom");
    for (qreal ratio : {RATIOS[0], RATIOS[2]})
        for (float zoom : {MIN_ZOOM, 1.0f, 4.25f, MAX_ZOOM})
            QTest::addRow("ratio %g, zoom %g", ratio, double(zoom)) << ratio << zoom;
}

void TestMapCulling::repeatedFrameStretchesNothing()
{
    QFETCH(qreal, ratio);
    QFETCH(float, zoom);
    // Off the grid's centre by a part of a cell, so the edges cut pictures.
    constexpr int CAMERA_OFF_CENTRE = 37;
    auto game = GameFixture::fully_built(SWEEP_GRID);
    game->map->set_view(CAMERA_OFF_CENTRE, CAMERA_OFF_CENTRE, zoom);
    // Pictures are kept from the second frame of their size, one a frame.
    constexpr int FRAMES_TO_KEEP_ALL = 40;
    for (int frame = 0; frame < FRAMES_TO_KEEP_ALL; ++frame)
        map_image(*game->map, ratio);
    QImage const kept = map_image(*game->map, ratio);
    int const stretched = game->map->stretched_pictures();
    QVERIFY(stretched > 0);
    QCOMPARE(map_image(*game->map, ratio), kept);
    QCOMPARE(game->map->stretched_pictures(), stretched);
}

// A frame visits only the cells that can reach the view. Painted on a canvas
// that reaches cells further than the view on every side, in the Type
// overlay, which squares every cell it visits, a cell further from the view
// than a link's width keeps the canvas's transparent pixel at its centre.
void TestMapCulling::farCellsAreNotDrawn_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QPoint>("camera");
    QTest::newRow("zoom 0.5, the whole grid and beyond") << 0.5f << QPoint(0, 0);
    QTest::newRow("zoom 1, edges inside cells") << 1.0f << QPoint(37, -81);
    QTest::newRow("zoom 1, the grid's corner in view") << 1.0f << QPoint(1300, 1200);
    QTest::newRow("zoom 2.5, edges on borders") << 2.5f << QPoint(-500, 300);
}

void TestMapCulling::farCellsAreNotDrawn()
{
    QFETCH(float, zoom);
    QFETCH(QPoint, camera);
    constexpr QSize VIEW(600, 400);
    // Links reach 7 pixels into a cell; the canvas reaches three cells past
    // each of the view's edges.
    constexpr int LINK_REACH_PIXELS = 8;
    constexpr int CANVAS_CELLS = 3;
    auto game = GameFixture::fully_built(SWEEP_GRID);
    MapProjection const projection(camera.x(), camera.y(), zoom, VIEW, SWEEP_GRID);
    building_pictures::Images const icons = building_pictures::load();
    ScaledIcons pictures(icons);
    MapPainter const frame(*game->city, pictures, projection, MainWindow::TYPE, MainWindow::NAVIGATE, {-1, -1}, 0);

    int const band = static_cast<int>(std::ceil(CANVAS_CELLS * MapProjection::CELL_SIZE * zoom));
    QImage canvas(VIEW + QSize(2 * band, 2 * band), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.translate(band, band);
        frame.paint(painter, {});
    }
    QRect const reach = QRect(QPoint(0, 0), VIEW).adjusted(-LINK_REACH_PIXELS, -LINK_REACH_PIXELS,
                                                            LINK_REACH_PIXELS, LINK_REACH_PIXELS);
    int far_cells = 0;
    for (int x = 0; x < SWEEP_GRID; ++x) {
        for (int y = 0; y < SWEEP_GRID; ++y) {
            QRect const cell = projection.cell_rect({x, y});
            QPoint const centre = cell.center() + QPoint(band, band);
            if (cell.intersects(reach) || !canvas.rect().contains(centre))
                continue;
            ++far_cells;
            QVERIFY2(qAlpha(canvas.pixel(centre)) == 0,
                     qPrintable(QStringLiteral("cell (%1, %2) is drawn, %3 pixels from the view")
                                    .arg(x).arg(y).arg(std::max({-cell.right(), cell.left() - VIEW.width(),
                                                                 -cell.bottom(), cell.top() - VIEW.height()}))));
        }
    }
    QVERIFY(far_cells > 0);
}

// A picture is kept only where that pays: at a whole-number ratio, from the
// second frame that draws its size, one a frame, so a zoom notch stretches
// nothing whole and the frame after it at most one picture;
// it is let go of once a frame does not draw it, and the kept pictures stay
// within two windows' worth of the screen's pixels. Under Qt 6 a picture cut
// by the top or left edge is copied from its whole stretch at any ratio.
// Pictures the view does not cut show what stretching them as drawn shows.
void TestMapCulling::picturesAreKeptWhereTheyPay_data()
{
    QTest::addColumn<qreal>("ratio");
    for (qreal ratio : RATIOS)
        QTest::addRow("ratio %g", ratio) << ratio;
}

void TestMapCulling::picturesAreKeptWhereTheyPay()
{
    QFETCH(qreal, ratio);
    bool const keeps = ratio == std::floor(ratio);
    constexpr QSize VIEW(300, 200);
    QRect const house(10, 10, 120, 120);
    // Two of them fit within two windows, the third does not.
    QSize const large(220, 200);
    constexpr int LARGE_KEPT = 2;
    building_pictures::Images const icons = building_pictures::load();
    ScaledIcons pictures(icons);
    QImage canvas(VIEW * ratio, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    using Drawn = std::vector<std::pair<int, QRect>>;
    auto const paint = [&](Drawn const& drawn) {
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        pictures.start_frame(painter, VIEW);
        for (auto const& [type, target] : drawn)
            pictures.draw(painter, type, target);
        pictures.finish_frame();
    };
    auto const shows_as_stretched = [&](Drawn const& drawn) {
        QImage plain(canvas.size(), canvas.format());
        plain.setDevicePixelRatio(ratio);
        plain.fill(Qt::white);
        QPainter painter(&plain);
        for (auto const& [type, target] : drawn) {
            QPixmap const& icon = icons[building_pictures::index_of(type)];
            painter.drawPixmap(target, icon, icon.rect());
        }
        return plain == canvas;
    };
    constexpr qsizetype BYTES_PER_PIXEL = 4;
    auto const bytes_of_cell = [ratio](QSize cell) {
        return BYTES_PER_PIXEL * qsizetype(std::ceil(cell.width() * ratio)) *
               qsizetype(std::ceil(cell.height() * ratio));
    };

    Drawn const one_house = {{Building::HOUSE, house}};
    paint(one_house);
    QCOMPARE(pictures.stretch_count(), 0);
    QVERIFY(shows_as_stretched(one_house));
    paint(one_house);
    QCOMPARE(pictures.stretch_count(), keeps ? 1 : 0);
    QCOMPARE(pictures.kept_bytes(), keeps ? bytes_of_cell(house.size()) : 0);
    QVERIFY(shows_as_stretched(one_house));
    paint(one_house);
    QCOMPARE(pictures.stretch_count(), keeps ? 1 : 0);

    paint({{Building::HOUSE, house.translated(-VIEW.width(), 0)}});
    QCOMPARE(pictures.kept_bytes(), 0);

    int const before_zooming = pictures.stretch_count();
    for (int notch = 1; notch <= 4; ++notch)
        paint({{Building::HOUSE, house.adjusted(0, 0, notch, notch)}});
    QCOMPARE(pictures.stretch_count(), before_zooming);
    QCOMPARE(pictures.kept_bytes(), 0);

    Drawn all_large;
    for (Building::Type type : {Building::CLINIC, Building::HOSPITAL, Building::SILVER_MINE, Building::GOLD_MINE})
        all_large.push_back({type, QRect(QPoint(20 * int(all_large.size()), 0), large)});
    paint(all_large);
    paint(all_large);
    QCOMPARE(pictures.kept_bytes(), keeps ? bytes_of_cell(large) : 0);
    for (int frame = 0; frame < 3; ++frame)
        paint(all_large);
    QCOMPARE(pictures.kept_bytes(), keeps ? LARGE_KEPT * bytes_of_cell(large) : 0);
    QVERIFY(shows_as_stretched(all_large));

    // Stretched whole for its first frame, then kept, even at 1.5.
    int const before_cut = pictures.stretch_count();
    Drawn const cut_house = {{Building::HOUSE, house.translated(-house.width() / 2, 0)}};
    for (int frame = 0; frame < 3; ++frame)
        paint(cut_house);
    bool const cut_copied_whole = QT_VERSION >= QT_VERSION_CHECK(6, 0, 0);
    QCOMPARE(pictures.stretch_count(), before_cut + (cut_copied_whole ? 2 : keeps ? 1 : 0));
    QCOMPARE(pictures.kept_bytes(), cut_copied_whole || keeps ? bytes_of_cell(house.size()) : 0);
}

QTEST_MAIN(TestMapCulling)
#include "test_map_culling.moc"
