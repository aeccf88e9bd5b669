#pragma once

#include "Building.h"
#include "City.h"
#include "MapProjection.h"
#include "ScaledIcons.h"
#include "MainWindow.h"

#include <QColor>
#include <QPen>

#include <optional>
#include <vector>

class LineFills;

// What a frame draws in each visible built cell besides the building's image,
// worked out before the cells are drawn, so that each building is copied in
// one piece with all of it: the ground; the Type overlay's category colour or
// the pieces of the Neighbor overlay's links; the grid lines along the cell's
// first column and row, which are the lines on its left and top borders.
//
// That is exact only while nothing else reaches into a built cell, whatever
// the order: every link has to lie within its own two cells and every line has
// to be a fill whose pixels are known. When that fails the frame is drawn in
// layers, as the plain drawing does.
class CellLooks {
public:
    static constexpr int CLUSTERED_HEALTH_LINK = -1;  // two health buildings side by side
    static constexpr int GOLD_MINE_LINK = 0;          // a home next to a gold mine
    static constexpr int HELPFUL_LINK = 1;            // a home next to anything else
    static constexpr int LINK_KINDS = 3;
    static constexpr int CATEGORY_COUNT = Building::RESIDENTIAL + 1;

    // The pen of each link kind, indexed by kind + 1.
    struct LinkPens {
        QPen pens[LINK_KINDS];
    };

    // cells: the visible block; buildings: the type of building in each cell
    // of the block grown by a cell on every side, column by column, 0 where
    // there is none (FrameRecord::buildings_around); lines: fills for the
    // painter of the frame.
    CellLooks(City const& city, MapProjection const& projection, MapProjection::CellRange const& cells,
              std::vector<int> const& buildings, MainWindow::OverlayButton overlay, QColor const& ground,
              LineFills const& lines,
              LinkPens const& link_pens, QPen const& grid_pen);

    // Whether the looks hold everything the frame draws in the built cells.
    bool complete() const { return is_complete; }
    // Whether the looks carry the grid lines.
    bool carry_grid() const { return grid_colour.isValid(); }
    // The look of a built cell of the visible block.
    ScaledIcons::CellLook look_of(City::Coordinates cell) const;
    // As the projection has them, for the cells of the visible block grown by
    // a cell on every side (and the borders beyond it), worked out once.
    int column_left(int column) const { return column_lefts[size_t(column - cells.x.first + 1)]; }
    int row_top(int row) const { return row_tops[size_t(row - cells.y.first + 1)]; }
    QRect cell_rect(City::Coordinates cell) const
    {
        int const left = column_left(cell.x);
        int const top = row_top(cell.y);
        return QRect(left, top, column_left(cell.x + 1) - left, row_top(cell.y + 1) - top);
    }
    QPoint cell_center(City::Coordinates cell) const
    {
        return QPoint(column_centres[size_t(cell.x - cells.x.first + 1)],
                      row_centres[size_t(cell.y - cells.y.first + 1)]);
    }

    // The link a pair of neighbours shows, if any.
    static std::optional<int> link_kind(Building const& first, Building const& second);
    // The same for two cells' types of building, 0 for an empty cell.
    static std::optional<int> link_kind(int first_type, int second_type);
    static QColor category_colour(int category);

private:
    struct Link {
        bool shown = false;
        QRgba64 colour;
        QRect pixels;
    };

    // How each kind of link is filled: its pen's colour, and its width where
    // its lines can be filled at all.
    struct LinkFills {
        QRgba64 colours[LINK_KINDS];
        std::optional<qreal> widths[LINK_KINDS];
    };
    Link link_between(City::Coordinates from, City::Coordinates to, LineFills const& lines,
                      LinkFills const& link_fills);
    int type_at(City::Coordinates cell) const;
    Link const& down_link(City::Coordinates from) const;
    Link const& right_link(City::Coordinates from) const;

    City const& city;
    MapProjection const& projection;
    MapProjection::CellRange cells;
    // The blocks the buildings and the links are held for.
    MapProjection::CellRange around;
    MapProjection::CellRange down_starts;
    MapProjection::CellRange right_starts;
    std::vector<int> const& buildings;
    MainWindow::OverlayButton overlay;
    QRgba64 ground;
    QRgba64 category_colours[CATEGORY_COUNT];
    QColor grid_colour;  // invalid when the grid lines are not carried
    QRgba64 grid_fill;
    bool is_complete = true;
    std::vector<int> column_lefts;
    std::vector<int> column_centres;
    std::vector<int> row_tops;
    std::vector<int> row_centres;
    // The links from each cell down and to the right, for the block grown by
    // one cell up and to the left respectively.
    std::vector<Link> down_links;
    std::vector<Link> right_links;
};
