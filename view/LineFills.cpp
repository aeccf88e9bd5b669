#include "LineFills.h"

#include <QPaintEngine>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cstdint>
#include <cmath>

namespace {

// A QRectF's edges as QRectF::contains works them out from its width and
// height.
struct Edges {
    qreal left;
    qreal right;
    qreal top;
    qreal bottom;
};

Edges edges_of(QRectF const& rect)
{
    bool const flipped_x = rect.width() < 0;
    bool const flipped_y = rect.height() < 0;
    return {flipped_x ? rect.x() + rect.width() : rect.x(), flipped_x ? rect.x() : rect.x() + rect.width(),
            flipped_y ? rect.y() + rect.height() : rect.y(), flipped_y ? rect.y() : rect.y() + rect.height()};
}

// QRectF::contains, edges included; here where it can be inlined.
bool rect_contains(QRectF const& rect, QPointF const& point)
{
    Edges const edges = edges_of(rect);
    return edges.left != edges.right && edges.top != edges.bottom && point.x() >= edges.left &&
           point.x() <= edges.right && point.y() >= edges.top && point.y() <= edges.bottom;
}

bool is_whole_pixel_shift(QTransform const& transform)
{
    return transform.type() <= QTransform::TxTranslate && transform.dx() == std::floor(transform.dx()) &&
           transform.dy() == std::floor(transform.dy());
}

}  // namespace

LineFills::LineFills(QPainter& painter)
    : painter(painter)
{
    QPaintEngine const* const engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || engine->paintDevice() == nullptr)
        return;
    QTransform const transform = painter.deviceTransform();
    if (!is_whole_pixel_shift(transform) || painter.hasClipping() ||
        painter.testRenderHint(QPainter::Antialiasing) ||
        painter.testRenderHint(QPainter::Qt4CompatiblePainting) ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0)
        return;
    device_offset = QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    QPaintDevice const* const device = engine->paintDevice();
    device_clip = QRect(0, 0, device->width(), device->height());
    QRegion const system_clip = engine->systemClip();
    if (!system_clip.isEmpty())
        device_clip &= system_clip.boundingRect();
    fills_possible = true;
}

void LineFills::draw(QPoint from, QPoint to) const
{
    QPen const& pen = painter.pen();
    if (std::optional<QRect> const covered = pixels(from, to, pen)) {
        if (!covered->isEmpty())
            painter.fillRect(*covered, pen.color());
        return;
    }
    painter.drawLine(from, to);
}

std::optional<qreal> LineFills::fill_width(QPen const& pen) const
{
    bool const plain_opaque_pen = pen.style() == Qt::SolidLine && pen.brush().style() == Qt::SolidPattern &&
                                  pen.color().alpha() == 255 && pen.capStyle() == Qt::SquareCap &&
                                  !pen.isCosmetic();
    if (!fills_possible || !plain_opaque_pen || pen.widthF() < 1.0)
        return std::nullopt;
    return pen.widthF();
}

std::optional<QRect> LineFills::pixels(QPoint from, QPoint to, QPen const& pen) const
{
    std::optional<qreal> const width = fill_width(pen);
    return width ? pixels(from, to, *width) : std::nullopt;
}

std::optional<QRect> LineFills::worked_out_pixels(QPoint from, QPoint to, qreal fill_width) const
{
    bool const straight = (from.x() == to.x()) != (from.y() == to.y());
    if (!straight)
        return std::nullopt;
    // A one-pixel pen goes to the engine's cosmetic stroker, which for an
    // axis-parallel line covers exactly the pixels from one end to the
    // other, cut to the clip by whole pixels.
    if (fill_width == 1.0) {
        QRect const line(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                         QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y())));
        return (line.translated(device_offset) & device_clip).translated(-device_offset);
    }
    std::optional<QRect> const covered = wide_line_pixels(from + device_offset, to + device_offset, fill_width);
    if (!covered)
        return std::nullopt;
    return covered->translated(-device_offset);
}

// A line the clip does not cut takes the steps worked out for its span and
// only the last ones for where it lies across its axis; any other line takes
// every step.
std::optional<QRect> LineFills::wide_line_pixels(QPoint from, QPoint to, double pen_width) const
{
    if (device_clip.isEmpty())
        return QRect();
    bool const vertical = from.x() == to.x();
    Span const& span = vertical ? span_of(true, from.y(), to.y(), pen_width)
                                : span_of(false, from.x(), to.x(), pen_width);
    std::optional<QRect> const covered = pixels_in_span(span, vertical ? from.x() : from.y());
    return covered ? covered : stroked_pixels(from, to, pen_width);
}

LineFills::Span const& LineFills::span_of(bool vertical, int from, int to, double pen_width) const
{
    // Lines between the same two rows or columns tend to come one after
    // another.
    if (last_span != nullptr && last_span->vertical == vertical && last_span->from == from &&
        last_span->to == to && last_span->pen_width == pen_width)
        return *last_span;
    if (spans.empty())
        spans.resize(SPAN_SLOTS);
    constexpr std::uint32_t MULTIPLIER = 0x9e3779b1u;
    std::uint32_t const hash =
        ((std::uint32_t(from) * MULTIPLIER ^ std::uint32_t(to)) * MULTIPLIER ^ std::uint32_t(vertical)) * MULTIPLIER;
    // The top bits are the best mixed.
    Span& slot = spans[hash >> (32 - SPAN_SLOT_BITS)];
    if (slot.vertical != vertical || slot.from != from || slot.to != to || slot.pen_width != pen_width)
        slot = measure_span(vertical, from, to, pen_width);
    last_span = &slot;
    return slot;
}

// stroked_pixels' steps for a line at 0 across its axis and uncut by the
// clip, up to where its place across the axis comes in: until then the
// engine multiplies that coordinate only by zero and subtracts it only from
// itself, so every line of the span gets the very same numbers.
LineFills::Span LineFills::measure_span(bool vertical, int from, int to, double pen_width) const
{
    Span span;
    span.vertical = vertical;
    span.from = from;
    span.to = to;
    span.pen_width = pen_width;
    QPointF const a = vertical ? QPointF(0, from) : QPointF(from, 0);
    QPointF const b = vertical ? QPointF(0, to) : QPointF(to, 0);
    Capped const capped = capped_line(a, b, pen_width);
    QPointF pa = capped.start;
    QPointF pb = capped.end;
    span.clip = capped.clip;
    span.start = vertical ? pa.y() : pa.x();
    span.end = vertical ? pb.y() : pb.x();

    std::optional<qreal> const cut_width = width_after_cut(a, b, pa, pb, capped.width);
    if (!cut_width)
        return span;
    qreal const width = *cut_width;
    if (vertical) {
        // A line so short that its ends meet is left to every step.
        if (same_sixty_fourth(pa.y(), pb.y()))
            return span;
        if (pa.y() > pb.y())
            std::swap(pa, pb);
        span.first = pa.y();
        span.second = pb.y();
        span.third = 0.5f * width * (pb.y() - pa.y());
    } else {
        span.first = (pa.x() + pb.x()) * 0.5f;
        qreal const half_length = qAbs(pb.x() - pa.x()) * 0.5f;
        span.second = width * half_length;
        span.third = 1 / width;
    }
    span.known = true;
    // Whether the grown clip holds both ends (rect_contains), split into
    // what the span decides and where the line must lie across its axis.
    Edges const edges = edges_of(span.clip);
    qreal const along_low = vertical ? edges.top : edges.left;
    qreal const along_high = vertical ? edges.bottom : edges.right;
    span.along_inside = edges.left != edges.right && edges.top != edges.bottom && span.start >= along_low &&
                        span.start <= along_high && span.end >= along_low && span.end <= along_high;
    span.across_low = vertical ? edges.left : edges.top;
    span.across_high = vertical ? edges.right : edges.bottom;
    return span;
}

// The engine's first steps: the width relative to the length; the ends
// moved out by the caps; the clip grown by half the width across the line.
LineFills::Capped LineFills::capped_line(QPointF a, QPointF b, double pen_width) const
{
    // The line is straight and its ends are whole pixels, so its length is
    // exactly the one difference that is not zero.
    qreal const width = pen_width / (qAbs(b.x() - a.x()) + qAbs(b.y() - a.y()));
    QPointF const delta = b - a;
    QPointF const grow = QPointF(qAbs(b.y() - a.y()), qAbs(b.x() - a.x())) * width * 0.5;
    return {width, a - (0.5f * width) * delta, b + (0.5f * width) * delta,
            QRectF(device_clip.topLeft() - grow, device_clip.bottomRight() + QPoint(1, 1) + grow)};
}

// The width relative to the line once its ends (with caps, maybe cut) are
// start and end; nothing when they meet.
std::optional<qreal> LineFills::width_after_cut(QPointF a, QPointF b, QPointF start, QPointF end, qreal width)
{
    QPointF const old_delta = a - b;
    qreal const old_length_squared = old_delta.x() * old_delta.x() + old_delta.y() * old_delta.y();
    QPointF const new_delta = start - end;
    qreal const new_length_squared = new_delta.x() * new_delta.x() + new_delta.y() * new_delta.y();
    if (new_length_squared == 0)
        return std::nullopt;
    return width * qSqrt(old_length_squared / new_length_squared);
}

// The raster engine's own steps for a solid wide line with square caps, in
// device pixels: the caps lengthen the line by half the width at each end;
// a line reaching beyond the clip grown by half the width is cut to it; the
// width is carried relative to the length throughout; a horizontal line is
// turned into the equivalent vertical one; the result is the pixels whose
// centres lie within, rounded the engine's way. Every literal keeps the
// engine's type, single-precision halves included, as they change the last
// bit that decides a column.
std::optional<QRect> LineFills::stroked_pixels(QPoint from, QPoint to, double pen_width) const
{
    QPointF const a(from);
    QPointF const b(to);
    if (device_clip.isEmpty())
        return QRect();
    Capped const capped = capped_line(a, b, pen_width);
    QPointF pa = capped.start;
    QPointF pb = capped.end;
    QRectF const& clip = capped.clip;
    if (!rect_contains(clip, pa) || !rect_contains(clip, pb)) {
        qreal t1 = 0;
        qreal t2 = 1;
        qreal const origin[2] = {pa.x(), pa.y()};
        qreal const direction[2] = {pb.x() - pa.x(), pb.y() - pa.y()};
        qreal const low[2] = {clip.left(), clip.top()};
        qreal const high[2] = {clip.right(), clip.bottom()};
        for (int axis = 0; axis < 2; ++axis) {
            if (direction[axis] == 0) {
                if (origin[axis] <= low[axis] || origin[axis] >= high[axis])
                    return QRect();
                continue;
            }
            qreal const inverse = 1 / direction[axis];
            qreal t_low = (low[axis] - origin[axis]) * inverse;
            qreal t_high = (high[axis] - origin[axis]) * inverse;
            if (t_low > t_high)
                std::swap(t_low, t_high);
            t1 = std::max(t1, t_low);
            t2 = std::min(t2, t_high);
            if (t1 >= t2)
                return QRect();
        }
        QPointF const cut_a = pa + (pb - pa) * t1;
        QPointF const cut_b = pa + (pb - pa) * t2;
        pa = cut_a;
        pb = cut_b;
    }

    std::optional<qreal> const cut_width = width_after_cut(a, b, pa, pb, capped.width);
    if (!cut_width)
        return QRect();
    qreal width = *cut_width;

    if (same_sixty_fourth(pa.y(), pb.y())) {
        qreal const x = (pa.x() + pb.x()) * 0.5f;
        qreal const half_length = qAbs(pb.x() - pa.x()) * 0.5f;
        qreal const y = pa.y();
        qreal const half_height = width * half_length;
        pa = QPointF(x, y - half_height);
        pb = QPointF(x, y + half_height);
        width = 1 / width;
    }
    if (!same_sixty_fourth(pa.x(), pb.x()))
        return std::nullopt;
    if (pa.y() > pb.y())
        std::swap(pa, pb);

    return covered_columns_and_rows(pa.x(), pa.y(), pb.y(), 0.5f * width * (pb.y() - pa.y()));
}

