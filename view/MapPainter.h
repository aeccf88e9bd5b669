#pragma once

#include "City.h"
#include "BuildingPictures.h"
#include "MapProjection.h"
#include "MainWindow.h"

class ScaledIcons;

class QPainter;
class QPixmap;

// Draws one frame of the map view from a snapshot of what the frame shows:
// the city, the building images, the projection, the game window's overlay
// and tool, the hovered cell and the tick. It keeps nothing between frames.
//
// A frame normally walks only the cells that can reach into the widget and
// clips the grid lines to it, so a huge city costs no more to draw than the
// part of it on screen. WHOLE_GRID walks every cell the plain way; it exists
// so tests can prove the shortcuts change no pixel; it also stretches every
// building image as it draws it instead of copying a ready-stretched one.
class MapPainter {
public:
    enum Walk { VISIBLE_CELLS, WHOLE_GRID };

    // icons: the building images;
    // scaled_icons: ready-stretched copies of them, used by the visible walk.
    MapPainter(City const& city, building_pictures::Images const& icons, ScaledIcons& scaled_icons,
               MapProjection const& projection, MainWindow::OverlayButton overlay,
               MainWindow::SideMenuButton tool, City::Coordinates hover_cell, int tick_count);

    // Expects a painter freshly opened on the map view, so that its initial
    // pen is the one the grid lines and the statistics are drawn with.
    void paint(QPainter& painter, Walk walk) const;

private:
    void draw_category_fills(QPainter& painter, MapProjection::CellRange const& cells) const;
    void draw_neighbor_links(QPainter& painter, MapProjection::CellRange const& cells, Walk walk) const;
    void draw_buildings(QPainter& painter, MapProjection::CellRange const& cells, Walk walk) const;
    void draw_tool_preview(QPainter& painter) const;
    void draw_grid_lines(QPainter& painter, Walk walk) const;
    void draw_statistics(QPainter& painter) const;
    QPixmap const& icon_of(int type) const;
    static bool draws_lines_as_fills(QPainter const& painter);
    static void draw_straight_line(QPainter& painter, QPoint from, QPoint to, bool as_fill);

    City const& city;
    building_pictures::Images const& icons;
    ScaledIcons& scaled_icons;
    MapProjection projection;
    MainWindow::OverlayButton overlay;
    MainWindow::SideMenuButton tool;
    City::Coordinates hover_cell;
    int tick_count;
};
