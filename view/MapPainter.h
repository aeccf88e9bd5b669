#pragma once

#include "City.h"
#include "MapProjection.h"
#include "mainwindow.h"

class ScaledIcons;

class QPainter;
class QPixmap;

// Draws one frame of the map view from a snapshot of what the frame shows:
// the city, the building images, the projection, the game window's overlay
// and tool, the hovered cell and the tick. It keeps nothing between frames.
//
// A frame normally walks only the cells that can reach into the widget and
// clips the grid lines to it, so a huge city costs no more to draw than the
// part of it on screen; it copies ready-stretched building images (made over
// the ground and the category colour where nothing else lies under them) and
// fills the rectangles straight lines cover. WHOLE_GRID draws everything the
// plain way: every cell, every image stretched as it is drawn, every line
// stroked; it exists so tests can prove the shortcuts change no pixel.
class MapPainter {
public:
    enum Walk { VISIBLE_CELLS, WHOLE_GRID };

    // icons: the six building images, indexed by Building::Type - 1;
    // scaled_icons: ready-stretched copies of them, used by the visible walk.
    MapPainter(City const& city, QPixmap const* icons, ScaledIcons& scaled_icons,
               MapProjection const& projection, MainWindow::OverlayButton overlay,
               MainWindow::SideMenuButton tool, City::Coordinates hover_cell, int tick_count);

    // Expects a painter freshly opened on the map view, so that its initial
    // pen is the one the grid lines and the statistics are drawn with.
    void paint(QPainter& painter, Walk walk) const;

private:
    void draw_category_fills(QPainter& painter, MapProjection::CellRange const& cells) const;
    void draw_neighbor_links(QPainter& painter, MapProjection::CellRange const& cells, Walk walk) const;
    void draw_buildings(QPainter& painter, MapProjection::CellRange const& cells, Walk walk) const;
    void draw_tool_preview(QPainter& painter, Walk walk) const;
    void draw_grid_lines(QPainter& painter, Walk walk) const;
    void draw_statistics(QPainter& painter) const;
    QPixmap const& icon_of(int type) const;
    QRect widget_rect() const;

    City const& city;
    QPixmap const* icons;
    ScaledIcons& scaled_icons;
    MapProjection projection;
    MainWindow::OverlayButton overlay;
    MainWindow::SideMenuButton tool;
    City::Coordinates hover_cell;
    int tick_count;
};
