#pragma once

#include "City.h"
#include "MainWindow.h"

#include <QPen>
#include <QPixmap>
#include <QSize>
#include <QStringList>
#include <QTransform>

#include <functional>
#include <vector>

class QPainter;

// The map view's frame at rest, kept as a picture of the screen's own pixels
// beside a plain value of everything its pixels were drawn from. Most frames
// of a turn-based game show what the one before showed, and copying a ready
// picture costs a fraction of drawing it. The value is read afresh at every
// paint, so nothing that changes the city, the camera or the game window's
// selection has to remember to throw the picture away: a paint whose value
// equals the kept one copies the picture; any other draws the frame anew,
// into the picture when its value is that of the frame before (the view has
// come to rest), else straight on the widget.
class KeptFrame {
public:
    // What a frame's pixels depend on, besides the building images loaded once.
    struct Source {
        std::vector<int> cell_types;  // of the cells the frame reads (MapPainter::cell_types)
        QStringList statistics;
        int camera_x = 0;
        int camera_y = 0;
        float zoom = 0;
        QSize widget_size;
        // The painter's own: the screen's pixels per widget pixel and where
        // the widget starts among them, and the pen of the grid lines and the
        // statistics (the palette's).
        QTransform device;
        QPen pen;
        MainWindow::OverlayButton overlay = MainWindow::NORMAL;
        MainWindow::SideMenuButton tool = MainWindow::NAVIGATE;
        City::Coordinates hover_cell{-1, -1};
        bool shows_preview = false;

        bool operator==(Source const& other) const;
    };

    // Paints the frame drawn from source with painter, one freshly opened on
    // the map view; draw paints the frame anew on the painter it is given,
    // which starts out as painter did.
    void paint(QPainter& painter, Source source, std::function<void(QPainter&)> const& draw);
    // Lets go of the picture.
    void clear();

    // How many frames have been drawn anew, since the start.
    int drawn_count() const { return drawn; }

private:
    QPixmap picture;
    Source drawn_from;
    Source previous;  // the last paint's
    int drawn = 0;
};
