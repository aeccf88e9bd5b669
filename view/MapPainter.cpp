#include "MapPainter.h"

#include "LineFills.h"
#include "ScaledIcons.h"
#include "gamewidget.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <optional>

namespace {

QColor const BACKGROUND_COLOR = QColor::fromRgb(100, 200, 100, 255);

char const* const FONT_FAMILY = "Comic Sans MS";
constexpr int STATISTICS_FONT_PIXELS = 25;
constexpr int STATISTICS_FONT_WEIGHT = QFont::Bold;

// Translucent, so the building's image still shows on its coloured square.
// The alpha is the single-precision 0.8 (204 of 255).
QColor const CATEGORY_COLORS[] = {
    QColor::fromRgbF(1, 0, 0, 0.8f),  // HEALTH
    QColor::fromRgbF(1, 1, 0, 0.8f),  // REVENUE
    QColor::fromRgbF(0, 0, 1, 0.8f),  // RESIDENTIAL
};
QColor const DEMOLITION_PREVIEW_COLOR = QColor::fromRgbF(1, 0, 0, 0.5);

constexpr int LINK_PEN_WIDTH_PIXELS = 7;
constexpr int GOLD_MINE_LINK = 0;    // a home next to a gold mine
constexpr int HELPFUL_LINK = 1;      // a home next to anything else
constexpr int CLUSTERED_HEALTH_LINK = -1;  // two health buildings side by side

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

// The link a pair of neighbours shows, if any.
std::optional<int> link_kind(Building const& first, Building const& second)
{
    if (first.get_category() == Building::RESIDENTIAL)
        return second.get_type() == Building::GOLD_MINE ? GOLD_MINE_LINK : HELPFUL_LINK;
    if (second.get_category() == Building::RESIDENTIAL)
        return first.get_type() == Building::GOLD_MINE ? GOLD_MINE_LINK : HELPFUL_LINK;
    if (first.get_category() == Building::HEALTH && second.get_category() == Building::HEALTH)
        return CLUSTERED_HEALTH_LINK;
    return std::nullopt;
}

bool is_building_tool(MainWindow::SideMenuButton tool)
{
    return tool >= MainWindow::CLINIC && tool <= MainWindow::APARTMENT;
}

}  // namespace

MapPainter::MapPainter(City const& city, QPixmap const* icons, ScaledIcons& scaled_icons,
                       MapProjection const& projection, MainWindow::OverlayButton overlay,
                       MainWindow::SideMenuButton tool, City::Coordinates hover_cell, int tick_count)
    : city(city)
    , icons(icons)
    , scaled_icons(scaled_icons)
    , projection(projection)
    , overlay(overlay)
    , tool(tool)
    , hover_cell(hover_cell)
    , tick_count(tick_count)
{
}

void MapPainter::paint(QPainter& painter, Walk walk) const
{
    MapProjection::CellRange const cells =
        walk == WHOLE_GRID ? projection.all_cells() : projection.cells_reaching(CULLING_MARGIN_PIXELS);

    painter.fillRect(widget_rect(), QBrush(BACKGROUND_COLOR));

    QFont font;
    font.setPixelSize(STATISTICS_FONT_PIXELS);
    font.setWeight(STATISTICS_FONT_WEIGHT);
    font.setFamily(QString::fromLatin1(FONT_FAMILY));
    painter.setFont(font);

    if (overlay == MainWindow::NEIGHBOR)
        draw_neighbor_links(painter, cells, walk);
    else if (overlay == MainWindow::TYPE && walk == WHOLE_GRID)
        draw_category_fills(painter, cells);
    draw_buildings(painter, cells, walk);
    draw_tool_preview(painter, walk);
    draw_grid_lines(painter, walk);
    draw_statistics(painter);
    if (walk == VISIBLE_CELLS)
        scaled_icons.finish_frame();
}

QRect MapPainter::widget_rect() const { return QRect(QPoint(0, 0), projection.widget_size()); }

QPixmap const& MapPainter::icon_of(int type) const { return icons[type - 1]; }

void MapPainter::draw_category_fills(QPainter& painter, MapProjection::CellRange const& cells) const
{
    for (int x = cells.x.first; x <= cells.x.last; ++x)
        for (int y = cells.y.first; y <= cells.y.last; ++y)
            if (Building const* building = city.get_at({x, y}))
                painter.fillRect(projection.cell_rect({x, y}),
                                 QBrush(CATEGORY_COLORS[building->get_category()]));
}

// Every pair of orthogonal neighbours once: down, then right. A pair whose
// first cell lies just before the visible block can still draw into it, so
// the walk starts one cell early. The pen is set again only when the kind of
// link changes, which leaves it exactly as setting it for every link would.
void MapPainter::draw_neighbor_links(QPainter& painter, MapProjection::CellRange const& cells, Walk walk) const
{
    int const grid_size = city.get_grid_size();
    QPen const kept_pen = painter.pen();
    LineFills lines(painter);
    std::optional<int> pen_kind;
    auto const link = [&](City::Coordinates from, City::Coordinates to) {
        Building const* first = city.get_at(from);
        Building const* second = city.get_at(to);
        if (first == nullptr || second == nullptr)
            return;
        std::optional<int> const kind = link_kind(*first, *second);
        if (!kind)
            return;
        if (walk == WHOLE_GRID || kind != pen_kind)
            tsetColor(painter, *kind);
        pen_kind = kind;
        if (walk == WHOLE_GRID)
            painter.drawLine(projection.cell_center(from), projection.cell_center(to));
        else
            lines.draw(projection.cell_center(from), projection.cell_center(to));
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

// The visible walk copies ready-stretched images. Under the Normal and Type
// overlays nothing but the ground (and the cell's own category colour) lies
// under a building, so its copy is made over them and covers the cell whole.
void MapPainter::draw_buildings(QPainter& painter, MapProjection::CellRange const& cells, Walk walk) const
{
    for (int x = cells.x.first; x <= cells.x.last; ++x) {
        for (int y = cells.y.first; y <= cells.y.last; ++y) {
            Building const* building = city.get_at({x, y});
            if (building == nullptr)
                continue;
            QRect const target = projection.cell_rect({x, y});
            if (walk == WHOLE_GRID) {
                QPixmap const& icon = icon_of(building->get_type());
                painter.drawPixmap(target, icon, icon.rect());
                continue;
            }
            ScaledIcons::Backdrop backdrop;
            if (overlay != MainWindow::NEIGHBOR)
                backdrop.ground = BACKGROUND_COLOR;
            if (overlay == MainWindow::TYPE)
                backdrop.tint = CATEGORY_COLORS[building->get_category()];
            scaled_icons.draw(painter, building->get_type(), target, widget_rect(), backdrop);
        }
    }
}

void MapPainter::draw_tool_preview(QPainter& painter, Walk walk) const
{
    bool const blink_on = (tick_count / PREVIEW_BLINK_TICKS) % 2 == 0;
    if (!city.contains(hover_cell) || !blink_on)
        return;
    QRect const target = projection.cell_rect(hover_cell);
    bool const occupied = !city.is_empty_at(hover_cell);
    if (tool == MainWindow::DESTRUCT && occupied) {
        painter.fillRect(target, QBrush(DEMOLITION_PREVIEW_COLOR));
    } else if (is_building_tool(tool) && !occupied) {
        if (walk == VISIBLE_CELLS) {
            scaled_icons.draw(painter, tool, target, widget_rect());
        } else {
            QPixmap const& icon = icon_of(tool);
            painter.drawPixmap(target, icon, icon.rect());
        }
    }
}

// Drawn with the painter's initial pen. The visible walk draws only the lines
// that fall within the widget and cuts them to it, so a line far longer than
// the widget costs no more than one that fits.
void MapPainter::draw_grid_lines(QPainter& painter, Walk walk) const
{
    int const first = projection.grid_first_border();
    int const last = projection.grid_last_border();
    MapProjection::CellRange borders = projection.all_cells();
    borders.x.last += 1;
    borders.y.last += 1;
    int top = projection.to_widget_y(first);
    int bottom = projection.to_widget_y(last);
    int left = projection.to_widget_x(first);
    int right = projection.to_widget_x(last);

    if (walk == VISIBLE_CELLS) {
        QSize const size = projection.widget_size();
        borders = projection.borders_within(CULLING_MARGIN_PIXELS);
        top = std::max(top, -CULLING_MARGIN_PIXELS);
        bottom = std::min(bottom, size.height() + CULLING_MARGIN_PIXELS);
        left = std::max(left, -CULLING_MARGIN_PIXELS);
        right = std::min(right, size.width() + CULLING_MARGIN_PIXELS);
        // Lines whose whole length lies beyond the widget are not drawn at all.
        if (top > bottom)
            borders.x = {0, -1};
        if (left > right)
            borders.y = {0, -1};
    }
    LineFills lines(painter);
    auto const line = [&](QPoint from, QPoint to) {
        if (walk == WHOLE_GRID)
            painter.drawLine(from, to);
        else
            lines.draw(from, to);
    };
    for (int column = borders.x.first; column <= borders.x.last; ++column) {
        int const x = projection.to_widget_x(projection.border_of(column));
        line(QPoint(x, top), QPoint(x, bottom));
    }
    for (int row = borders.y.first; row <= borders.y.last; ++row) {
        int const y = projection.to_widget_y(projection.border_of(row));
        line(QPoint(left, y), QPoint(right, y));
    }
}

void MapPainter::draw_statistics(QPainter& painter) const
{
    QString const lines[] = {
        QStringLiteral("Turn ") + QString::number(city.get_turn(), 10) + QStringLiteral(": $") +
            QString::number(city.get_budget(), 10),
        QStringLiteral("Revenue: ") + QString::number(city.get_revenue(), 10),
        QStringLiteral("Max Population: ") + QString::number(city.get_max_population(), 10),
        QStringLiteral("Population: ") + QString::number(city.get_population(), 10),
        QStringLiteral("Population Change: ") + QString::number(city.get_population_growth(), 10),
        QStringLiteral("Population Growth Rate: ") + QString::number(city.get_population_growth_rate(), 10),
    };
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
    case CLUSTERED_HEALTH_LINK: pen.setColor(QColor::fromRgb(255, 0, 0, 255)); break;
    case GOLD_MINE_LINK: pen.setColor(QColor::fromRgb(255, 255, 255, 255)); break;
    case HELPFUL_LINK: pen.setColor(QColor::fromRgb(0, 255, 0, 255)); break;
    default: break;
    }
    painter.setPen(pen);
}
