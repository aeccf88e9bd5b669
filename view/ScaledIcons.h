#pragma once

#include "BuildingPictures.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>

#include <map>
#include <tuple>

class QPainter;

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
// that same fraction before its corner.
//
// A picture the view's edge cuts is copied from the whole picture too, so it
// shows the part of the whole picture that lies in the view. Stretched as
// drawn it would not under Qt 6, which starts the sampling of a stretch cut
// at its top or left afresh at the first pixel it draws: its rows and
// columns can fall a device pixel away from those of the whole picture.
//
// Every picture the frame draws is kept, however large. One that leaves the
// view is kept for a second more, as long as the frames still draw pictures
// of its size: a camera that turns back finds it ready, where stretching a
// picture of a million pixels again would cost a frame several milliseconds.
// Once the zoom has changed its size, it is let go of at once. So the kept
// pictures hold little more than the pictures in view. Where the screen's
// pixels come back to whole widget pixels only after a long run
// (QT_SCALE_FACTOR=1.1), or a picture cannot be made, it is stretched as it
// is drawn.
class ScaledIcons {
public:
    // icons: the building images, in the catalogue's order; not owned.
    explicit ScaledIcons(building_pictures::Images const& icons);

    // widget_size: the size of the widget a frame is drawn on, in its own
    // pixels.
    void start_frame(QPainter const& painter, QSize widget_size);
    // Draws what painter.drawPixmap(target, icon, icon.rect()) draws on a
    // widget that holds the whole target, cut by the widget's bounds.
    void draw(QPainter& painter, int type, QRect const& target);
    // Lets go of the pictures no longer worth keeping (see above).
    void finish_frame();
    // Lets go of every picture, for images loaded afresh.
    void clear();

    // The memory the kept pictures take.
    qsizetype kept_bytes() const { return kept; }
    // How many pictures have been stretched to be kept, since the start.
    int stretch_count() const { return stretches; }

private:
    // Picture type, cell width and height, and the fraction before its corner,
    // in whole widget pixels.
    using Key = std::tuple<int, int, int, int, int>;
    struct Kept {
        QPixmap picture;
        long long drawn_frame;  // the last frame that drew it
    };

    QPixmap const* stretched(int type, QRect const& target, QPoint lead);

    building_pictures::Images const& icons;
    std::map<Key, Kept> pictures;
    qsizetype kept = 0;
    int stretches = 0;
    long long frame = 0;  // counts the frames started
    // Of the frame being drawn: the widget's rectangle, the screen's pixels
    // per widget pixel, and how many widget pixels it takes to step a whole
    // number of them (0: too many).
    QRect bounds;
    qreal ratio = 1;
    int period = 1;
};
