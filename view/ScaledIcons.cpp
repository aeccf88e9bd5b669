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

// Copies of one line of a part: rows that show the same source row are equal.
void copy_line(QImage& image, int from, int to)
{
    std::memcpy(image.scanLine(to), image.constScanLine(from), static_cast<size_t>(image.bytesPerLine()));
}

}  // namespace

bool ScaledIcons::PartKey::operator==(PartKey const& other) const
{
    return type == other.type && size == other.size && area == other.area && under_count == other.under_count &&
           fill_count == other.fill_count && std::equal(fills, fills + fill_count, other.fills);
}

size_t ScaledIcons::PartKeyHash::operator()(PartKey const& key) const
{
    constexpr size_t MULTIPLIER = 1000003u;
    size_t hash = std::hash<int>()(key.type);
    auto const mix = [&hash](quint64 value) { hash = hash * MULTIPLIER ^ std::hash<quint64>()(value); };
    auto const mix_rect = [&mix](QRect const& rect) {
        mix(quint64(quint32(rect.x())) << 32 | quint32(rect.y()));
        mix(quint64(quint32(rect.width())) << 32 | quint32(rect.height()));
    };
    mix(quint64(quint32(key.size.width())) << 32 | quint32(key.size.height()));
    mix_rect(key.area);
    mix(quint64(key.under_count) << 32 | quint32(key.fill_count));
    for (int index = 0; index < key.fill_count; ++index) {
        mix(quint64(key.fills[index].colour));
        mix_rect(key.fills[index].rect);
    }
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

void ScaledIcons::start_frame(QPainter const& painter, QRect const& frame_bounds)
{
    bounds = frame_bounds;
    copies_possible = copies_land_exactly(painter);
}

std::optional<ScaledIcons::Copy> ScaledIcons::draw(QPainter& painter, int type, QRect const& target,
                                                    CellLook const* look)
{
    QRect const visible = target & bounds;
    if (visible.isEmpty())
        return Copy{visible.topLeft(), nullptr};
    if (!can_copy(type, target.size(), look)) {
        draw_plainly(painter, type, target, look);
        return std::nullopt;
    }
    PartKey key{type, target.size(), visible.translated(-target.topLeft()), 0, 0, {}};
    if (look != nullptr) {
        key.under_count = look->under_count;
        for (int index = 0; index < look->under_count; ++index)
            key.fills[key.fill_count++] = {look->under[index].colour.rgba64(), look->under[index].rect};
        for (int index = 0; index < look->over_count; ++index)
            key.fills[key.fill_count++] = {look->over[index].colour.rgba64(), look->over[index].rect};
    }
    auto found = parts.find(key);
    if (found == parts.end())
        found = parts.emplace(key, Part{make_part(key, look), true}).first;
    Copy const copy{visible.topLeft(), &found->second};
    draw_again(painter, copy);
    return copy;
}

void ScaledIcons::draw_again(QPainter& painter, Copy const& copy)
{
    copy.part->used = true;
    painter.drawImage(copy.at, copy.part->pixels);
}

void ScaledIcons::finish_frame()
{
    copies_possible = false;
    bool evicted = false;
    for (auto part = parts.begin(); part != parts.end();) {
        if (part->second.used) {
            part->second.used = false;
            ++part;
        } else {
            part = parts.erase(part);
            evicted = true;
        }
    }
    stretches.erase(std::remove_if(stretches.begin(), stretches.end(),
                                   [](Stretch const& stretch) { return !stretch.used; }),
                    stretches.end());
    for (Stretch& stretch : stretches)
        stretch.used = false;
    eviction_count += evicted ? 1 : 0;
}

qsizetype ScaledIcons::kept_bytes() const
{
    qsizetype bytes = 0;
    for (auto const& part : parts)
        bytes += part.second.pixels.sizeInBytes();
    return bytes;
}

// The painter states in which the plain call stretches by the routine the
// probe measures and the copies land on the same device pixels.
bool ScaledIcons::copies_land_exactly(QPainter const& painter)
{
    QPaintEngine const* const engine = painter.paintEngine();
    QTransform const transform = painter.deviceTransform();
    return engine != nullptr && engine->type() == QPaintEngine::Raster &&
           transform.type() <= QTransform::TxTranslate && transform.dx() == int(transform.dx()) &&
           transform.dy() == int(transform.dy()) && !painter.hasClipping() &&
           !painter.testRenderHint(QPainter::SmoothPixmapTransform) &&
           !painter.testRenderHint(QPainter::Antialiasing) &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver && painter.opacity() == 1.0;
}

// A look is copied only over an opaque ground that covers the whole cell,
// which makes the copy opaque.
bool ScaledIcons::can_copy(int type, QSize size, CellLook const* look) const
{
    bool const opaque = look == nullptr ||
                        (look->under_count > 0 && look->under[0].colour.isValid() &&
                         look->under[0].colour.alpha() == 255 && look->under[0].rect.contains(QRect(QPoint(), size)));
    return copies_possible && opaque && !sources[type - 1].isNull() && size.width() <= MAX_STRETCHED_SIDE_PIXELS &&
           size.height() <= MAX_STRETCHED_SIDE_PIXELS;
}

void ScaledIcons::draw_plainly(QPainter& painter, int type, QRect const& target, CellLook const* look) const
{
    auto const fill = [&painter, &target](Fill const& fill) {
        painter.fillRect(fill.rect.translated(target.topLeft()), QBrush(fill.colour));
    };
    if (look != nullptr)
        std::for_each(look->under, look->under + look->under_count, fill);
    QPixmap const& icon = icons[type - 1];
    painter.drawPixmap(target, icon, icon.rect());
    if (look != nullptr)
        std::for_each(look->over, look->over + look->over_count, fill);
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

// The fills and the stretched image are drawn into the part as the frame
// draws them into the cell.
QImage ScaledIcons::make_part(PartKey const& key, CellLook const* look)
{
    QImage const image = stretched_part(key.type, stretch_to(key.size), key.area);
    if (look == nullptr)
        return image;
    QImage part(key.area.size(), ICON_FORMAT);
    {
        QPainter painter(&part);
        QPoint const origin = -key.area.topLeft();
        auto const fill = [&painter, origin](Fill const& fill) {
            painter.fillRect(fill.rect.translated(origin), QBrush(fill.colour));
        };
        std::for_each(look->under, look->under + look->under_count, fill);
        painter.drawImage(QPoint(0, 0), image);
        std::for_each(look->over, look->over + look->over_count, fill);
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
