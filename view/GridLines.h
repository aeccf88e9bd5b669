#pragma once

#include "MapProjection.h"

#include <vector>

class CellLooks;
class FrameRecord;
class LineFills;
class QPainter;

// The map's grid lines: for a grid of n cells a side, n + 1 vertical and
// n + 1 horizontal lines along the cells' borders, bounding every cell and the
// grid itself, drawn with the painter's current pen (its initial one).
class GridLines {
public:
    GridLines(MapProjection const& projection, int grid_size);

    // Every line from one end of the grid to the other, stroked.
    void draw_plainly(QPainter& painter) const;

    // Only the lines within the widget grown by margin pixels, cut to it, so
    // a line far longer than the widget costs no more than one that fits;
    // filled where lines.pixels knows their pixels, each fill recorded. Of a
    // line's pixels, those on the first column or row of a copied cell are
    // left out: that cell was copied with them. cells: the visible block,
    // whose borders looks knows; copied: a flag for each of its cells, column
    // by column, or nothing when no cell was copied.
    void draw_visible(QPainter& painter, int margin, LineFills const& lines, FrameRecord& record,
                      MapProjection::CellRange const& cells, CellLooks const& looks,
                      std::vector<bool> const& copied) const;

private:
    MapProjection const& projection;
    int grid_size;
};
