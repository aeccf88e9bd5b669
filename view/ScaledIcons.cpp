#include "ScaledIcons.h"

#include "RectIntersection.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>

ScaledIcons::ScaledIcons(QPixmap const* icons)
    : icons(icons)
    , stretches(icons, TYPE_COUNT)
{
}

void ScaledIcons::start_frame(QPainter const& painter, QRect const& frame_bounds)
{
    bounds = frame_bounds;
    copies_possible = copies_land_exactly(painter);
}

bool ScaledIcons::draw(QPainter& painter, int type, QRect const& target, CellLook const* look,
                       std::vector<Copy>* copies)
{
    QRect const visible = intersection(target, bounds);
    if (visible.isEmpty())
        return true;
    if (!can_copy(type, target.size(), look)) {
        draw_plainly(painter, type, target, look);
        return false;
    }
    QRect const whole(QPoint(0, 0), target.size());
    QRect const shown = visible.translated(-target.topLeft());
    auto const copy_tile = [&](QRect const& tile) {
        QRect const shown_of_tile = intersection(shown, tile);
        Copy const copy{target.topLeft() + shown_of_tile.topLeft(), &part_showing(type, whole.size(), tile, shown_of_tile, look),
                        shown_of_tile.translated(-tile.topLeft())};
        draw_again(painter, copy);
        if (copies != nullptr)
            copies->push_back(copy);
    };
    if (whole.width() <= TILE_SIDE_PIXELS && whole.height() <= TILE_SIDE_PIXELS) {
        copy_tile(whole);
        return true;
    }
    int const first_left = shown.left() / TILE_SIDE_PIXELS * TILE_SIDE_PIXELS;
    for (int top = shown.top() / TILE_SIDE_PIXELS * TILE_SIDE_PIXELS; top <= shown.bottom(); top += TILE_SIDE_PIXELS)
        for (int left = first_left; left <= shown.right(); left += TILE_SIDE_PIXELS)
            copy_tile(QRect(left, top, TILE_SIDE_PIXELS, TILE_SIDE_PIXELS) & whole);
    return true;
}

// The fills of a cut tile's look stop at the widget's edge, where the tile
// goes on: a fill that reaches a side of the shown area the widget cuts is
// carried on to the tile's edge, as a link goes on past the edge. Inside the
// shown area nothing changes, and a later frame copies from the tile only
// where its fills there are the tile's (PartKey::serves), so a wrong guess
// costs a new tile, never a wrong pixel.
CellLook ScaledIcons::look_reaching(CellLook const& look, QRect const& shown, QRect const& tile, QRect const& whole)
{
    auto const reach = [&](Fill fill) {
        if (shown.left() > whole.left() && fill.rect.left() == shown.left())
            fill.rect.setLeft(tile.left());
        if (shown.top() > whole.top() && fill.rect.top() == shown.top())
            fill.rect.setTop(tile.top());
        if (shown.right() < whole.right() && fill.rect.right() == shown.right())
            fill.rect.setRight(tile.right());
        if (shown.bottom() < whole.bottom() && fill.rect.bottom() == shown.bottom())
            fill.rect.setBottom(tile.bottom());
        return fill;
    };
    CellLook reaching = look;
    std::transform(look.under, look.under + look.under_count, reaching.under, reach);
    std::transform(look.over, look.over + look.over_count, reaching.over, reach);
    return reaching;
}

// A tile with the same look all over serves any cell that looks the same
// there; a tile the widget's edge cuts can also copy from one made for
// another such tile whose fills agree where it shows, and is otherwise made
// with its fills carried on past the edge.
ScaledIcons::Part& ScaledIcons::part_showing(int type, QSize cell_size, QRect const& tile, QRect const& shown,
                                             CellLook const* look)
{
    PartKey const key(type, cell_size, tile, look);
    std::size_t const hash = PartKey::Hash()(key);
    if (Part* const recent = recent_parts.find(key, hash))
        return *recent;
    auto const found = parts.find(key);
    if (found != parts.end()) {
        recent_parts.remember(found->first, hash, found->second);
        return found->second;
    }
    if (shown == tile || look == nullptr)
        return make_part(key);
    auto const similar = cut_parts.find(key.shape());
    if (similar != cut_parts.end())
        for (auto const& [kept_key, kept_part] : similar->second)
            if (kept_key->serves(key, shown))
                return *kept_part;
    CellLook const reaching = look_reaching(*look, shown, tile, QRect(QPoint(0, 0), cell_size));
    PartKey const reaching_key(type, cell_size, tile, &reaching);
    auto kept = parts.find(reaching_key);
    if (kept == parts.end()) {
        make_part(reaching_key);
        kept = parts.find(reaching_key);
    }
    cut_parts[reaching_key.shape()].emplace_back(&kept->first, &kept->second);
    return kept->second;
}

void ScaledIcons::draw_again(QPainter& painter, Copy const& copy)
{
    copy.part->used = true;
    if (copy.source == copy.part->pixels.rect())
        painter.drawImage(copy.at, copy.part->pixels);
    else
        painter.drawImage(copy.at, copy.part->pixels, copy.source);
}

void ScaledIcons::finish_frame()
{
    copies_possible = false;
    for (auto similar = cut_parts.begin(); similar != cut_parts.end();) {
        auto& kept = similar->second;
        kept.erase(std::remove_if(kept.begin(), kept.end(), [](auto const& cut) { return !cut.second->used; }),
                   kept.end());
        similar = kept.empty() ? cut_parts.erase(similar) : std::next(similar);
    }
    bool evicted = false;
    // Before any part is let go of; a frame finds its few dozen looks again.
    recent_parts.forget_all();
    for (auto part = parts.begin(); part != parts.end();) {
        if (part->second.used) {
            part->second.used = false;
            ++part;
        } else {
            part = parts.erase(part);
            evicted = true;
        }
    }
    stretches.finish_frame();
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
    QRect const whole(QPoint(), size);
    bool const opaque = look == nullptr ||
                        (look->under_count > 0 && look->under[0].colour.isOpaque() && !whole.isEmpty() &&
                         intersection(look->under[0].rect, whole) == whole);
    return copies_possible && opaque && stretches.can_stretch(type, size);
}

void ScaledIcons::draw_plainly(QPainter& painter, int type, QRect const& target, CellLook const* look) const
{
    auto const fill = [&painter, &target](Fill const& fill) {
        painter.fillRect(fill.rect.translated(target.topLeft()), QBrush(QColor::fromRgba64(fill.colour)));
    };
    if (look != nullptr)
        std::for_each(look->under, look->under + look->under_count, fill);
    QPixmap const& icon = icons[type - 1];
    painter.drawPixmap(target, icon, icon.rect());
    if (look != nullptr)
        std::for_each(look->over, look->over + look->over_count, fill);
}

// The fills and the stretched image are drawn into the part as the frame
// draws them into the cell.
ScaledIcons::Part& ScaledIcons::make_part(PartKey const& key)
{
    QImage image = stretches.piece(key.type(), key.cell_size(), key.tile());
    CellLook const look = key.look();
    if (look.under_count > 0) {
        QImage part(key.tile().size(), IconStretches::FORMAT);
        {
            QPainter painter(&part);
            QPoint const origin = -key.tile().topLeft();
            auto const fill = [&painter, origin](Fill const& fill) {
                painter.fillRect(fill.rect.translated(origin), QBrush(QColor::fromRgba64(fill.colour)));
            };
            std::for_each(look.under, look.under + look.under_count, fill);
            painter.drawImage(QPoint(0, 0), image);
            std::for_each(look.over, look.over + look.over_count, fill);
        }
        // Opaque all over, as the ground covers the tile: copied rather than
        // blended.
        part.reinterpretAsFormat(QImage::Format_RGB32);
        image = part;
    }
    return parts.emplace(key, Part{std::move(image), true}).first->second;
}
