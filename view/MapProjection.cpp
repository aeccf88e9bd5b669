#include "MapProjection.h"

#include <algorithm>
#include <cmath>

namespace {

// The camera has no bounds, so a map point can land billions of pixels away;
// such offsets are held here, far outside any widget, instead of overflowing
// the integer pixel type.
constexpr float MAX_PIXEL_OFFSET = 1 << 30;

int to_pixel_offset(float offset)
{
    return static_cast<int>(std::clamp(offset, -MAX_PIXEL_OFFSET, MAX_PIXEL_OFFSET));
}

// Cell indices that far out are off every grid; keeps floor() representable.
constexpr float MAX_CELL_INDEX = 1 << 30;

}  // namespace

MapProjection::MapProjection(int camera_x, int camera_y, float zoom, QSize widget_size, int grid_size)
    : camera_x(camera_x)
    , camera_y(camera_y)
    , zoom(zoom)
    , width(widget_size.width())
    , height(widget_size.height())
    , grid_size(grid_size)
    , half_grid(grid_size / 2)
{
}

// Single precision and truncation towards zero, exactly as the map has
// always been drawn; the cast truncates.
int MapProjection::to_widget_x(int map_x) const
{
    return to_pixel_offset((static_cast<float>(map_x) - static_cast<float>(camera_x)) * zoom) + width / 2;
}

int MapProjection::to_widget_y(int map_y) const
{
    return to_pixel_offset((static_cast<float>(map_y) - static_cast<float>(camera_y)) * zoom) + height / 2;
}

QRect MapProjection::cell_rect(City::Coordinates cell) const
{
    int const left = to_widget_x(border_of(cell.x));
    int const top = to_widget_y(border_of(cell.y));
    int const right = to_widget_x(border_of(cell.x + 1));
    int const bottom = to_widget_y(border_of(cell.y + 1));
    return QRect(left, top, right - left, bottom - top);
}

QPoint MapProjection::cell_center(City::Coordinates cell) const
{
    return QPoint(to_widget_x(border_of(cell.x) + CELL_SIZE / 2),
                  to_widget_y(border_of(cell.y) + CELL_SIZE / 2));
}

City::Coordinates MapProjection::cell_at(QPoint pixel) const
{
    float const map_x = static_cast<float>(camera_x) + static_cast<float>(pixel.x() - width / 2) / zoom;
    float const map_y = static_cast<float>(camera_y) + static_cast<float>(pixel.y() - height / 2) / zoom;
    float const shift = static_cast<float>(CELL_SIZE * half_grid);
    float const cell_x = std::floor((map_x + shift) / CELL_SIZE);
    float const cell_y = std::floor((map_y + shift) / CELL_SIZE);
    return {static_cast<int>(std::clamp(cell_x, -MAX_CELL_INDEX, MAX_CELL_INDEX)),
            static_cast<int>(std::clamp(cell_y, -MAX_CELL_INDEX, MAX_CELL_INDEX))};
}

namespace {

// The projection never decreases along an axis, so each end of a range is a
// plain bisection over the indices and agrees with the drawing to the pixel.
// Returns the smallest index in [0, count) whose position is at least pixel,
// or count when there is none.
template <class Position>
int first_index_at_least(int count, int pixel, Position position)
{
    int low = 0;
    int high = count;
    while (low < high) {
        int const middle = low + (high - low) / 2;
        if (position(middle) >= pixel)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

}  // namespace

MapProjection::CellRange MapProjection::cells_reaching(int margin) const
{
    auto const left = [this](int index) { return to_widget_x(border_of(index)); };
    auto const right = [this](int index) { return to_widget_x(border_of(index + 1)); };
    auto const top = [this](int index) { return to_widget_y(border_of(index)); };
    auto const bottom = [this](int index) { return to_widget_y(border_of(index + 1)); };
    return {{first_index_at_least(grid_size, -margin, right),
             first_index_at_least(grid_size, width + margin, left) - 1},
            {first_index_at_least(grid_size, -margin, bottom),
             first_index_at_least(grid_size, height + margin, top) - 1}};
}

MapProjection::CellRange MapProjection::borders_within(int margin) const
{
    auto const column = [this](int index) { return to_widget_x(border_of(index)); };
    auto const row = [this](int index) { return to_widget_y(border_of(index)); };
    int const borders = grid_size + 1;
    return {{first_index_at_least(borders, -margin, column),
             first_index_at_least(borders, width + margin + 1, column) - 1},
            {first_index_at_least(borders, -margin, row),
             first_index_at_least(borders, height + margin + 1, row) - 1}};
}
