// How long one paint of the game window takes: a full-size window showing a
// fully built city, in each overlay and at the smallest, initial and largest
// zoom, and a city of the largest size at the initial zoom. The game repaints
// every 20 ms tick, so a paint should stay well inside that. Nothing changes
// between these paints, so the map view copies its kept frame in each.
//
// The map view's frame drawn anew (straight onto the widget) is
// also timed against its floor, the least any frame of the same view has to
// draw: the ground, what the overlay itself draws over it (the squares of
// the Type overlay, the links of the Neighbor overlay) where it
// reaches the view, the visible building images already stretched to their
// cells, and the statistics. The floor is painted by a widget of the map
// view's size and font, rendered as the map view is, so both pay alike for
// painting through a widget. A still frame, copied, is timed against a
// widget of the same size that paints a ready picture of its own device
// pixels. Each pair is painted in turn in one loop and timed by the processor
// time of this thread, so a machine busy with other work slows both alike.

#include "City.h"
#include "InterfaceFont.h"
#include "BuildingPictures.h"
#include "GameWidget.h"
#include "MainWindow.h"
#include "MapPainter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLine>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

namespace {

constexpr int WINDOW_WIDTH = 1528;
constexpr int WINDOW_HEIGHT = 948;
constexpr int SMALL_GRID = 30;    // the largest a new city can have
constexpr int LARGE_GRID = 1000;  // the largest a city file can hold
constexpr int RESIDENTS = 20;
constexpr int BUILDING_TYPES = 6;
constexpr float ZOOMS[] = {0.1f, 1.0f, 10.0f};

// What one iteration paints: the game's own tick (the map view repaints
// itself and the bars and buttons over it into the window), the whole window
// rendered into an image, or the map view's own drawing alone.
enum Painted { TICK, WHOLE_WINDOW, MAP_ONLY };

// Every cell built, the six kinds in diagonal stripes so that all neighbour
// links and category colours appear.
std::string write_built_city(QTemporaryDir const& folder, int grid_size)
{
    std::string const path = folder.filePath(QStringLiteral("city%1.txt").arg(grid_size)).toStdString();
    std::ofstream file(path);
    file << grid_size << '\n' << 1000000 << '\n' << 1 << '\n';
    for (int x = 0; x < grid_size; ++x) {
        for (int y = 0; y < grid_size; ++y) {
            int const type = (x + 2 * y) % BUILDING_TYPES + 1;
            file << type;
            if (type == Building::HOUSE || type == Building::APARTMENT)
                file << ' ' << RESIDENTS;
            file << '\n';
        }
    }
    return path;
}

// One game window per city size, kept for the whole run: loading the large
// city takes far longer than all the paints together.
struct GameScreen {
    std::unique_ptr<MainWindow> window;
    GameWidget* map = nullptr;
    QImage target{WINDOW_WIDTH, WINDOW_HEIGHT, QImage::Format_ARGB32_Premultiplied};
};

// Closed before main returns: windows must not outlive the application object.
GameScreen screens[2];

GameScreen& screen_for(int grid_size)
{
    static QTemporaryDir folder;
    GameScreen& screen = screens[grid_size == SMALL_GRID ? 0 : 1];
    if (!screen.window) {
        screen.window = std::make_unique<MainWindow>(new City(write_built_city(folder, grid_size)));
        screen.window->resize(WINDOW_WIDTH, WINDOW_HEIGHT);
        screen.window->show();
        // The benchmark paints by itself; the window's own tick stays out.
        screen.window->findChild<QTimer*>()->stop();
        QApplication::processEvents();
        screen.map = dynamic_cast<GameWidget*>(screen.window->centralWidget());
    }
    return screen;
}

// Arguments: grid size, overlay, zoom index, what is painted.
void BM_PaintGameWindow(benchmark::State& state)
{
    GameScreen& screen = screen_for(static_cast<int>(state.range(0)));
    auto const overlay = static_cast<MainWindow::OverlayButton>(state.range(1));
    float const zoom = ZOOMS[state.range(2)];
    screen.window->on_overlay_button_clicked(overlay);
    screen.map->set_view(0, 0, zoom);
    auto const what = static_cast<Painted>(state.range(3));
    for (auto _ : state) {
        switch (what) {
        case WHOLE_WINDOW: screen.window->render(&screen.target); break;
        case MAP_ONLY:
            screen.map->render(&screen.target, QPoint(), QRegion(), QWidget::DrawWindowBackground);
            break;
        case TICK: screen.map->loop(); break;
        }
        benchmark::ClobberMemory();
    }
    state.SetLabel(QStringLiteral("%1x%1 overlay %2 zoom %3")
                       .arg(state.range(0))
                       .arg(overlay)
                       .arg(static_cast<double>(zoom))
                       .toStdString());
}

void paint_cases(benchmark::internal::Benchmark* bench)
{
    for (int overlay : {MainWindow::NORMAL, MainWindow::TYPE, MainWindow::NEIGHBOR})
        for (int zoom_index = 0; zoom_index < 3; ++zoom_index)
            for (int what : {TICK, WHOLE_WINDOW, MAP_ONLY})
                bench->Args({SMALL_GRID, overlay, zoom_index, what});
    for (int overlay : {MainWindow::NORMAL, MainWindow::TYPE, MainWindow::NEIGHBOR})
        for (int what : {TICK, WHOLE_WINDOW, MAP_ONLY})
            bench->Args({LARGE_GRID, overlay, 1, what});
}

BENCHMARK(BM_PaintGameWindow)->Apply(paint_cases)->Unit(benchmark::kMicrosecond);

constexpr double MILLISECONDS_PER_SECOND = 1000.0;
constexpr double NANOSECONDS_PER_SECOND = 1e9;

double thread_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / NANOSECONDS_PER_SECOND;
}

// What one view's floor paints: the overlay's own squares or links that reach
// the view, and its visible building images, stretched before the timing to
// their cells in the screen's own pixels.
struct Floor {
    struct Square {
        QRect area;
        QColor color;
    };
    struct Picture {
        QPoint at;
        QPixmap const* image;
    };
    using Stretched = std::map<std::tuple<int, int, int>, QPixmap>;  // by type, width, height
    std::vector<Square> squares;
    std::map<int, QVector<QLine>> links;  // by link kind
    std::vector<Picture> pictures;
};

// A link is a line of the link pen's width with square caps, so it reaches
// no further than this past its end points.
constexpr int LINK_REACH_PIXELS = 7;

// The overlay's squares and links of the map view's current view, only those
// that reach the view. A square is laid down in the opaque colour its
// translucent one gives over the ground on the target's format, as the map
// view does.
void prepare_overlay(GameScreen const& screen, MainWindow::OverlayButton overlay, QImage::Format format,
                     Floor& floor)
{
    MapProjection const projection = screen.map->projection();
    City const& city = *screen.window->get_city();
    QRect const widget(QPoint(0, 0), projection.widget_size());
    MapProjection::CellRange const cells = projection.cells_reaching(LINK_REACH_PIXELS);
    for (int x = std::max(cells.x.first - 1, 0); x <= cells.x.last; ++x) {
        for (int y = std::max(cells.y.first - 1, 0); y <= cells.y.last; ++y) {
            Building const* building = city.get_at({x, y});
            if (building == nullptr)
                continue;
            QRect const square = projection.cell_rect({x, y}) & widget;
            if (overlay == MainWindow::TYPE && !square.isEmpty())
                floor.squares.push_back({square, MapPainter::square_color(building->get_category(), format)});
            if (overlay != MainWindow::NEIGHBOR)
                continue;
            for (City::Coordinates const next : {City::Coordinates{x, y + 1}, City::Coordinates{x + 1, y}}) {
                Building const* neighbour = city.contains(next) ? city.get_at(next) : nullptr;
                if (neighbour == nullptr)
                    continue;
                std::optional<int> const kind = MapPainter::link_kind(*building, *neighbour);
                QLine const line(projection.cell_center({x, y}), projection.cell_center(next));
                QRect const reach = QRect(line.p1(), line.p2())
                                        .normalized()
                                        .adjusted(-LINK_REACH_PIXELS, -LINK_REACH_PIXELS, LINK_REACH_PIXELS,
                                                  LINK_REACH_PIXELS);
                if (kind.has_value() && reach.intersects(widget))
                    floor.links[kind.value()].push_back(line);
            }
        }
    }
}

// The visible pictures of the map view's current view; the stretched images
// are shared by all the floors prepared with the same map.
void prepare_pictures(GameScreen const& screen, building_pictures::Images const& icons, qreal ratio,
                      Floor::Stretched& stretched, Floor& floor)
{
    MapProjection const projection = screen.map->projection();
    City const& city = *screen.window->get_city();
    QRect const widget(QPoint(0, 0), projection.widget_size());
    MapProjection::CellRange const cells = projection.cells_reaching(0);
    for (int x = cells.x.first; x <= cells.x.last; ++x) {
        for (int y = cells.y.first; y <= cells.y.last; ++y) {
            Building const* building = city.get_at({x, y});
            QRect const cell = projection.cell_rect({x, y});
            if (building == nullptr || (cell & widget).isEmpty())
                continue;
            int const type = building->get_type();
            QPixmap& image = stretched[{type, cell.width(), cell.height()}];
            if (image.isNull()) {
                QPixmap const& icon = icons[building_pictures::index_of(type)];
                image = QPixmap(QSize(static_cast<int>(std::ceil(cell.width() * ratio)),
                                      static_cast<int>(std::ceil(cell.height() * ratio))));
                image.setDevicePixelRatio(ratio);
                image.fill(Qt::transparent);
                QPainter(&image).drawPixmap(QRect(QPoint(0, 0), cell.size()), icon, icon.rect());
            }
            floor.pictures.push_back({cell.topLeft(), &image});
        }
    }
}

// Paints a floor as the map view paints a frame: in a paint event, with the
// painter the widget gets.
class FloorView : public QWidget {
public:
    FloorView(GameWidget const& map, City const& city)
        : city(city)
    {
        resize(map.size());
        setFont(map.font());
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void render_floor(QImage& target, Floor const& painted)
    {
        floor = &painted;
        render(&target, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStringList const statistics = MapPainter::statistics_lines(city);
        QPainter painter(this);
        painter.fillRect(rect(), QBrush(MapPainter::background_color()));
        for (Floor::Square const& square : floor->squares)
            painter.fillRect(square.area, QBrush(square.color));
        QPen const kept_pen = painter.pen();
        for (auto const& [kind, lines] : floor->links) {
            tsetColor(painter, kind);
            painter.drawLines(lines);
        }
        painter.setPen(kept_pen);
        for (Floor::Picture const& picture : floor->pictures)
            painter.drawPixmap(picture.at, *picture.image);
        painter.setFont(MapPainter::statistics_font());
        MapPainter::draw_statistics(painter, statistics);
    }

private:
    City const& city;
    Floor const* floor = nullptr;
};

// A moving camera goes this many ticks one way, as with W and D held, then
// as many back; a zooming view as many wheel notches, one a frame, towards
// the middle of the zoom range (inwards from zoom 1, up to the closest) and
// back.
constexpr int TICKS_EACH_WAY = 16;
// One wheel notch scales the zoom by e^(1/6), as in the map view.
constexpr double NOTCHES_PER_E_FOLD = 6.0;
enum Motion { STILL, PANNING, ZOOMING };

// Where a view's camera starts, in map units: the middle of the city, or,
// at zoom 10, where the borders of the middle column and row lie 84 and
// 74 pixels inside the view's left and top edges, so that every visible
// picture is cut by an edge. Held keys then carry those borders 76 and
// 86 pixels past the edges and back, one map unit a tick: a slow pan
// across the edge.
enum Start { CENTRE, EDGE };
QPoint const EDGE_CAMERA(68, 40);
constexpr int EDGE_ZOOM_INDEX = 2;

// Pointer positions in different cells at every zoom (cells are at most 1000
// pixels wide), left of the strip that calls the side menu.
QPoint const POINTER_SPOTS[] = {{10, 300}, {1100, 300}};
constexpr int OVERLAYS = 3;

void point_at(GameWidget& map, QPoint position)
{
    // With the side menu shut the pointer's cell follows it anywhere left
    // of the strip.
    static_cast<MainWindow*>(map.window())->set_side_menu_status(MainWindow::HIDDEN);
    QMouseEvent move(QEvent::MouseMove, position, map.mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&map, &move);
}

// Device pixels per widget pixel: a plain screen, one at 144 dpi and one at
// 192 dpi.
constexpr qreal RATIOS[] = {1, 1.5, 2};

// Arguments: device pixel ratio index, overlay, zoom index, motion, where the
// camera starts. A panning camera goes as far each frame as a held camera
// key takes it in a tick. Reports the frame and the floor of the
// same view in milliseconds and their ratio, the slowest frame, and what the
// kept pictures hold against the window's own pixels.
void BM_FrameAgainstFloor(benchmark::State& state)
{
    GameScreen& screen = screen_for(SMALL_GRID);
    qreal const ratio = RATIOS[state.range(0)];
    auto const overlay = static_cast<MainWindow::OverlayButton>(state.range(1));
    float const zoom = ZOOMS[state.range(2)];
    auto const motion = static_cast<Motion>(state.range(3));
    auto const start = static_cast<Start>(state.range(4));
    QPoint const first_camera = start == EDGE ? EDGE_CAMERA : QPoint(0, 0);
    screen.window->on_overlay_button_clicked(overlay);
    int const views = motion == STILL ? 1 : 2 * TICKS_EACH_WAY;
    auto const steps_out = [](int view) { return view < TICKS_EACH_WAY ? view : 2 * TICKS_EACH_WAY - view; };
    auto const camera_at = [&](int view) {
        int const ticks = motion == PANNING ? steps_out(view) : 0;
        return first_camera + QPoint(1, 1) * ticks * GameWidget::camera_step(zoom);
    };
    auto const zoom_at = [&](int view) {
        int const notches = motion == ZOOMING ? steps_out(view) : 0;
        double const towards_middle = zoom > 1.0f ? -1.0 : 1.0;
        double const notched = std::exp(towards_middle * notches / NOTCHES_PER_E_FOLD) * static_cast<double>(zoom);
        return std::clamp(static_cast<float>(notched), ZOOMS[0], ZOOMS[2]);
    };
    QImage target(screen.map->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    FloorView floor_view(*screen.map, *screen.window->get_city());
    building_pictures::Images const icons = building_pictures::load();
    Floor::Stretched stretched;
    std::vector<Floor> floors(static_cast<size_t>(views));
    for (int view = 0; view < views; ++view) {
        screen.map->set_view(camera_at(view).x(), camera_at(view).y(), zoom_at(view));
        prepare_overlay(screen, overlay, target.format(), floors[static_cast<size_t>(view)]);
        prepare_pictures(screen, icons, ratio, stretched, floors[static_cast<size_t>(view)]);
    }
    int view = 0;
    int frame = 0;
    // A still view's frames are drawn anew too, as the preview's blink has
    // them drawn: before each, the pointer goes to another cell, with
    // Navigate selected, which previews nothing.
    auto const next_pointer = [&] {
        if (motion == STILL)
            point_at(*screen.map, POINTER_SPOTS[frame++ % 2]);
    };
    auto const paint_frame = [&] {
        screen.map->set_view(camera_at(view).x(), camera_at(view).y(), zoom_at(view));
        screen.map->render(&target, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    };
    // The frame kept at rest, in another overlay, is none of the timed ones,
    // so each of them is drawn anew.
    screen.window->on_overlay_button_clicked(static_cast<MainWindow::OverlayButton>((overlay + 1) % OVERLAYS));
    for (int frame_at_rest = 0; frame_at_rest < 2; ++frame_at_rest)
        screen.map->render(&target, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    screen.window->on_overlay_button_clicked(overlay);
    // The first frame of a view stretches its images; the timing is of the
    // frames after it.
    next_pointer();
    paint_frame();
    int const drawn = screen.map->drawn_frames();

    double frame_time = 0;
    double worst_frame_time = 0;
    double floor_time = 0;
    for (auto _ : state) {
        view = (view + 1) % views;
        next_pointer();
        double const start = thread_seconds();
        paint_frame();
        double const middle = thread_seconds();
        floor_view.render_floor(target, floors[static_cast<size_t>(view)]);
        frame_time += middle - start;
        worst_frame_time = std::max(worst_frame_time, middle - start);
        floor_time += thread_seconds() - middle;
        benchmark::ClobberMemory();
    }
    if (screen.map->drawn_frames() - drawn != static_cast<int>(state.iterations()))
        state.SkipWithError("a frame was copied, not drawn anew");
    auto const milliseconds = [&state](double total) {
        return total * MILLISECONDS_PER_SECOND / static_cast<double>(state.iterations());
    };
    state.counters["frame_ms"] = milliseconds(frame_time);
    state.counters["floor_ms"] = milliseconds(floor_time);
    state.counters["ratio"] = milliseconds(frame_time) / milliseconds(floor_time);
    state.counters["worst_frame_ms"] = worst_frame_time * MILLISECONDS_PER_SECOND;
    state.counters["kept_windows"] = static_cast<double>(screen.map->kept_picture_bytes()) /
                                     static_cast<double>(target.sizeInBytes());
    state.SetLabel(QStringLiteral("dpr %1 overlay %2 zoom %3%4%5")
                       .arg(ratio)
                       .arg(overlay)
                       .arg(static_cast<double>(zoom))
                       .arg(QLatin1String(start == EDGE ? " edge" : ""))
                       .arg(QLatin1String(motion == PANNING ? " moving" : motion == ZOOMING ? " zooming" : ""))
                       .toStdString());
}

void floor_cases(benchmark::internal::Benchmark* bench)
{
    for (int ratio_index = 0; ratio_index < int(std::size(RATIOS)); ++ratio_index)
        for (int motion : {STILL, PANNING, ZOOMING}) {
            for (int zoom_index = 0; zoom_index < 3; ++zoom_index)
                for (int overlay : {MainWindow::NORMAL, MainWindow::TYPE, MainWindow::NEIGHBOR})
                    bench->Args({ratio_index, overlay, zoom_index, motion, CENTRE});
            for (int overlay : {MainWindow::NORMAL, MainWindow::TYPE, MainWindow::NEIGHBOR})
                bench->Args({ratio_index, overlay, EDGE_ZOOM_INDEX, motion, EDGE});
        }
}

BENCHMARK(BM_FrameAgainstFloor)->Apply(floor_cases)->Unit(benchmark::kMicrosecond);

// What a still frame costs at the least: a widget of the map view's size
// that paints a ready picture of its own device pixels, rendered as the map
// view is.
class ReadyPictureView : public QWidget {
public:
    ReadyPictureView(QSize size, qreal ratio)
        : picture(size * ratio)
    {
        resize(size);
        setAttribute(Qt::WA_OpaquePaintEvent);
        picture.setDevicePixelRatio(ratio);
        picture.fill(MapPainter::background_color());
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(QPoint(0, 0), picture); }

private:
    QPixmap picture;
};

// Arguments: device pixel ratio index, overlay, zoom index. A still view's
// frame, which shows what the one before it showed, against the ready
// picture's, painted in turn in one loop. Reports both in milliseconds and
// their ratio.
void BM_StillFrameAgainstReadyPicture(benchmark::State& state)
{
    GameScreen& screen = screen_for(SMALL_GRID);
    qreal const ratio = RATIOS[state.range(0)];
    auto const overlay = static_cast<MainWindow::OverlayButton>(state.range(1));
    float const zoom = ZOOMS[state.range(2)];
    screen.window->on_overlay_button_clicked(overlay);
    screen.map->set_view(0, 0, zoom);
    QImage target(screen.map->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    ReadyPictureView ready(screen.map->size(), ratio);
    auto const render = [&target](QWidget& widget) {
        widget.render(&target, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    };
    // The view comes to rest: of two like frames the second is the one kept.
    // The timing is of the still frames after them.
    render(*screen.map);
    render(*screen.map);
    int const drawn = screen.map->drawn_frames();

    double frame_time = 0;
    double floor_time = 0;
    for (auto _ : state) {
        double const start = thread_seconds();
        render(*screen.map);
        double const middle = thread_seconds();
        render(ready);
        frame_time += middle - start;
        floor_time += thread_seconds() - middle;
        benchmark::ClobberMemory();
    }
    if (screen.map->drawn_frames() != drawn)
        state.SkipWithError("a still frame was drawn anew");
    auto const milliseconds = [&state](double total) {
        return total * MILLISECONDS_PER_SECOND / static_cast<double>(state.iterations());
    };
    state.counters["frame_ms"] = milliseconds(frame_time);
    state.counters["floor_ms"] = milliseconds(floor_time);
    state.counters["ratio"] = milliseconds(frame_time) / milliseconds(floor_time);
    state.SetLabel(QStringLiteral("dpr %1 overlay %2 zoom %3")
                       .arg(ratio)
                       .arg(overlay)
                       .arg(static_cast<double>(zoom))
                       .toStdString());
}

void still_cases(benchmark::internal::Benchmark* bench)
{
    for (int ratio_index = 0; ratio_index < int(std::size(RATIOS)); ++ratio_index)
        for (int zoom_index = 0; zoom_index < 3; ++zoom_index)
            for (int overlay : {MainWindow::NORMAL, MainWindow::TYPE, MainWindow::NEIGHBOR})
                bench->Args({ratio_index, overlay, zoom_index});
}

BENCHMARK(BM_StillFrameAgainstReadyPicture)->Apply(still_cases)->Unit(benchmark::kMicrosecond);

// The resident memory of this process, from the kernel's own count.
qint64 resident_bytes()
{
    std::ifstream statm("/proc/self/statm");
    qint64 pages = 0;
    qint64 resident_pages = 0;
    statm >> pages >> resident_pages;
    return resident_pages * sysconf(_SC_PAGESIZE);
}

// A player's look at the city up close: zoomed in notch by notch to the
// closest zoom, 20 s of ticks panning there around a square, then three
// cycles of zooming out to the farthest and back, a frame each step. Run it
// alone in its process (--benchmark_filter) for a clean start. Reports the
// most the resident memory grew by and the most the kept pictures held, in
// windows' worth of the screen's pixels. Argument: device pixel ratio index.
constexpr int PAN_TICKS_EACH_SIDE = 250;  // four sides, 20 s of 20 ms ticks
constexpr int ZOOM_CYCLES = 3;

void BM_CloseUpPlayMemory(benchmark::State& state)
{
    GameScreen& screen = screen_for(SMALL_GRID);
    qreal const ratio = RATIOS[state.range(0)];
    screen.window->on_overlay_button_clicked(MainWindow::NORMAL);
    QImage target(screen.map->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    QPoint camera(0, 0);
    float zoom = 1.0f;
    qint64 most_kept = 0;
    qint64 most_resident = 0;
    auto const frame = [&] {
        screen.map->set_view(camera.x(), camera.y(), zoom);
        screen.map->render(&target, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        most_kept = std::max<qint64>(most_kept, screen.map->kept_picture_bytes());
        most_resident = std::max(most_resident, resident_bytes());
    };
    auto const notch = [&](double direction) {
        zoom = std::clamp(static_cast<float>(std::exp(direction / NOTCHES_PER_E_FOLD) * static_cast<double>(zoom)),
                          ZOOMS[0], ZOOMS[2]);
        frame();
    };
    for (auto _ : state) {
        frame();
        qint64 const resident_at_start = resident_bytes();
        most_resident = resident_at_start;
        while (zoom < ZOOMS[2])
            notch(1);
        for (QPoint const side : {QPoint(1, 0), QPoint(0, 1), QPoint(-1, 0), QPoint(0, -1)})
            for (int tick = 0; tick < PAN_TICKS_EACH_SIDE; ++tick) {
                camera += side * GameWidget::camera_step(zoom);
                frame();
            }
        for (int cycle = 0; cycle < ZOOM_CYCLES; ++cycle) {
            while (zoom > ZOOMS[0])
                notch(-1);
            while (zoom < ZOOMS[2])
                notch(1);
        }
        auto const windows = [&](qint64 bytes) {
            return static_cast<double>(bytes) / static_cast<double>(target.sizeInBytes());
        };
        state.counters["resident_growth_windows"] = windows(most_resident - resident_at_start);
        state.counters["kept_windows"] = windows(most_kept);
    }
    state.SetLabel(QStringLiteral("dpr %1").arg(ratio).toStdString());
}

BENCHMARK(BM_CloseUpPlayMemory)
    ->DenseRange(0, int(std::size(RATIOS)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    substitute_interface_font();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (GameScreen& screen : screens)
        screen.window.reset();
    return 0;
}
