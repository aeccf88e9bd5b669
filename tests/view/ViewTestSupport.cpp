#include "ViewTestSupport.h"

#include "BuildingPictures.h"
#include "GameWidget.h"
#include "MainWindow.h"
#include "MapPainter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <tuple>

namespace {

constexpr int WINDOW_WIDTH = 1000;
constexpr int WINDOW_HEIGHT = 700;
// The tool preview shows for this many ticks, then hides for as many.
constexpr int PREVIEW_BLINK_TICKS = 10;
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
    show(new City(write_city(folder, grid_size, budget, cells)));
}

GameFixture::GameFixture(std::string const& city_file) { show(new City(city_file)); }

void GameFixture::show(City* played)
{
    city = played;
    window = std::make_unique<MainWindow>(city);
    window->resize(WINDOW_WIDTH, WINDOW_HEIGHT);
    // Stopped before the wait for the window: a slow build (the sanitizer
    // one) can otherwise let a real tick in while the window is exposed.
    window->findChild<QTimer*>()->stop();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qFatal("the game window was never shown");
    // The map view is a plain widget without its own meta-object, so it is
    // found as what it is to the window, its central widget.
    map = dynamic_cast<GameWidget*>(window->centralWidget());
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

namespace {

QImage blank_map_image(GameWidget const& map, qreal ratio, QImage::Format format)
{
    QImage image(map.size() * ratio, format);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    return image;
}

// The nearest widget pixel at or before the position that lies on a whole
// device pixel.
int on_device_pixel(int position, qreal ratio)
{
    constexpr int LONGEST_RUN_PIXELS = 100;
    for (int before = 0; before < LONGEST_RUN_PIXELS; ++before) {
        qreal const device = (position - before) * ratio;
        if (device == std::floor(device))
            return position - before;
    }
    qFatal("no widget pixel near %d lies on a device pixel at a ratio of %g", position, ratio);
}

QPoint whole_picture_origin(QRect const& cell, qreal ratio)
{
    return QPoint(on_device_pixel(cell.left(), ratio), on_device_pixel(cell.top(), ratio));
}

// The picture stretched whole to the cell, on a transparent image that starts
// on a whole device pixel at or before the cell's corner, so that it can be
// put on the frame without another stretch.
QImage stretch_whole(QPixmap const& icon, QRect const& cell, qreal ratio)
{
    QPoint const origin = whole_picture_origin(cell, ratio);
    QSize const extent(cell.right() + 1 - origin.x(), cell.bottom() + 1 - origin.y());
    QImage picture(QSize(int(std::ceil(extent.width() * ratio)), int(std::ceil(extent.height() * ratio))),
                   QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter(&picture).drawPixmap(cell.translated(-origin), icon, icon.rect());
    return picture;
}

// The same, remembered: the sweep draws the same large cut pictures in frame
// after frame, and stretching them whole each time made it take many
// minutes. Forgotten once they hold this much.
constexpr qsizetype REMEMBERED_BYTES = qsizetype(128) << 20;

QImage whole_picture(int type, QPixmap const& icon, QRect const& cell, qreal ratio)
{
    using Key = std::tuple<int, int, int, int, int, qreal>;
    static std::map<Key, QImage> remembered;
    static qsizetype bytes = 0;
    QPoint const lead = cell.topLeft() - whole_picture_origin(cell, ratio);
    Key const key{type, cell.width(), cell.height(), lead.x(), lead.y(), ratio};
    auto found = remembered.find(key);
    if (found == remembered.end()) {
        QImage const picture = stretch_whole(icon, cell, ratio);
        if (bytes + picture.sizeInBytes() > REMEMBERED_BYTES) {
            remembered.clear();
            bytes = 0;
        }
        bytes += picture.sizeInBytes();
        found = remembered.emplace(key, picture).first;
    }
    return found->second;
}

}  // namespace

QImage map_image(GameWidget& map, qreal ratio, QImage::Format format)
{
    QImage image = blank_map_image(map, ratio, format);
    map.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

// In the order the map view draws a frame; a painter on an image starts with
// a plain black pen, so the one a painter on the map view starts with is set
// up here by hand.
QImage plain_drawing(GameWidget& map, qreal ratio, QImage::Format format)
{
    auto const* game = static_cast<MainWindow const*>(map.window());
    City const& city = *game->get_city();
    int const size = city.get_grid_size();
    MapProjection const projection = map.projection();
    building_pictures::Images const icons = building_pictures::load();
    // A picture the view's top or left edge cuts is drawn whole and then put
    // on the frame under Qt 6, which starts the sampling of a stretch cut
    // there afresh at the first pixel it draws. Under Qt 5 a plain stretch
    // gives the whole picture's pixels.
    auto const draw_icon = [&](int type, QRect const& cell, QPainter& painter) {
        QPixmap const& icon = icons[building_pictures::index_of(type)];
        bool const cut = cell.left() < 0 || cell.top() < 0;
        if (QT_VERSION >= QT_VERSION_CHECK(6, 0, 0) && cut)
            painter.drawImage(whole_picture_origin(cell, ratio), whole_picture(type, icon, cell, ratio));
        else
            painter.drawPixmap(cell, icon, icon.rect());
    };

    QImage image = blank_map_image(map, ratio, format);
    QPainter painter(&image);
    painter.setPen(QPen(map.palette().brush(map.foregroundRole()), 1));
    painter.fillRect(QRect(QPoint(0, 0), map.size()), QBrush(MapPainter::background_color()));
    painter.setFont(MapPainter::statistics_font());

    if (game->get_selected_overlay_button() == MainWindow::NEIGHBOR) {
        QPen const kept_pen = painter.pen();
        auto const link = [&](City::Coordinates from, City::Coordinates to) {
            Building const* first = city.get_at(from);
            Building const* second = city.get_at(to);
            if (first == nullptr || second == nullptr)
                return;
            if (std::optional<int> const kind = MapPainter::link_kind(*first, *second)) {
                tsetColor(painter, *kind);
                painter.drawLine(projection.cell_center(from), projection.cell_center(to));
            }
        };
        for (int x = 0; x < size; ++x) {
            for (int y = 0; y < size; ++y) {
                if (y + 1 < size)
                    link({x, y}, {x, y + 1});
                if (x + 1 < size)
                    link({x, y}, {x + 1, y});
            }
        }
        painter.setPen(kept_pen);
    } else if (game->get_selected_overlay_button() == MainWindow::TYPE) {
        for (int x = 0; x < size; ++x)
            for (int y = 0; y < size; ++y)
                if (Building const* building = city.get_at({x, y}))
                    painter.fillRect(projection.cell_rect({x, y}),
                                     QBrush(MapPainter::category_color(building->get_category())));
    }

    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            if (Building const* building = city.get_at({x, y}))
                draw_icon(building->get_type(), projection.cell_rect({x, y}), painter);

    City::Coordinates const hover = map.get_hover_cell();
    MainWindow::SideMenuButton const tool = game->get_selected_side_menu_button();
    bool const blink_on = (map.get_tick_count() / PREVIEW_BLINK_TICKS) % 2 == 0;
    if (city.contains(hover) && blink_on) {
        if (tool == MainWindow::DESTRUCT && !city.is_empty_at(hover))
            painter.fillRect(projection.cell_rect(hover), QBrush(QColor::fromRgbF(1, 0, 0, 0.5)));
        else if (tool >= MainWindow::CLINIC && tool <= MainWindow::APARTMENT && city.is_empty_at(hover))
            draw_icon(tool, projection.cell_rect(hover), painter);
    }

    int const first = projection.grid_first_border();
    int const last = projection.grid_last_border();
    for (int column = 0; column <= size; ++column) {
        int const x = projection.to_widget_x(projection.border_of(column));
        painter.drawLine(x, projection.to_widget_y(first), x, projection.to_widget_y(last));
    }
    for (int row = 0; row <= size; ++row) {
        int const y = projection.to_widget_y(projection.border_of(row));
        painter.drawLine(projection.to_widget_x(first), y, projection.to_widget_x(last), y);
    }

    MapPainter::draw_statistics(painter, MapPainter::statistics_lines(city));
    return image;
}

QStringList expected_statistics_lines(City const& city)
{
    auto const decimal = [](int figure) { return QString::fromStdString(std::to_string(figure)); };
    return {
        QStringLiteral("Turn ") + decimal(city.get_turn()) + QStringLiteral(": $") + decimal(city.get_budget()),
        QStringLiteral("Revenue: ") + decimal(city.get_revenue()),
        QStringLiteral("Max Population: ") + decimal(city.get_max_population()),
        QStringLiteral("Population: ") + decimal(city.get_population()),
        QStringLiteral("Population Change: ") + decimal(city.get_population_growth()),
        QStringLiteral("Population Growth Rate: ") + decimal(city.get_population_growth_rate()),
    };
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

void move_pointer(GameWidget& map, QPoint position)
{
    // With the global position too, as a real move carries it; Qt 6
    // deprecates the event made without it.
    QMouseEvent move(QEvent::MouseMove, position, map.mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&map, &move);
}
