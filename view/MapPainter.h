#pragma once

#include "CellLooks.h"
#include "City.h"
#include "BuildingPictures.h"
#include "MapProjection.h"
#include "MainWindow.h"

#include <vector>

class Building;
class FrameRecord;
class LineFills;
class ScaledIcons;

class QColor;
class QPainter;
class QPixmap;

// Draws one frame of the map view from a snapshot of what the frame shows:
// the city, the building images, the projection, the game window's overlay
// and tool, the hovered cell and the tick. What it keeps between frames lives
// in the ScaledIcons and the FrameRecord it is given.
//
// A frame normally walks only the cells that can reach into the widget and
// clips the grid lines to it, so a huge city costs no more to draw than the
// part of it on screen; it copies each building in one piece with all the
// frame draws in its cell (see CellLooks), and fills the rectangles straight
// lines cover. Where whole cells cannot be copied it draws the visible cells
// in layers as the plain drawing does, copying ready-stretched images over
// what lies under them; VISIBLE_LAYERS asks for that. WHOLE_GRID draws
// everything the plain way: every cell, every image stretched as it is drawn,
// every line stroked. The last two exist so tests can prove the shortcuts
// change no pixel.
class MapPainter {
public:
    enum Walk { VISIBLE_CELLS, VISIBLE_LAYERS, WHOLE_GRID };

    // icons: the building images, in the catalogue's order;
    // scaled_icons: ready-stretched copies of them, and record: the last
    // frame's calls, both used and kept up to date by the visible walk.
    MapPainter(City const& city, building_pictures::Images const& icons, ScaledIcons& scaled_icons, FrameRecord& record,
               MapProjection const& projection, MainWindow::OverlayButton overlay,
               MainWindow::SideMenuButton tool, City::Coordinates hover_cell, int tick_count);

    // Expects a painter freshly opened on the map view, so that its initial
    // pen is the one the grid lines and the statistics are drawn with.
    void paint(QPainter& painter, Walk walk) const;

    // The ground under the whole map.
    static QColor background_color();
    // The panel of the city's figures at the top left, in its own font; the
    // last thing a frame draws.
    static void draw_statistics(QPainter& painter, City const& city);

private:
    void paint_plainly(QPainter& painter) const;
    void repaint_recorded(QPainter& painter) const;
    void finish_visible_frame(QPainter& painter) const;
    static CellLooks::LinkPens link_pens(QPainter& painter);
    std::vector<bool> draw_whole_cells(QPainter& painter, MapProjection::CellRange const& cells,
                                       CellLooks const& looks) const;
    void draw_category_fills(QPainter& painter, MapProjection::CellRange const& cells) const;
    void draw_neighbor_links(QPainter& painter, MapProjection::CellRange const& cells, LineFills const* fills) const;
    void draw_tool_preview(QPainter& painter, Walk walk) const;
    bool shows_preview() const;
    void draw_grid_lines(QPainter& painter, MapProjection::CellRange const& cells, LineFills const& lines,
                         CellLooks const& looks, std::vector<bool> whole_cells) const;
    // draw(City::Coordinates, Building const&) for each building of the block.
    template <class Draw>
    void for_each_building(MapProjection::CellRange const& cells, Draw const& draw) const;
    QPixmap const& icon_of(int type) const;
    QRect widget_rect() const;

    City const& city;
    building_pictures::Images const& icons;
    ScaledIcons& scaled_icons;
    FrameRecord& record;
    MapProjection projection;
    MainWindow::OverlayButton overlay;
    MainWindow::SideMenuButton tool;
    City::Coordinates hover_cell;
    int tick_count;
};
