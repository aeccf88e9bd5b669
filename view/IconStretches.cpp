#include "IconStretches.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {

// A probe pixel names its column in the low bits and its row above them;
// it is opaque, so drawing it over nothing keeps it exactly.
constexpr int PROBE_INDEX_BITS = 12;
constexpr quint32 PROBE_INDEX_MASK = (1u << PROBE_INDEX_BITS) - 1;
constexpr quint32 OPAQUE_ALPHA = 0xff000000u;

// Beyond this many pixels the engine stretches by another method.
constexpr int MAX_STRETCHED_SIDE_PIXELS = 0x7fff;

// Copies of one line of a piece: rows that show the same source row are
// equal.
void copy_line(QImage& image, int from, int to)
{
    std::memcpy(image.scanLine(to), image.constScanLine(from), static_cast<size_t>(image.bytesPerLine()));
}

}  // namespace

IconStretches::IconStretches(QPixmap const* icons, int type_count)
    : sources(size_t(type_count))
{
    if (icons == nullptr || icons[0].isNull())
        return;
    QSize const icon_size = icons[0].size();
    if (icon_size.width() > int(PROBE_INDEX_MASK) + 1 || icon_size.height() > int(PROBE_INDEX_MASK) + 1)
        return;
    QImage probe_pixels(icon_size, FORMAT);
    for (int y = 0; y < icon_size.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(probe_pixels.scanLine(y));
        for (int x = 0; x < icon_size.width(); ++x)
            line[x] = OPAQUE_ALPHA | quint32(y) << PROBE_INDEX_BITS | quint32(x);
    }
    // Without the flag an opaque picture would be stored without alpha and
    // stretched by another routine than the building images.
    probe = QPixmap::fromImage(probe_pixels, Qt::NoOpaqueDetection);
    if (probe.toImage().format() != FORMAT)
        return;
    for (int index = 0; index < type_count; ++index) {
        QImage const source = icons[index].toImage();
        if (source.format() == FORMAT && source.size() == icon_size && icons[index].devicePixelRatio() == 1.0)
            sources[size_t(index)] = source;
    }
}

bool IconStretches::can_stretch(int type, QSize size) const
{
    return !sources[size_t(type - 1)].isNull() && size.width() <= MAX_STRETCHED_SIDE_PIXELS &&
           size.height() <= MAX_STRETCHED_SIDE_PIXELS;
}

QImage IconStretches::piece(int type, QSize cell_size, QRect const& area)
{
    Stretch const& stretch = stretch_to(cell_size);
    QImage const& source = sources[size_t(type - 1)];
    QImage piece(area.size(), FORMAT);
    int previous_row = -1;
    for (int y = 0; y < area.height(); ++y) {
        int const source_row = stretch.rows[size_t(area.top() + y)];
        if (y > 0 && source_row == previous_row) {
            copy_line(piece, y - 1, y);
            continue;
        }
        previous_row = source_row;
        auto* line = reinterpret_cast<quint32*>(piece.scanLine(y));
        if (source_row < 0) {
            std::fill(line, line + area.width(), 0u);
            continue;
        }
        auto const* from = reinterpret_cast<quint32 const*>(source.constScanLine(source_row));
        for (int x = 0; x < area.width(); ++x) {
            int const source_column = stretch.columns[size_t(area.left() + x)];
            line[x] = source_column < 0 ? 0u : from[source_column];
        }
    }
    return piece;
}

void IconStretches::finish_frame()
{
    stretches.erase(std::remove_if(stretches.begin(), stretches.end(),
                                   [](Stretch const& stretch) { return !stretch.used; }),
                    stretches.end());
    for (Stretch& stretch : stretches)
        stretch.used = false;
}

IconStretches::Stretch const& IconStretches::stretch_to(QSize size)
{
    auto found = std::find_if(stretches.begin(), stretches.end(),
                              [size](Stretch const& stretch) { return stretch.size == size; });
    if (found == stretches.end()) {
        stretches.push_back(measure_stretch(size));
        found = stretches.end() - 1;
    }
    found->used = true;
    return *found;
}

// The probe stretched into a one-pixel-high strip gives every column, into a
// one-pixel-wide strip every row: a cell cut by the widget's edge has the
// same pixels as the same part of a whole one, so a strip is as good as the
// whole cell.
IconStretches::Stretch IconStretches::measure_stretch(QSize size) const
{
    Stretch stretch{size, std::vector<int>(size_t(size.width()), -1), std::vector<int>(size_t(size.height()), -1),
                    true};
    QRect const target(QPoint(0, 0), size);
    QImage across(size.width(), 1, FORMAT);
    QImage down(1, size.height(), FORMAT);
    for (QImage* strip : {&across, &down}) {
        strip->fill(Qt::transparent);
        QPainter painter(strip);
        painter.drawPixmap(target, probe, probe.rect());
    }
    auto const* across_pixels = reinterpret_cast<quint32 const*>(across.constScanLine(0));
    for (int x = 0; x < size.width(); ++x)
        if ((across_pixels[x] & OPAQUE_ALPHA) == OPAQUE_ALPHA)
            stretch.columns[size_t(x)] = int(across_pixels[x] & PROBE_INDEX_MASK);
    for (int y = 0; y < size.height(); ++y) {
        quint32 const pixel = *reinterpret_cast<quint32 const*>(down.constScanLine(y));
        if ((pixel & OPAQUE_ALPHA) == OPAQUE_ALPHA)
            stretch.rows[size_t(y)] = int(pixel >> PROBE_INDEX_BITS & PROBE_INDEX_MASK);
    }
    return stretch;
}
