/*
 * Draws building pictures from copies stretched once per type, size and corner fraction. Each
 * frame must call start_frame, then draw for its pictures, then finish_frame: the first reads the
 * painter's scale into ratio and period, draw fetches a copy through stretched or falls back to
 * stretching directly, and the last erases stale copies. The frame counter stamps each copy when
 * it is used, and that stamp decides what finish_frame erases.
 */
#include "ScaledIcons.h"

#include <QPainter>
#include <QTransform>

#include <cmath>
#include <set>
#include <utility>

namespace {

// Ratios such as 1.5, 1.25 or 1.2 come back to whole screen pixels within a
// few widget pixels; for any other the pictures are stretched as drawn.
constexpr int MAX_PERIOD_PIXELS = 5;
constexpr qsizetype BYTES_PER_PIXEL = 4;
// A picture out of view is kept for a second of frames, one every 20 ms tick.
constexpr long long UNDRAWN_FRAMES_KEPT = 50;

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
    // The key holds no ratio, so copies made at another scale would be wrongly found again.
    if (device.m11() != ratio)
        clear();
    ++frame;
    bounds = QRect(QPoint(0, 0), widget_size);
    ratio = device.m11();
    period = 0;
    bool const plain_scale = device.type() <= QTransform::TxScale && device.m22() == ratio && ratio > 0 &&
                             is_whole(device.dx()) && is_whole(device.dy());
    // The smallest step wins: at 1.5, one step gives 1.5 and two give 3, so period is 2. Zero
    // makes draw stretch directly.
    for (int steps = 1; plain_scale && period == 0 && steps <= MAX_PERIOD_PIXELS; ++steps)
        if (is_whole(steps * ratio))
            period = steps;
}

void ScaledIcons::draw(QPainter& painter, int type, QRect const& target)
{
    // Not a pixel of it would show, and a huge cell just beside the widget
    // is not worth stretching.
    if (!target.intersects(bounds))
        return;
    QPixmap const& icon = icons[building_pictures::index_of(type)];
    if (period > 0 && !icon.isNull()) {
        // At ratio 1.5 a left edge of 101 has lead 1, so the copy goes to 100, which is device
        // pixel 150.
        QPoint const lead(remainder_of(target.left(), period), remainder_of(target.top(), period));
        if (QPixmap const* picture = stretched(type, target, lead)) {
            painter.drawPixmap(target.topLeft() - lead, *picture);
            return;
        }
    }
    painter.drawPixmap(target, icon, icon.rect());
}

// Null when the picture cannot be made.
QPixmap const* ScaledIcons::stretched(int type, QRect const& target, QPoint lead)
{
    Key const key{type, target.width(), target.height(), lead.x(), lead.y()};
    auto found = pictures.find(key);
    if (found == pictures.end()) {
        QPixmap picture(static_cast<int>(std::ceil((target.width() + lead.x()) * ratio)),
                        static_cast<int>(std::ceil((target.height() + lead.y()) * ratio)));
        if (picture.isNull())
            return nullptr;
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPixmap const& icon = icons[building_pictures::index_of(type)];
        // The temporary painter ends with this statement, before the picture is copied into the
        // map.
        QPainter(&picture).drawPixmap(QRect(lead, target.size()), icon, icon.rect());
        kept += bytes_of(picture);
        ++stretches;
        found = pictures.emplace(key, Kept{picture, frame}).first;
    }
    found->second.drawn_frame = frame;
    // Map nodes do not move, so the pointer holds until finish_frame or clear erases the entry.
    return &found->second.picture;
}

void ScaledIcons::finish_frame()
{
    auto const size_of = [](Key const& key) { return std::make_pair(std::get<1>(key), std::get<2>(key)); };
    std::set<std::pair<int, int>> drawn_sizes;
    for (auto const& [key, kept_picture] : pictures)
        if (kept_picture.drawn_frame == frame)
            drawn_sizes.insert(size_of(key));
    for (auto kept_picture = pictures.begin(); kept_picture != pictures.end();) {
        long long const undrawn_frames = frame - kept_picture->second.drawn_frame;
        // A picture last drawn in frame 10 can stay through frame 59 and goes in frame 60.
        if (undrawn_frames < UNDRAWN_FRAMES_KEPT && drawn_sizes.count(size_of(kept_picture->first)) > 0) {
            ++kept_picture;
        } else {
            kept -= bytes_of(kept_picture->second.picture);
            kept_picture = pictures.erase(kept_picture);
        }
    }
}

void ScaledIcons::clear()
{
    pictures.clear();
    kept = 0;
}
