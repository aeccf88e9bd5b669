#include "MapPainter.h"

#include "CellLooks.h"
#include "FrameRecord.h"
#include "GridLines.h"
#include "LineFills.h"
#include "ScaledIcons.h"
#include "GameWidget.h"
#include "UpperVectorState.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

QColor const BACKGROUND_COLOR = QColor::fromRgb(100, 200, 100, 255);

char const* const FONT_FAMILY = "Comic Sans MS";
constexpr int STATISTICS_FONT_PIXELS = 25;
constexpr int STATISTICS_FONT_WEIGHT = QFont::Bold;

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

bool is_building_tool(MainWindow::SideMenuButton tool)
{
    return building_catalogue::find(tool) != nullptr;
}

}  // namespace

// Column by column, as the plain drawing walks the grid.
template <class Draw>
void MapPainter::for_each_building(MapProjection::CellRange const& cells, Draw const& draw) const
{
    for (int x = cells.x.first; x <= cells.x.last; ++x)
        for (int y = cells.y.first; y <= cells.y.last; ++y)
            if (Building const* building = city.get_at({x, y}))
                draw({x, y}, *building);
}

MapPainter::MapPainter(City const& city, building_pictures::Images const& icons, ScaledIcons& scaled_icons, FrameRecord& record,
                       MapProjection const& projection, MainWindow::OverlayButton overlay,
                       MainWindow::SideMenuButton tool, City::Coordinates hover_cell, int tick_count)
    : city(city)
    , icons(icons)
    , scaled_icons(scaled_icons)
    , record(record)
    , projection(projection)
    , overlay(overlay)
    , tool(tool)
    , hover_cell(hover_cell)
    , tick_count(tick_count)
{
}

void MapPainter::paint(QPainter& painter, Walk walk) const
{
    if (walk == WHOLE_GRID) {
        paint_plainly(painter);
        return;
    }
    MapProjection::CellRange const cells = projection.cells_reaching(CULLING_MARGIN_PIXELS);
    painter.fillRect(widget_rect(), QBrush(BACKGROUND_COLOR));
    scaled_icons.start_frame(painter, widget_rect());
    FrameRecord::Inputs inputs = FrameRecord::inputs_of(painter, projection, overlay);
    inputs.preview_cell = shows_preview() ? hover_cell : City::Coordinates{-1, -1};
    inputs.link_pens = link_pens(painter);
    inputs.buildings = FrameRecord::buildings_around(city, cells);
    inputs.parts_generation = scaled_icons.generation();
    if (walk == VISIBLE_CELLS && record.repeats(inputs)) {
        repaint_recorded(painter);
        return;
    }
    record.start(inputs);

    LineFills lines(painter);
    CellLooks const looks(city, projection, cells, inputs.buildings, overlay, BACKGROUND_COLOR, lines,
                          inputs.link_pens, painter.pen());
    std::vector<bool> whole_cells;
    if (walk == VISIBLE_CELLS && scaled_icons.copying() && looks.complete()) {
        whole_cells = draw_whole_cells(painter, cells, looks);
    } else {
        record.spoil();
        if (overlay == MainWindow::NEIGHBOR)
            draw_neighbor_links(painter, cells, &lines);
        else if (overlay == MainWindow::TYPE)
            draw_category_fills(painter, cells);
        for_each_building(cells, [&](City::Coordinates cell, Building const& building) {
            scaled_icons.draw(painter, building.get_type(), projection.cell_rect(cell));
        });
    }
    draw_tool_preview(painter, walk);
    draw_grid_lines(painter, cells, lines, looks, looks.carry_grid() ? std::move(whole_cells) : std::vector<bool>());
    finish_visible_frame(painter);
}

// The same calls as the recorded frame, in the same order.
void MapPainter::repaint_recorded(QPainter& painter) const
{
    for (ScaledIcons::Copy const& copy : record.recorded_copies())
        scaled_icons.draw_again(painter, copy);
    draw_tool_preview(painter, VISIBLE_CELLS);
    QColor const grid_colour = painter.pen().color();
    for (QRect const& rect : record.recorded_grid_fills())
        painter.fillRect(rect, grid_colour);
    finish_visible_frame(painter);
}

void MapPainter::finish_visible_frame(QPainter& painter) const
{
    draw_statistics(painter, city);
    scaled_icons.finish_frame();
    record.finish(scaled_icons.generation());
}

// Every cell walked, every line stroked, every image stretched as it is drawn.
void MapPainter::paint_plainly(QPainter& painter) const
{
    MapProjection::CellRange const cells = projection.all_cells();
    painter.fillRect(widget_rect(), QBrush(BACKGROUND_COLOR));
    if (overlay == MainWindow::NEIGHBOR)
        draw_neighbor_links(painter, cells, nullptr);
    else if (overlay == MainWindow::TYPE)
        draw_category_fills(painter, cells);
    for_each_building(cells, [&](City::Coordinates cell, Building const& building) {
        QPixmap const& icon = icon_of(building.get_type());
        painter.drawPixmap(projection.cell_rect(cell), icon, icon.rect());
    });
    draw_tool_preview(painter, WHOLE_GRID);
    GridLines(projection, city.get_grid_size()).draw_plainly(painter);
    draw_statistics(painter, city);
}

QRect MapPainter::widget_rect() const { return QRect(QPoint(0, 0), projection.widget_size()); }

QColor MapPainter::background_color() { return BACKGROUND_COLOR; }

QPixmap const& MapPainter::icon_of(int type) const { return icons[building_pictures::index_of(type)]; }

// The pens tsetColor makes from the painter's, read back and the painter's
// own put back.
CellLooks::LinkPens MapPainter::link_pens(QPainter& painter)
{
    QPen const kept_pen = painter.pen();
    CellLooks::LinkPens pens;
    for (int index = 0; index < CellLooks::LINK_KINDS; ++index) {
        tsetColor(painter, index + CellLooks::CLUSTERED_HEALTH_LINK);
        pens.pens[index] = painter.pen();
    }
    painter.setPen(kept_pen);
    return pens;
}

// Each building copied in one piece with all the frame draws in its cell;
// returns which cells of the block were so drawn, column by column.
std::vector<bool> MapPainter::draw_whole_cells(QPainter& painter, MapProjection::CellRange const& cells,
                                               CellLooks const& looks) const
{
    std::vector<bool> drawn(cells.cell_count());
    for_each_building(cells, [&](City::Coordinates cell, Building const& building) {
        ScaledIcons::CellLook const look = looks.look_of(cell);
        if (!scaled_icons.draw(painter, building.get_type(), looks.cell_rect(cell), &look, record.copies_made()))
            record.spoil();
        drawn[cells.index_of(cell.x, cell.y)] = true;
    });
    return drawn;
}

void MapPainter::draw_category_fills(QPainter& painter, MapProjection::CellRange const& cells) const
{
    for_each_building(cells, [&](City::Coordinates cell, Building const& building) {
        painter.fillRect(projection.cell_rect(cell), QBrush(CellLooks::category_colour(building.get_category())));
    });
}

// Every pair of orthogonal neighbours once: down, then right. A pair whose
// first cell lies just before the visible block can still draw into it, so
// the walk starts one cell early. Drawn as fills, the pen is set again only
// when the kind of link changes, which leaves it as setting it for every link
// would; the plain drawing sets it for every link.
void MapPainter::draw_neighbor_links(QPainter& painter, MapProjection::CellRange const& cells,
                                     LineFills const* fills) const
{
    int const grid_size = city.get_grid_size();
    QPen const kept_pen = painter.pen();
    std::optional<int> pen_kind;
    auto const link = [&](City::Coordinates from, City::Coordinates to) {
        Building const* first = city.get_at(from);
        Building const* second = city.get_at(to);
        if (first == nullptr || second == nullptr)
            return;
        std::optional<int> const kind = CellLooks::link_kind(*first, *second);
        if (!kind)
            return;
        if (fills == nullptr || kind != pen_kind)
            tsetColor(painter, *kind);
        pen_kind = kind;
        if (fills != nullptr)
            fills->draw(projection.cell_center(from), projection.cell_center(to));
        else
            painter.drawLine(projection.cell_center(from), projection.cell_center(to));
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

void MapPainter::draw_tool_preview(QPainter& painter, Walk walk) const
{
    if (!shows_preview())
        return;
    QRect const target = projection.cell_rect(hover_cell);
    if (tool == MainWindow::DESTRUCT) {
        painter.fillRect(target, QBrush(DEMOLITION_PREVIEW_COLOR));
    } else if (walk != WHOLE_GRID) {
        scaled_icons.draw(painter, tool, target);
    } else {
        QPixmap const& icon = icon_of(tool);
        painter.drawPixmap(target, icon, icon.rect());
    }
}

bool MapPainter::shows_preview() const
{
    bool const blink_on = (tick_count / PREVIEW_BLINK_TICKS) % 2 == 0;
    if (!city.contains(hover_cell) || !blink_on)
        return false;
    bool const occupied = !city.is_empty_at(hover_cell);
    return (tool == MainWindow::DESTRUCT && occupied) || (is_building_tool(tool) && !occupied);
}

// Where whole cells were copied with their grid lines, only the rest of each
// line is drawn; the cell under the preview has its lines drawn again over it.
void MapPainter::draw_grid_lines(QPainter& painter, MapProjection::CellRange const& cells, LineFills const& lines,
                                 CellLooks const& looks, std::vector<bool> whole_cells) const
{
    if (shows_preview() && !whole_cells.empty() && cells.contains(hover_cell.x, hover_cell.y))
        whole_cells[cells.index_of(hover_cell.x, hover_cell.y)] = false;
    GridLines(projection, city.get_grid_size())
        .draw_visible(painter, CULLING_MARGIN_PIXELS, lines, record, cells, looks, whole_cells);
}

// Only the statistics write text, so their font is set just before them.
void MapPainter::draw_statistics(QPainter& painter, City const& city)
{
    clear_upper_vector_state();
    QFont font;
    font.setPixelSize(STATISTICS_FONT_PIXELS);
    font.setWeight(STATISTICS_FONT_WEIGHT);
    font.setFamily(QString::fromLatin1(FONT_FAMILY));
    painter.setFont(font);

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
    case CellLooks::CLUSTERED_HEALTH_LINK: pen.setColor(QColor::fromRgb(255, 0, 0, 255)); break;
    case CellLooks::GOLD_MINE_LINK: pen.setColor(QColor::fromRgb(255, 255, 255, 255)); break;
    case CellLooks::HELPFUL_LINK: pen.setColor(QColor::fromRgb(0, 255, 0, 255)); break;
    default: break;
    }
    painter.setPen(pen);
}
