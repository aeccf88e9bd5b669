#include "KeptFrame.h"

#include <QPainter>

#include <cmath>
#include <utility>

namespace {

bool is_whole(qreal value) { return value == std::floor(value); }

// A picture lands on the screen's pixels one for one only where the painter
// scales both ways alike and the widget starts on a whole pixel.
bool copies_pixel_for_pixel(QTransform const& device)
{
    qreal const ratio = device.m11();
    return device.type() <= QTransform::TxScale && device.m22() == ratio && ratio > 0 && is_whole(device.dx()) &&
           is_whole(device.dy());
}

}  // namespace

bool KeptFrame::Source::operator==(Source const& other) const
{
    return cell_types == other.cell_types && statistics == other.statistics && camera_x == other.camera_x &&
           camera_y == other.camera_y && zoom == other.zoom && widget_size == other.widget_size &&
           device == other.device && pen == other.pen && overlay == other.overlay && tool == other.tool &&
           hover_cell.x == other.hover_cell.x && hover_cell.y == other.hover_cell.y &&
           shows_preview == other.shows_preview;
}

void KeptFrame::paint(QPainter& painter, Source source, std::function<void(QPainter&)> const& draw)
{
    bool const as_before = source == previous;
    previous = source;
    if (!picture.isNull() && source == drawn_from) {
        painter.drawPixmap(QPoint(0, 0), picture);
        return;
    }
    ++drawn;
    qreal const ratio = source.device.m11();
    QSize const pixels(static_cast<int>(std::ceil(source.widget_size.width() * ratio)),
                       static_cast<int>(std::ceil(source.widget_size.height() * ratio)));
    // A picture of another size is of no more use; it goes before a new one
    // is made, so the two are never held at once.
    if (picture.size() != pixels || picture.devicePixelRatio() != ratio)
        clear();
    // While the view changes from one frame to the next (a held camera key,
    // the blink's first frame), each is drawn straight on the widget: drawn
    // into the picture and copied as well, a frame at 2x took up to twice as
    // long. A frame like the one before it shows the view at rest, and is
    // the one kept.
    if (!as_before || !copies_pixel_for_pixel(source.device) || pixels.isEmpty()) {
        draw(painter);
        return;
    }
    if (picture.isNull()) {
        // Opaque, in the screen's own format: every frame covers it with the
        // ground first, and an opaque picture is copied the quickest.
        picture = QPixmap(pixels);
        if (picture.isNull()) {
            draw(painter);
            return;
        }
        picture.setDevicePixelRatio(ratio);
    }
    {
        QPainter on_picture(&picture);
        on_picture.setPen(painter.pen());
        on_picture.setFont(painter.font());
        on_picture.setBackground(painter.background());
        on_picture.setLayoutDirection(painter.layoutDirection());
        on_picture.setRenderHints(painter.renderHints());
        draw(on_picture);
    }
    drawn_from = std::move(source);
    painter.drawPixmap(QPoint(0, 0), picture);
}

void KeptFrame::clear()
{
    picture = QPixmap();
    drawn_from = Source();
}
