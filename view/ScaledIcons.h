#pragma once

#include "BuildingPictures.h"

#include <QPixmap>
#include <QPoint>
#include <QSize>

#include <map>
#include <tuple>

class QPainter;
class QRect;

// The building pictures stretched once to the size a frame shows them at, in
// the screen's own pixels, and copied from then on: stretching a picture as
// it is drawn costs several times more than copying a ready one, and a frame
// draws hundreds of them.
//
// A copy lands on the very pixels the stretching would give, because it is
// stretched by that same call, drawPixmap into the cell rectangle, on a
// transparent picture at the same scale, and put back a whole number of the
// screen's pixels away. Where a cell's corner falls between the screen's
// pixels (a ratio of 1.5 and an odd position), the picture is stretched with
// that same fraction before its corner. Where no such copy exists, or it
// would make the kept pictures hold more than twice the window's pixels
// (huge cells), or the widget's top or left edge cuts the picture, it is
// stretched as it is drawn.
class ScaledIcons {
public:
    // icons: the building images, in the catalogue's order; not owned.
    explicit ScaledIcons(building_pictures::Images const& icons);

    // bounds: the size of the widget a frame is drawn on, in its own pixels.
    void start_frame(QPainter const& painter, QSize bounds);
    // Draws what painter.drawPixmap(target, icon, icon.rect()) draws.
    void draw(QPainter& painter, int type, QRect const& target);
    // Lets go of the pictures the frame just drawn did not use.
    void finish_frame();
    // Lets go of every picture, for images loaded afresh.
    void clear();

    // The memory the kept pictures take.
    qsizetype kept_bytes() const { return kept; }

private:
    // Picture type, cell width and height, and the fraction before its corner,
    // in whole widget pixels.
    using Key = std::tuple<int, int, int, int, int>;
    struct Kept {
        QPixmap picture;
        bool used;
    };

    QPixmap const* stretched(int type, QRect const& target, QPoint lead);

    building_pictures::Images const& icons;
    std::map<Key, Kept> pictures;
    qsizetype kept = 0;
    // Of the frame being drawn: the screen's pixels per widget pixel, how
    // many widget pixels it takes to step a whole number of them (0: too
    // many), and how much the kept pictures may hold.
    qreal ratio = 1;
    int period = 1;
    qsizetype budget = 0;
};
