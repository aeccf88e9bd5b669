#include "ScaledIcons.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// The format the stretching reads images with an alpha channel in; the
// parts copy its pixels as they are.
constexpr QImage::Format ICON_FORMAT = QImage::Format_ARGB32_Premultiplied;

// A probe pixel names its column in the low bits and its row above them;
// it is opaque, so drawing it over nothing keeps it exactly.
constexpr int PROBE_INDEX_BITS = 12;
constexpr quint32 PROBE_INDEX_MASK = (1u << PROBE_INDEX_BITS) - 1;
constexpr quint32 OPAQUE_ALPHA = 0xff000000u;

// Beyond this many pixels the engine stretches by another method.
constexpr int MAX_STRETCHED_SIDE_PIXELS = 0x7fff;

QRgba64 fill_colour(QColor const& colour)
{
    return colour.isValid() ? colour.rgba64() : QRgba64::fromRgba64(0);
}

// Copies of one line of a part: rows that show the same source row are equal.
void copy_line(QImage& image, int from, int to)
{
    std::memcpy(image.scanLine(to), image.constScanLine(from), static_cast<size_t>(image.bytesPerLine()));
}

}  // namespace

bool ScaledIcons::PartKey::operator==(PartKey const& other) const
{
    return type == other.type && size == other.size && area == other.area && ground == other.ground &&
           tint == other.tint;
}

size_t ScaledIcons::PartKeyHash::operator()(PartKey const& key) const
{
    size_t hash = std::hash<int>()(key.type);
    for (quint64 const value : {quint64(key.size.width()), quint64(key.size.height()), quint64(key.area.x()),
                                quint64(key.area.y()), quint64(key.area.width()), quint64(key.area.height()),
                                quint64(key.ground), quint64(key.tint)})
        hash = hash * 1000003u ^ std::hash<quint64>()(value);
    return hash;
}

ScaledIcons::ScaledIcons(QPixmap const* icons)
    : icons(icons)
    , sources(TYPE_COUNT)
{
    if (icons == nullptr || icons[0].isNull())
        return;
    QSize const icon_size = icons[0].size();
    if (icon_size.width() > int(PROBE_INDEX_MASK) + 1 || icon_size.height() > int(PROBE_INDEX_MASK) + 1)
        return;
    QImage probe_pixels(icon_size, ICON_FORMAT);
    for (int y = 0; y < icon_size.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(probe_pixels.scanLine(y));
        for (int x = 0; x < icon_size.width(); ++x)
            line[x] = OPAQUE_ALPHA | quint32(y) << PROBE_INDEX_BITS | quint32(x);
    }
    // Without the flag an opaque picture would be stored without alpha and
    // stretched by another routine than the building images.
    probe = QPixmap::fromImage(probe_pixels, Qt::NoOpaqueDetection);
    if (probe.toImage().format() != ICON_FORMAT)
        return;
    for (int index = 0; index < TYPE_COUNT; ++index) {
        QImage const source = icons[index].toImage();
        if (source.format() == ICON_FORMAT && source.size() == icon_size && icons[index].devicePixelRatio() == 1.0)
            sources[index] = source;
    }
}

void ScaledIcons::draw(QPainter& painter, int type, QRect const& target, QRect const& bounds,
                       Backdrop const& backdrop)
{
    QRect const visible = target & bounds;
    if (visible.isEmpty())
        return;
    bool const opaque_backdrop = backdrop.ground.isValid() && backdrop.ground.alpha() == 255;
    bool const no_backdrop = !backdrop.ground.isValid() && !backdrop.tint.isValid();
    if (!(opaque_backdrop || no_backdrop) || !can_copy(painter, type, target.size())) {
        draw_plainly(painter, type, target, backdrop);
        return;
    }
    PartKey const key{type, target.size(), visible.translated(-target.topLeft()), fill_colour(backdrop.ground),
                      fill_colour(backdrop.tint)};
    auto found = parts.find(key);
    if (found == parts.end())
        found = parts.emplace(key, Part{make_part(key, backdrop), true}).first;
    found->second.used = true;
    painter.drawImage(visible.topLeft(), found->second.pixels);
}

void ScaledIcons::finish_frame()
{
    for (auto part = parts.begin(); part != parts.end();) {
        if (part->second.used) {
            part->second.used = false;
            ++part;
        } else {
            part = parts.erase(part);
        }
    }
    stretches.erase(std::remove_if(stretches.begin(), stretches.end(),
                                   [](Stretch const& stretch) { return !stretch.used; }),
                    stretches.end());
    for (Stretch& stretch : stretches)
        stretch.used = false;
}

// The states in which the plain call stretches by the routine the probe
// measures and the copies land on the same device pixels.
bool ScaledIcons::can_copy(QPainter const& painter, int type, QSize size) const
{
    QPaintEngine const* const engine = painter.paintEngine();
    QTransform const transform = painter.deviceTransform();
    return !sources[type - 1].isNull() && engine != nullptr && engine->type() == QPaintEngine::Raster &&
           transform.type() <= QTransform::TxTranslate && transform.dx() == int(transform.dx()) &&
           transform.dy() == int(transform.dy()) && !painter.hasClipping() &&
           !painter.testRenderHint(QPainter::SmoothPixmapTransform) &&
           !painter.testRenderHint(QPainter::Antialiasing) &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver && painter.opacity() == 1.0 &&
           size.width() <= MAX_STRETCHED_SIDE_PIXELS && size.height() <= MAX_STRETCHED_SIDE_PIXELS;
}

void ScaledIcons::draw_plainly(QPainter& painter, int type, QRect const& target, Backdrop const& backdrop) const
{
    for (QColor const& colour : {backdrop.ground, backdrop.tint})
        if (colour.isValid())
            painter.fillRect(target, QBrush(colour));
    QPixmap const& icon = icons[type - 1];
    painter.drawPixmap(target, icon, icon.rect());
}

ScaledIcons::Stretch const& ScaledIcons::stretch_to(QSize size)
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
ScaledIcons::Stretch ScaledIcons::measure_stretch(QSize size) const
{
    Stretch stretch{size, std::vector<int>(size_t(size.width()), -1), std::vector<int>(size_t(size.height()), -1),
                    true};
    QRect const target(QPoint(0, 0), size);
    QImage across(size.width(), 1, ICON_FORMAT);
    QImage down(1, size.height(), ICON_FORMAT);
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

// Over a backdrop, the stretched image is blended onto the fills the same
// way the frame blends it onto the fills it drew under the cell.
QImage ScaledIcons::make_part(PartKey const& key, Backdrop const& backdrop)
{
    QImage const image = stretched_part(key.type, stretch_to(key.size), key.area);
    if (!backdrop.ground.isValid())
        return image;
    QImage part(key.area.size(), ICON_FORMAT);
    {
        QPainter painter(&part);
        for (QColor const& colour : {backdrop.ground, backdrop.tint})
            if (colour.isValid())
                painter.fillRect(part.rect(), QBrush(colour));
        painter.drawImage(QPoint(0, 0), image);
    }
    // Opaque all over: copied rather than blended.
    part.reinterpretAsFormat(QImage::Format_RGB32);
    return part;
}

QImage ScaledIcons::stretched_part(int type, Stretch const& stretch, QRect const& area) const
{
    QImage const& source = sources[type - 1];
    QImage part(area.size(), ICON_FORMAT);
    int previous_row = -1;
    for (int y = 0; y < area.height(); ++y) {
        int const source_row = stretch.rows[size_t(area.top() + y)];
        if (y > 0 && source_row == previous_row) {
            copy_line(part, y - 1, y);
            continue;
        }
        previous_row = source_row;
        auto* line = reinterpret_cast<quint32*>(part.scanLine(y));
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
    return part;
}
