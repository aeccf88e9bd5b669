// How long one paint of the game window takes: a full-size window showing a
// fully built city, in each overlay and at the smallest, initial and largest
// zoom, and a city of the largest size at the initial zoom. The game repaints
// every 20 ms tick, so a paint should stay well inside that.

#include "ButtonPanelStyle.h"
#include "City.h"
#include "InterfaceFont.h"
#include "GameWidget.h"
#include "MainWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <fstream>
#include <memory>
#include <string>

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
        screen.map = screen.window->findChild<GameWidget*>();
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

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    substitute_interface_font();
    install_interface_style();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (GameScreen& screen : screens)
        screen.window.reset();
    return 0;
}
