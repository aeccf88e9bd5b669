#pragma once

#include "City.h"
#include "MainWindow.h"
#include "MapProjection.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QStringList>

#include <optional>
#include <vector>

class Building;
class ScaledIcons;

class QPainter;

// Draws one frame of the map view from a snapshot of what the frame shows:
// the city, the projection, the game window's overlay and tool, the hovered
// cell and the tick. It makes the plain drawing's calls in the plain
// drawing's order, leaving out only the cells and grid lines that cannot
// reach the widget; it fills the Type overlay's squares solid in the colour
// their translucent fill gives over the ground, and copies building pictures
// already stretched (ScaledIcons) where the plain drawing stretches them.
class MapPainter {
public:
    static constexpr int CLUSTERED_HEALTH_LINK = -1;  // two health buildings side by side
    static constexpr int GOLD_MINE_LINK = 0;          // a home next to a gold mine
    static constexpr int HELPFUL_LINK = 1;            // a home next to anything else

    // pictures: the building pictures ready to be copied, kept up to date as
    // the frame is drawn.
    MapPainter(City const& city, ScaledIcons& pictures, MapProjection const& projection,
               MainWindow::OverlayButton overlay, MainWindow::SideMenuButton tool, City::Coordinates hover_cell,
               int tick_count);

    // Expects a painter with the pen a painter freshly opened on the map view
    // starts with: the grid lines and the statistics are drawn with it.
    void paint(QPainter& painter, QStringList const& statistics) const;

    // Whether the frame at this tick shows the selected tool's preview.
    bool shows_preview() const;
    // The building type in each cell the frame reads, column by column, 0
    // where the cell is empty: all of the grid that the frame's pixels
    // depend on.
    std::vector<int> cell_types() const;

    // The ground under the whole map.
    static QColor background_color();
    // The translucent square under a building of the category (Type overlay).
    static QColor category_color(int category);
    // The opaque colour that square gives over the ground on an image of the
    // format.
    static QColor square_color(int category, QImage::Format format);
    // Which link two neighbours show, if any.
    static std::optional<int> link_kind(Building const& first, Building const& second);
    // The only font the map view writes in, for the statistics.
    static QFont statistics_font();
    // The panel of the city's figures, one line each, as the map shows them.
    static QStringList statistics_lines(City const& city);
    // Writes them at the top left, in the painter's font and pen; the last
    // thing a frame draws.
    static void draw_statistics(QPainter& painter, QStringList const& lines);

private:
    void draw_category_squares(QPainter& painter, MapProjection::CellRange const& cells) const;
    void draw_neighbor_links(QPainter& painter, MapProjection::CellRange const& cells) const;
    void draw_tool_preview(QPainter& painter) const;
    void draw_grid_lines(QPainter& painter) const;

    City const& city;
    ScaledIcons& pictures;
    MapProjection projection;
    MainWindow::OverlayButton overlay;
    MainWindow::SideMenuButton tool;
    City::Coordinates hover_cell;
    int tick_count;
};
