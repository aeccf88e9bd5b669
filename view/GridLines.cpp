/*
 * Draws the borders between map cells, either as full-length strokes or cut to what the widget can
 * show. The cut path picks the visible borders, clamps their ends, and hands each line to a helper
 * that asks LineFills for its exact pixels. Those pixels are filled run by run around the copied
 * cells, and each fill goes into the frame record; a line whose pixels are not known is stroked
 * whole.
 */
#include "GridLines.h"

#include "CellLooks.h"
#include "FrameRecord.h"
#include "LineFills.h"
#include "RectIntersection.h"

#include <QPainter>

#include <algorithm>

namespace {

// Draws the pixels of one line that do not lie in copied cells. along: the
// cells the line runs past; copied(index) tells which of them were copied,
// start(index) the pixel at which a cell begins along the line.
template <class Copied, class Start>
void draw_outside_cells(QPainter& painter, LineFills const& lines, FrameRecord& record, QPoint from, QPoint to,
                        MapProjection::IndexRange along, Copied const& copied, Start const& start)
{
    std::optional<QRect> const pixels = lines.pixels(from, to, painter.pen());
    if (!pixels) {
        // Which pixels the stroke touches is unknown, so it can neither leave out copied cells nor
        // be recorded as fills.
        lines.draw(from, to);
        record.spoil();
        return;
    }
    // LineFills gives pixels for axis-parallel lines only, so a line that is not vertical here is
    // horizontal.
    bool const vertical = from.x() == to.x();
    auto const fill = [&](int first, int end) {
        QRect const along = vertical ? QRect(pixels->left(), first, pixels->width(), end - first)
                                     : QRect(first, pixels->top(), end - first, pixels->height());
        // Cells may begin before the line's first pixel or end past its last; the cut keeps each
        // run on the line.
        QRect const piece = intersection(*pixels, along);
        if (piece.isEmpty())
            return;
        painter.fillRect(piece, painter.pen().color());
        record.add_grid_fill(piece);
    };
    // The run is the first pixel not yet handled. With pixels 0 to 100 and one copied cell from 40
    // to 60, the fills cover 0 to 39 and 60 to 100.
    int run = vertical ? pixels->top() : pixels->left();
    for (int index = along.first; index <= along.last; ++index) {
        if (!copied(index))
            continue;
        fill(run, start(index));
        // Never moves back, so no pixel already passed is filled again.
        run = std::max(run, start(index + 1));
    }
    // QRect's bottom and right are inclusive while fill's end is exclusive, hence the one added.
    fill(run, (vertical ? pixels->bottom() : pixels->right()) + 1);
}

}  // namespace

GridLines::GridLines(MapProjection const& projection, int grid_size)
    : projection(projection)
    , grid_size(grid_size)
{
}

void GridLines::draw_plainly(QPainter& painter) const
{
    int const first = projection.grid_first_border();
    int const last = projection.grid_last_border();
    for (int border = 0; border <= grid_size; ++border) {
        int const x = projection.to_widget_x(projection.border_of(border));
        painter.drawLine(x, projection.to_widget_y(first), x, projection.to_widget_y(last));
    }
    for (int border = 0; border <= grid_size; ++border) {
        int const y = projection.to_widget_y(projection.border_of(border));
        painter.drawLine(projection.to_widget_x(first), y, projection.to_widget_x(last), y);
    }
}

void GridLines::draw_visible(QPainter& painter, int margin, LineFills const& lines, FrameRecord& record,
                             MapProjection::CellRange const& cells, CellLooks const& looks,
                             std::vector<bool> const& copied) const
{
    // A border carries the index of the cell after it, so the grid's last border has no cell; the
    // contains test must come before the flag is looked up.
    auto const is_copied = [&](int column, int row) {
        return !copied.empty() && cells.contains(column, row) && copied[cells.index_of(column, row)];
    };
    QSize const size = projection.widget_size();
    MapProjection::CellRange borders = projection.borders_within(margin);
    // With a margin of 4, a grid from -300 to 900 in a widget 600 high gives lines from -4 to 604.
    int const top = std::max(projection.to_widget_y(projection.grid_first_border()), -margin);
    int const bottom = std::min(projection.to_widget_y(projection.grid_last_border()), size.height() + margin);
    int const left = std::max(projection.to_widget_x(projection.grid_first_border()), -margin);
    int const right = std::min(projection.to_widget_x(projection.grid_last_border()), size.width() + margin);
    // Lines whose whole length lies beyond the widget are not drawn at all.
    if (top > bottom)
        borders.x = {0, -1};
    if (left > right)
        borders.y = {0, -1};
    for (int column = borders.x.first; column <= borders.x.last; ++column) {
        int const x = projection.to_widget_x(projection.border_of(column));
        draw_outside_cells(painter, lines, record, QPoint(x, top), QPoint(x, bottom), cells.y,
                           [&](int row) { return is_copied(column, row); },
                           [&](int row) { return looks.row_top(row); });
    }
    for (int row = borders.y.first; row <= borders.y.last; ++row) {
        int const y = projection.to_widget_y(projection.border_of(row));
        draw_outside_cells(painter, lines, record, QPoint(left, y), QPoint(right, y), cells.x,
                           [&](int column) { return is_copied(column, row); },
                           [&](int column) { return looks.column_left(column); });
    }
}
