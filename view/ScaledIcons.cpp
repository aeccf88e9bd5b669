#include "ScaledIcons.h"

#include <QPainter>
#include <QRect>
#include <QTransform>

#include <cmath>

namespace {

// Ratios such as 1.5 or 1.25 come back to whole screen pixels within a few
// widget pixels; for any other the pictures are stretched as drawn.
constexpr int MAX_PERIOD_PIXELS = 4;
// The kept pictures may hold this many times the window's own pixels.
constexpr qsizetype BUDGET_WINDOWS = 2;
constexpr qsizetype BYTES_PER_PIXEL = 4;

bool is_whole(qreal value) { return value == std::floor(value); }

int remainder_of(int value, int period) { return ((value % period) + period) % period; }

}  // namespace

ScaledIcons::ScaledIcons(building_pictures::Images const& icons)
    : icons(icons)
{
}

void ScaledIcons::start_frame(QPainter const& painter, QSize bounds)
{
    QTransform const device = painter.deviceTransform();
    if (device.m11() != ratio)
        clear();
    ratio = device.m11();
    period = 0;
    bool const plain_scale = device.type() <= QTransform::TxScale && device.m22() == ratio && ratio > 0 &&
                             is_whole(device.dx()) && is_whole(device.dy());
    for (int steps = 1; plain_scale && period == 0 && steps <= MAX_PERIOD_PIXELS; ++steps)
        if (is_whole(steps * ratio))
            period = steps;
    qreal const window_pixels = bounds.width() * ratio * bounds.height() * ratio;
    budget = BUDGET_WINDOWS * BYTES_PER_PIXEL * static_cast<qsizetype>(window_pixels);
}

void ScaledIcons::draw(QPainter& painter, int type, QRect const& target)
{
    QPixmap const& icon = icons[building_pictures::index_of(type)];
    // A picture cut by the widget's top or left edge is stretched as drawn:
    // Qt 6 starts its sampling afresh at the first pixel it draws, so the
    // rows of a cut picture can fall one device pixel away from those of
    // the whole picture.
    bool const whole = target.left() >= 0 && target.top() >= 0;
    if (period > 0 && whole && !target.isEmpty() && !icon.isNull()) {
        QPoint const lead(remainder_of(target.left(), period), remainder_of(target.top(), period));
        if (QPixmap const* picture = stretched(type, target, lead)) {
            painter.drawPixmap(target.topLeft() - lead, *picture);
            return;
        }
    }
    painter.drawPixmap(target, icon, icon.rect());
}

// Null when the picture would not fit in the budget.
QPixmap const* ScaledIcons::stretched(int type, QRect const& target, QPoint lead)
{
    Key const key{type, target.width(), target.height(), lead.x(), lead.y()};
    auto found = pictures.find(key);
    if (found == pictures.end()) {
        QSize const pixels(static_cast<int>(std::ceil((target.width() + lead.x()) * ratio)),
                           static_cast<int>(std::ceil((target.height() + lead.y()) * ratio)));
        qsizetype const bytes = BYTES_PER_PIXEL * qsizetype(pixels.width()) * pixels.height();
        if (kept + bytes > budget)
            return nullptr;
        QPixmap picture(pixels);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPixmap const& icon = icons[building_pictures::index_of(type)];
        QPainter(&picture).drawPixmap(QRect(lead, target.size()), icon, icon.rect());
        kept += bytes;
        found = pictures.emplace(key, Kept{picture, false}).first;
    }
    found->second.used = true;
    return &found->second.picture;
}

void ScaledIcons::finish_frame()
{
    for (auto kept_picture = pictures.begin(); kept_picture != pictures.end();) {
        if (kept_picture->second.used) {
            kept_picture->second.used = false;
            ++kept_picture;
        } else {
            QPixmap const& picture = kept_picture->second.picture;
            kept -= BYTES_PER_PIXEL * qsizetype(picture.width()) * picture.height();
            kept_picture = pictures.erase(kept_picture);
        }
    }
}

void ScaledIcons::clear()
{
    pictures.clear();
    kept = 0;
}
