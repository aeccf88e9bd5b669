#pragma once

#include <QPoint>
#include <QRect>

#include <optional>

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

    // Draws the line with the painter's current pen.
    void draw(QPoint from, QPoint to) const;
    // The pixels, in the painter's coordinates, that the plain call with this
    // pen would cover; nothing when unknown, an empty rectangle for none.
    std::optional<QRect> pixels(QPoint from, QPoint to, QPen const& pen) const;
    // The same for a pen whose fill_width this is, worked out once for many
    // lines.
    std::optional<QRect> pixels(QPoint from, QPoint to, qreal fill_width) const;
    // The width of the pen's lines, if they can be filled at all.
    std::optional<qreal> fill_width(QPen const& pen) const;

private:
    std::optional<QRect> wide_line_pixels(QPoint from, QPoint to, double pen_width) const;

    QPainter& painter;
    bool fills_possible = false;
    QPoint device_offset;
    // What the engine cuts lines to, in device pixels.
    QRect device_clip;
};
