#include "ViewTestSupport.h"

#include "GameWidget.h"
#include "MainWindow.h"

#include <QPainter>
#include <QTest>
#include <QTimer>

#include <fstream>

namespace {

constexpr int WINDOW_WIDTH = 1000;
constexpr int WINDOW_HEIGHT = 700;
char const* const ICON_PATHS[] = {
    ":/resources/images/clinic.png",      ":/resources/images/hospital.png",
    ":/resources/images/silver_mine.png", ":/resources/images/gold_mine.png",
    ":/resources/images/house.png",       ":/resources/images/apartment.png",
};

std::string write_city(QTemporaryDir const& folder, int grid_size, int budget, std::vector<int> const& cells)
{
    std::string const path = folder.filePath(QStringLiteral("city.txt")).toStdString();
    std::ofstream file(path);
    file << grid_size << '\n' << budget << '\n' << 1 << '\n';
    for (int type : cells) {
        file << type;
        if (type == Building::HOUSE || type == Building::APARTMENT)
            file << " 10";
        file << '\n';
    }
    return path;
}

}  // namespace

GameFixture::GameFixture(int grid_size, int budget, std::vector<Placement> const& buildings)
{
    std::vector<int> cells(static_cast<size_t>(grid_size) * grid_size, 0);
    for (Placement const& placement : buildings)
        cells[static_cast<size_t>(placement.cell.x) * grid_size + placement.cell.y] = placement.type;
    city = new City(write_city(folder, grid_size, budget, cells));
    window = std::make_unique<MainWindow>(city);
    window->resize(WINDOW_WIDTH, WINDOW_HEIGHT);
    // Stopped before the wait for the window: a slow build (the sanitizer
    // one) can otherwise let a real tick in while the window is exposed.
    window->findChild<QTimer*>()->stop();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qFatal("the game window was never shown");
    map = window->findChild<GameWidget*>();
}

std::unique_ptr<GameFixture> GameFixture::fully_built(int grid_size)
{
    std::vector<Placement> buildings;
    for (int x = 0; x < grid_size; ++x)
        for (int y = 0; y < grid_size; ++y)
            buildings.push_back({{x, y}, static_cast<Building::Type>((x + 2 * y) % 6 + 1)});
    return std::make_unique<GameFixture>(grid_size, 1000, buildings);
}

GameFixture::~GameFixture() = default;

QImage map_image(GameWidget& map)
{
    QImage image(map.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    map.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

QColor over_background(QColor const& fill)
{
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(MAP_BACKGROUND);
    QPainter(&pixel).fillRect(pixel.rect(), fill);
    return pixel.pixelColor(0, 0);
}

bool icon_transparent_at(Building::Type type, int x, int y)
{
    return QImage(QString::fromLatin1(ICON_PATHS[type - 1])).pixelColor(x, y).alpha() == 0;
}
