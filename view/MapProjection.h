#pragma once

#include "City.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// The mapping between the city's map plane and the map view's pixels, for one
// camera, zoom and widget size. Drawing, pointer input, the visible-cell
// culling and the tests all go through this one class, so a cell is always
// clicked where it is drawn.
//
// The map plane is measured in map units; every cell is a CELL_SIZE square and
// the grid is laid out around the origin (centred for an even size). The
// camera point is always at the widget's centre.
class MapProjection {
public:
    static constexpr int CELL_SIZE = 100;  // map units per cell side

    // An inclusive run of indices; empty when first > last.
    struct IndexRange {
        int first;
        int last;
    };

    // A block of cells (or of grid-line indices): columns x, rows y.
    struct CellRange {
        IndexRange x;
        IndexRange y;
    };

    MapProjection(int camera_x, int camera_y, float zoom, QSize widget_size, int grid_size);

    int to_widget_x(int map_x) const;
    int to_widget_y(int map_y) const;

    // Covers the pixels from its left to right - 1 and top to bottom - 1.
    QRect cell_rect(City::Coordinates cell) const;
    QPoint cell_center(City::Coordinates cell) const;
    // The cell under a widget pixel; may lie outside the grid.
    City::Coordinates cell_at(QPoint pixel) const;

    // The grid's outer borders in map units, on both axes.
    int grid_first_border() const { return -CELL_SIZE * half_grid; }
    int grid_last_border() const { return CELL_SIZE * (grid_size - half_grid); }
    // Map coordinate of the left (top) border of column (row) index.
    int border_of(int index) const { return grid_first_border() + CELL_SIZE * index; }

    QSize widget_size() const { return QSize(width, height); }

    CellRange all_cells() const { return {{0, grid_size - 1}, {0, grid_size - 1}}; }
    // The cells whose rectangles reach into the widget grown by margin pixels
    // on every side; every other cell lies wholly outside it.
    CellRange cells_reaching(int margin) const;
    // The border indices, 0 to the grid size, whose grid lines lie within the
    // widget grown by margin pixels: columns for the vertical lines, rows for
    // the horizontal ones.
    CellRange borders_within(int margin) const;

private:
    int camera_x;
    int camera_y;
    float zoom;
    int width;
    int height;
    int grid_size;
    int half_grid;
};
