#include "ScaledIcons.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace {

// Ratios such as 1.5, 1.25 or 1.2 come back to whole screen pixels within a
// few widget pixels; for any other the pictures are stretched as drawn.
constexpr int MAX_PERIOD_PIXELS = 5;
constexpr qsizetype BYTES_PER_PIXEL = 4;
// Pictures kept only to save time hold at most this many windows' worth of
// the screen's pixels: two cells at the closest zoom on a 1440 x 885 window.
constexpr double KEPT_WINDOWS = 2;
// Where Qt restarts the sampling of a stretch cut at its top or left.
constexpr bool CUT_STRETCH_RESTARTS = QT_VERSION >= QT_VERSION_CHECK(6, 0, 0);

bool is_whole(qreal value) { return value == std::floor(value); }

// The % operator keeps the dividend's sign, so the period is added back: -3 with period 2 gives
// -1, then 1.
int remainder_of(int value, int period) { return ((value % period) + period) % period; }

qsizetype bytes_of(QPixmap const& picture) { return BYTES_PER_PIXEL * qsizetype(picture.width()) * picture.height(); }

}  // namespace

ScaledIcons::ScaledIcons(building_pictures::Images const& icons)
    : icons(icons)
{
}

void ScaledIcons::start_frame(QPainter const& painter, QSize widget_size)
{
    QTransform const device = painter.deviceTransform();
    if (device.m11() != ratio)
        clear();
    ++frame;
    bounds = QRect(QPoint(0, 0), widget_size);
    ratio = device.m11();
    period = 0;
    bool const plain_scale = device.type() <= QTransform::TxScale && device.m22() == ratio && ratio > 0 &&
                             is_whole(device.dx()) && is_whole(device.dy());
    for (int steps = 1; plain_scale && period == 0 && steps <= MAX_PERIOD_PIXELS; ++steps)
        if (is_whole(steps * ratio))
            period = steps;
    QSizeF const device_size = QSizeF(widget_size) * ratio;
    kept_one_for_time = false;
    budget = static_cast<qsizetype>(KEPT_WINDOWS * BYTES_PER_PIXEL * device_size.width() * device_size.height());
}

void ScaledIcons::draw(QPainter& painter, int type, QRect const& target)
{
    // Not a pixel of it would show, and a huge cell just beside the widget
    // is not worth stretching.
    if (!target.intersects(bounds))
        return;
    QPixmap const& icon = icons[building_pictures::index_of(type)];
    Size const size{target.width(), target.height()};
    sizes_drawn.insert(size);
    bool const needs_whole = CUT_STRETCH_RESTARTS && (target.left() < 0 || target.top() < 0);
    bool const drawn_before = sizes_drawn_before.count(size) > 0;
    if (period > 0 && !icon.isNull() && (needs_whole || (period == 1 && drawn_before))) {
        QPoint const lead(remainder_of(target.left(), period), remainder_of(target.top(), period));
        Key const key{type, target.width(), target.height(), lead.x(), lead.y()};
        auto found = pictures.find(key);
        if (found == pictures.end()) {
            // Pictures kept for time alone are stretched one a frame, so that
            // the frame after a zoom notch does not stretch them all at once.
            bool const keep = drawn_before && (needs_whole || (!kept_one_for_time &&
                                                               kept + bytes_for(target, lead) <= budget));
            kept_one_for_time = kept_one_for_time || (keep && !needs_whole);
            QPixmap const picture = keep || needs_whole ? stretched(type, target, lead) : QPixmap();
            if (!picture.isNull() && !keep) {
                // A size new to the view: stretched whole for this frame only.
                painter.drawPixmap(target.topLeft() - lead, picture);
                return;
            }
            if (!picture.isNull()) {
                kept += bytes_of(picture);
                found = pictures.emplace(key, Kept{picture, frame}).first;
            }
        }
        if (found != pictures.end()) {
            found->second.drawn_frame = frame;
            painter.drawPixmap(target.topLeft() - lead, found->second.picture);
            return;
        }
    }
    painter.drawPixmap(target, icon, icon.rect());
}

qsizetype ScaledIcons::bytes_for(QRect const& target, QPoint lead) const
{
    return BYTES_PER_PIXEL * static_cast<qsizetype>(std::ceil((target.width() + lead.x()) * ratio)) *
           static_cast<qsizetype>(std::ceil((target.height() + lead.y()) * ratio));
}

// The whole picture stretched to the cell, lead widget pixels into a
// transparent picture; null when it cannot be made.
QPixmap ScaledIcons::stretched(int type, QRect const& target, QPoint lead)
{
    QPixmap picture(static_cast<int>(std::ceil((target.width() + lead.x()) * ratio)),
                    static_cast<int>(std::ceil((target.height() + lead.y()) * ratio)));
    if (picture.isNull())
        return picture;
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPixmap const& icon = icons[building_pictures::index_of(type)];
    QPainter(&picture).drawPixmap(QRect(lead, target.size()), icon, icon.rect());
    ++stretches;
    return picture;
}

void ScaledIcons::finish_frame()
{
    for (auto kept_picture = pictures.begin(); kept_picture != pictures.end();) {
        if (kept_picture->second.drawn_frame == frame) {
            ++kept_picture;
        } else {
            kept -= bytes_of(kept_picture->second.picture);
            kept_picture = pictures.erase(kept_picture);
        }
    }
    sizes_drawn_before = std::move(sizes_drawn);
    sizes_drawn.clear();
}

void ScaledIcons::clear()
{
    pictures.clear();
    kept = 0;
    sizes_drawn.clear();
    sizes_drawn_before.clear();
}
