#pragma once

#include "BuildingPictures.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>

#include <map>
#include <set>
#include <tuple>
#include <utility>

class QPainter;

// Draws the building pictures as drawPixmap(target, icon, icon.rect()) does on
// a widget holding the whole target, but copies a picture stretched once
// where that gives those pixels or saves time:
// - under Qt 6, a picture cut by the widget's top or left edge, whose cut
//   stretch would sample a device pixel away from the whole picture's;
// - at whole-number screen ratios, where a copy costs a fraction of a
//   stretch, a picture whose size the frame before drew too (a zoom notch
//   keeps nothing), one a frame, within a few windows' worth of pixels.
// A copy is the same call on a transparent picture at the screen's scale,
// put back whole device pixels away; one a frame does not draw is let go of.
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
    // Lets go of the pictures this frame did not draw.
    void finish_frame();
    // Lets go of every picture, for images loaded afresh.
    void clear();

    // The memory the kept pictures take.
    qsizetype kept_bytes() const { return kept; }
    // How many pictures have been stretched whole to be copied, since the
    // start.
    int stretch_count() const { return stretches; }

private:
    // Picture type, cell width and height, and the fraction before its corner,
    // in whole widget pixels.
    using Key = std::tuple<int, int, int, int, int>;
    using Size = std::pair<int, int>;
    struct Kept {
        QPixmap picture;
        long long drawn_frame;  // the last frame that drew it
    };

    QPixmap stretched(int type, QRect const& target, QPoint lead);
    qsizetype bytes_for(QRect const& target, QPoint lead) const;

    building_pictures::Images const& icons;
    std::map<Key, Kept> pictures;
    qsizetype kept = 0;
    int stretches = 0;
    long long frame = 0;  // counts the frames started
    // The cell sizes the frame being drawn and the one before drew.
    std::set<Size> sizes_drawn;
    std::set<Size> sizes_drawn_before;
    // Of the frame being drawn: the widget's rectangle, the screen's pixels
    // per widget pixel, how many widget pixels it takes to step a whole
    // number of them (0: too many), and the most the kept pictures may hold.
    QRect bounds;
    qreal ratio = 1;
    int period = 1;
    qsizetype budget = 0;
    bool kept_one_for_time = false;  // this frame
};
