#include "MapPainter.h"

#include "GameWidget.h"
#include "ScaledIcons.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <array>
#include <iterator>

namespace {

QColor const BACKGROUND_COLOR = QColor::fromRgb(100, 200, 100, 255);

// Translucent, so the building's image still shows on its coloured square.
// The alpha is the single-precision 0.8 (204 of 255).
QColor const CATEGORY_COLORS[] = {
    QColor::fromRgbF(1, 0, 0, 0.8f),  // HEALTH
    QColor::fromRgbF(1, 1, 0, 0.8f),  // REVENUE
    QColor::fromRgbF(0, 0, 1, 0.8f),  // RESIDENTIAL
};

char const* const FONT_FAMILY = "Comic Sans MS";
constexpr int STATISTICS_FONT_PIXELS = 25;
constexpr QFont::Weight STATISTICS_FONT_WEIGHT = QFont::Bold;

QColor const DEMOLITION_PREVIEW_COLOR = QColor::fromRgbF(1, 0, 0, 0.5);

constexpr int LINK_PEN_WIDTH_PIXELS = 7;

// The preview is shown for this many ticks, then hidden for as many.
constexpr int PREVIEW_BLINK_TICKS = 10;

// Nothing drawn for a cell reaches further outside its rectangle than half a
// link's width plus its square cap; cells and grid lines beyond this margin
// around the widget cannot touch a pixel of it.
constexpr int CULLING_MARGIN_PIXELS = LINK_PEN_WIDTH_PIXELS;

constexpr int STATISTICS_LEFT_PIXELS = 10;
constexpr int STATISTICS_TOP_PIXELS = 50;
constexpr int STATISTICS_LINE_PIXELS = 50;
constexpr int STATISTICS_WIDTH_PIXELS = 500;

bool is_building_tool(MainWindow::SideMenuButton tool) { return building_catalogue::find(tool) != nullptr; }

// draw(cell, building) for each building of the block, column by column, as
// the plain drawing walks the grid.
template <class Draw>
void for_each_building(City const& city, MapProjection::CellRange const& cells, Draw const& draw)
{
    for (int x = cells.x.first; x <= cells.x.last; ++x)
        for (int y = cells.y.first; y <= cells.y.last; ++y)
            if (Building const* building = city.get_at({x, y}))
                draw(City::Coordinates{x, y}, *building);
}

}  // namespace

MapPainter::MapPainter(City const& city, ScaledIcons& pictures, MapProjection const& projection,
                       MainWindow::OverlayButton overlay, MainWindow::SideMenuButton tool,
                       City::Coordinates hover_cell, int tick_count)
    : city(city)
    , pictures(pictures)
    , projection(projection)
    , overlay(overlay)
    , tool(tool)
    , hover_cell(hover_cell)
    , tick_count(tick_count)
{
}

// The ground, the overlay, the buildings, the preview, the grid and the
// statistics, each over the one before.
void MapPainter::paint(QPainter& painter, QStringList const& statistics) const
{
    MapProjection::CellRange const cells = projection.cells_reaching(CULLING_MARGIN_PIXELS);
    QRect const widget(QPoint(0, 0), projection.widget_size());
    pictures.start_frame(painter, widget.size());

    painter.fillRect(widget, QBrush(BACKGROUND_COLOR));
    painter.setFont(statistics_font());
    if (overlay == MainWindow::NEIGHBOR) {
        draw_neighbor_links(painter, cells);
    } else if (overlay == MainWindow::TYPE) {
        draw_category_squares(painter, cells);
    }
    for_each_building(city, cells, [&](City::Coordinates cell, Building const& building) {
        pictures.draw(painter, building.get_type(), projection.cell_rect(cell));
    });
    draw_tool_preview(painter);
    draw_grid_lines(painter);
    draw_statistics(painter, statistics);

    pictures.finish_frame();
}

// Every pair of orthogonal neighbours once: down, then right. A pair whose
// first cell lies just before the visible block can still draw into it, so
// the walk starts one cell early.
void MapPainter::draw_neighbor_links(QPainter& painter, MapProjection::CellRange const& cells) const
{
    int const grid_size = city.get_grid_size();
    QPen const kept_pen = painter.pen();
    auto const link = [&](City::Coordinates from, City::Coordinates to) {
        Building const* first = city.get_at(from);
        Building const* second = city.get_at(to);
        if (first == nullptr || second == nullptr)
            return;
        if (std::optional<int> const kind = link_kind(*first, *second)) {
            tsetColor(painter, *kind);
            painter.drawLine(projection.cell_center(from), projection.cell_center(to));
        }
    };
    for (int x = std::max(cells.x.first - 1, 0); x <= cells.x.last; ++x) {
        for (int y = std::max(cells.y.first - 1, 0); y <= cells.y.last; ++y) {
            if (y + 1 < grid_size)
                link({x, y}, {x, y + 1});
            if (x + 1 < grid_size)
                link({x, y}, {x + 1, y});
        }
    }
    painter.setPen(kept_pen);
}

// The squares lie on the bare ground, and no two cells share a pixel, so on
// a window's usual 32-bit pixels each square comes out the one opaque colour
// its translucent fill gives over the ground. Filled solid, that colour costs
// a plain fill, where Qt 6 hands every large translucent fill to its thread
// pool and waits. Qt works the colour out itself, on a pixel of the same
// format. Other formats keep the translucent fills: on 16-bit pixels Qt
// rounds a fill's pixels in pairs, not alike.
void MapPainter::draw_category_squares(QPainter& painter, MapProjection::CellRange const& cells) const
{
    auto const* image = dynamic_cast<QImage const*>(painter.paintEngine()->paintDevice());
    bool const solid = image != nullptr && (image->format() == QImage::Format_RGB32 ||
                                            image->format() == QImage::Format_ARGB32_Premultiplied);
    std::array<QColor, std::size(CATEGORY_COLORS)> colors;
    for (std::size_t category = 0; category < colors.size(); ++category)
        colors[category] = solid ? square_color(int(category), image->format()) : CATEGORY_COLORS[category];
    for_each_building(city, cells, [&](City::Coordinates cell, Building const& building) {
        painter.fillRect(projection.cell_rect(cell), QBrush(colors[static_cast<std::size_t>(building.get_category())]));
    });
}

void MapPainter::draw_tool_preview(QPainter& painter) const
{
    if (!shows_preview())
        return;
    QRect const target = projection.cell_rect(hover_cell);
    if (tool == MainWindow::DESTRUCT)
        painter.fillRect(target, QBrush(DEMOLITION_PREVIEW_COLOR));
    else
        pictures.draw(painter, tool, target);
}

bool MapPainter::shows_preview() const
{
    bool const blink_on = (tick_count / PREVIEW_BLINK_TICKS) % 2 == 0;
    if (!city.contains(hover_cell) || !blink_on)
        return false;
    bool const occupied = !city.is_empty_at(hover_cell);
    return (tool == MainWindow::DESTRUCT && occupied) || (is_building_tool(tool) && !occupied);
}

// The links of the cells that reach the view look one cell further, on
// every side.
std::vector<int> MapPainter::cell_types() const
{
    MapProjection::CellRange const cells = projection.cells_reaching(CULLING_MARGIN_PIXELS);
    int const last = city.get_grid_size() - 1;
    std::vector<int> types;
    for (int x = std::max(cells.x.first - 1, 0); x <= std::min(cells.x.last + 1, last); ++x) {
        for (int y = std::max(cells.y.first - 1, 0); y <= std::min(cells.y.last + 1, last); ++y) {
            Building const* building = city.get_at({x, y});
            types.push_back(building == nullptr ? 0 : building->get_type());
        }
    }
    return types;
}

// Whole lines across the grid, the vertical ones first, with the painter's
// own pen; only those near the widget.
void MapPainter::draw_grid_lines(QPainter& painter) const
{
    MapProjection::CellRange const borders = projection.borders_within(CULLING_MARGIN_PIXELS);
    int const first = projection.grid_first_border();
    int const last = projection.grid_last_border();
    for (int column = borders.x.first; column <= borders.x.last; ++column) {
        int const x = projection.to_widget_x(projection.border_of(column));
        painter.drawLine(x, projection.to_widget_y(first), x, projection.to_widget_y(last));
    }
    for (int row = borders.y.first; row <= borders.y.last; ++row) {
        int const y = projection.to_widget_y(projection.border_of(row));
        painter.drawLine(projection.to_widget_x(first), y, projection.to_widget_x(last), y);
    }
}

QColor MapPainter::background_color() { return BACKGROUND_COLOR; }

QColor MapPainter::category_color(int category) { return CATEGORY_COLORS[category]; }

QColor MapPainter::square_color(int category, QImage::Format format)
{
    QImage pixel(1, 1, format);
    {
        QPainter painter(&pixel);
        painter.fillRect(pixel.rect(), QBrush(BACKGROUND_COLOR));
        painter.fillRect(pixel.rect(), QBrush(category_color(category)));
    }
    return pixel.pixelColor(0, 0);
}

std::optional<int> MapPainter::link_kind(Building const& first, Building const& second)
{
    auto const home_link = [](Building const& other) {
        return other.get_type() == Building::GOLD_MINE ? GOLD_MINE_LINK : HELPFUL_LINK;
    };
    if (first.get_category() == Building::RESIDENTIAL)
        return home_link(second);
    if (second.get_category() == Building::RESIDENTIAL)
        return home_link(first);
    if (first.get_category() == Building::HEALTH && second.get_category() == Building::HEALTH)
        return CLUSTERED_HEALTH_LINK;
    return std::nullopt;
}

QFont MapPainter::statistics_font()
{
    QFont font;
    font.setPixelSize(STATISTICS_FONT_PIXELS);
    font.setWeight(STATISTICS_FONT_WEIGHT);
    font.setFamily(QString::fromLatin1(FONT_FAMILY));
    return font;
}

QStringList MapPainter::statistics_lines(City const& city)
{
    return {
        QStringLiteral("Turn ") + QString::number(city.get_turn(), 10) + QStringLiteral(": $") +
            QString::number(city.get_budget(), 10),
        QStringLiteral("Revenue: ") + QString::number(city.get_revenue(), 10),
        QStringLiteral("Max Population: ") + QString::number(city.get_max_population(), 10),
        QStringLiteral("Population: ") + QString::number(city.get_population(), 10),
        QStringLiteral("Population Change: ") + QString::number(city.get_population_growth(), 10),
        QStringLiteral("Population Growth Rate: ") + QString::number(city.get_population_growth_rate(), 10),
    };
}

void MapPainter::draw_statistics(QPainter& painter, QStringList const& lines)
{
    int top = STATISTICS_TOP_PIXELS;
    for (QString const& line : lines) {
        painter.drawText(QRect(STATISTICS_LEFT_PIXELS, top, STATISTICS_WIDTH_PIXELS, STATISTICS_LINE_PIXELS),
                         Qt::AlignTop, line);
        top += STATISTICS_LINE_PIXELS;
    }
}

void tsetColor(QPainter& painter, int kind)
{
    QPen pen = painter.pen();
    pen.setWidth(LINK_PEN_WIDTH_PIXELS);
    switch (kind) {
    case MapPainter::CLUSTERED_HEALTH_LINK: pen.setColor(QColor::fromRgb(255, 0, 0, 255)); break;
    case MapPainter::GOLD_MINE_LINK: pen.setColor(QColor::fromRgb(255, 255, 255, 255)); break;
    case MapPainter::HELPFUL_LINK: pen.setColor(QColor::fromRgb(0, 255, 0, 255)); break;
    default: break;
    }
    painter.setPen(pen);
}
