#pragma once

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QtGlobal>
#include <QRect>

#include <optional>
#include <utility>
#include <vector>

class QPainter;
class QPen;

// Draws straight horizontal and vertical lines as rectangle fills covering
// exactly the pixels the raster paint engine's own line drawing covers. A
// fill costs a fraction of a stroked line, and the map draws a thousand links
// and a hundred grid lines every frame.
//
// The engine strokes a one-pixel line from one end to the other, both ends
// included. A wider line has its edges half a width from the middle, which
// for an odd width puts them on pixel centres: whether such a column is in
// is decided by the last bit of the engine's floating-point arithmetic, and so
// depends on where the line lies and how long it is, and on the clip. The
// engine's own steps are therefore repeated here in the same order and the
// same precision.
//
// Anything that has not been worked out this way goes to the plain call:
// another paint engine, a transform other than a whole-pixel shift (a
// high-density screen's scale among them), antialiasing, a clip set on the
// painter, pens other than solid, opaque and square-capped, slanted or
// zero-length lines.
class LineFills {
public:
    // Reads the painter's device and clip; they must stay as they are while
    // this draws with it.
    explicit LineFills(QPainter& painter);
    // It points into its own memo of spans.
    LineFills(LineFills const&) = delete;
    LineFills& operator=(LineFills const&) = delete;

    // Draws the line with the painter's current pen.
    void draw(QPoint from, QPoint to) const;
    // The pixels, in the painter's coordinates, that the plain call with this
    // pen would cover; nothing when unknown, an empty rectangle for none.
    std::optional<QRect> pixels(QPoint from, QPoint to, QPen const& pen) const;
    // The same for a pen whose fill_width this is, worked out once for many
    // lines.
    inline std::optional<QRect> pixels(QPoint from, QPoint to, qreal fill_width) const;
    // The width of the pen's lines, if they can be filled at all.
    std::optional<qreal> fill_width(QPen const& pen) const;

private:
    // What the engine's steps for a wide line owe to its length and to where
    // along its axis it lies, as long as the clip does not cut it. A frame
    // draws a whole row of links between the same two rows of cells (or
    // columns), so it works this out once for all of them.
    struct Span {
        bool vertical = false;
        int from = 0;  // the ends along the axis
        int to = 0;
        double pen_width = 0;
        bool known = false;  // false also for a line the shortcut does not cover
        QRectF clip;         // the clip grown for this line
        qreal start = 0;     // the ends, lengthened by the caps, along the axis
        qreal end = 0;
        // A vertical line: its top, its bottom and half its width. A
        // horizontal one, turned into the equivalent vertical one: its centre
        // along the axis, half its height and its width relative to that.
        qreal first = 0;
        qreal second = 0;
        qreal third = 0;
        // Whether both ends lie within the grown clip along the axis, and
        // where across it the line must lie to be uncut.
        bool along_inside = false;
        qreal across_low = 0;
        qreal across_high = 0;
    };
    // The links come row pair by row pair and column pair by column pair
    // (CellLooks), so the memo only serves lines drawn in another order.
    static constexpr int SPAN_SLOT_BITS = 6;
    static constexpr int SPAN_SLOTS = 1 << SPAN_SLOT_BITS;

    struct Capped {
        qreal width;  // relative to the length
        QPointF start;
        QPointF end;
        QRectF clip;
    };

    std::optional<QRect> worked_out_pixels(QPoint from, QPoint to, qreal fill_width) const;
    std::optional<QRect> wide_line_pixels(QPoint from, QPoint to, double pen_width) const;
    inline std::optional<QRect> pixels_in_span(Span const& span, int across) const;
    Capped capped_line(QPointF a, QPointF b, double pen_width) const;
    static std::optional<qreal> width_after_cut(QPointF a, QPointF b, QPointF start, QPointF end, qreal width);
    std::optional<QRect> stroked_pixels(QPoint from, QPoint to, double pen_width) const;
    Span const& span_of(bool vertical, int from, int to, double pen_width) const;
    Span measure_span(bool vertical, int from, int to, double pen_width) const;
    inline QRect covered_columns_and_rows(qreal centre, qreal top, qreal bottom, qreal half_width) const;
    static bool same_sixty_fourth(qreal first, qreal second) { return int(first * 64) == int(second * 64); }

    QPainter& painter;
    bool fills_possible = false;
    QPoint device_offset;
    // What the engine cuts lines to, in device pixels.
    QRect device_clip;
    mutable std::vector<Span> spans;
    mutable Span const* last_span = nullptr;
};

// Inline for the frame's thousand links: a line between the same two rows
// or columns as the line before takes only the steps where it lies across.
std::optional<QRect> LineFills::pixels(QPoint from, QPoint to, qreal fill_width) const
{
    if (last_span != nullptr && last_span->pen_width == fill_width) {
        Span const& span = *last_span;
        QPoint const a = from + device_offset;
        QPoint const b = to + device_offset;
        bool const same_span = span.vertical ? a.x() == b.x() && a.y() == span.from && b.y() == span.to
                                             : a.y() == b.y() && a.x() == span.from && b.x() == span.to;
        if (same_span) {
            if (std::optional<QRect> const covered = pixels_in_span(span, span.vertical ? a.x() : a.y()))
                return covered->translated(-device_offset);
        }
    }
    return worked_out_pixels(from, to, fill_width);
}

// The last steps for a line of a known span at `across`, or nothing where the
// clip cuts it.
std::optional<QRect> LineFills::pixels_in_span(Span const& span, int across) const
{
    if (!span.along_inside || across < span.across_low || across > span.across_high)
        return std::nullopt;
    if (span.vertical)
        return covered_columns_and_rows(across, span.first, span.second, span.third);
    // Turned into the equivalent vertical line.
    qreal top = across - span.second;
    qreal bottom = across + span.second;
    if (top > bottom)
        std::swap(top, bottom);
    return covered_columns_and_rows(span.first, top, bottom, 0.5f * span.third * (bottom - top));
}

// The last step: the pixels whose centres lie within the upright rectangle,
// cut to the clip.
QRect LineFills::covered_columns_and_rows(qreal centre, qreal top, qreal bottom, qreal half_width) const
{
    qreal const left = qBound(qreal(device_clip.left()), centre - half_width, qreal(device_clip.right() + 1));
    qreal const right = qBound(qreal(device_clip.left()), centre + half_width, qreal(device_clip.right() + 1));
    qreal const top_edge = qBound(qreal(device_clip.top()), top, qreal(device_clip.bottom() + 1));
    qreal const bottom_edge = qBound(qreal(device_clip.top()), bottom, qreal(device_clip.bottom() + 1));
    if (same_sixty_fourth(left, right) || same_sixty_fourth(top_edge, bottom_edge))
        return QRect();
    int const first_column = int(left + 0.5f);
    int const end_column = int(right + 0.5f);
    int const first_row = int(top_edge + 0.5f);
    int const end_row = int(bottom_edge + 0.5f);
    return QRect(first_column, first_row, end_column - first_column, end_row - first_row);
}
