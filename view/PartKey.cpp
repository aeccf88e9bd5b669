#include "PartKey.h"

#include <algorithm>
#include <functional>

PartKey::PartKey(int type, QSize cell_size, QRect const& tile, CellLook const* look)
    : image_type(type)
    , size(cell_size)
    , area(tile)
{
    if (look == nullptr)
        return;
    // A look's fills lie within its cell, so a tile that is the whole cell
    // leaves them as they are.
    bool const whole_cell = tile == QRect(QPoint(0, 0), cell_size);
    auto const add = [&](CellFill const& fill) {
        QRect const rect = whole_cell ? fill.rect : fill.rect & tile;
        if (!rect.isEmpty())
            fills[fill_count++] = {fill.colour, rect};
    };
    std::for_each(look->under, look->under + look->under_count, add);
    under_count = fill_count;
    std::for_each(look->over, look->over + look->over_count, add);
}

bool PartKey::serves(PartKey const& other, QRect const& shown) const
{
    if (image_type != other.image_type || size != other.size || area != other.area ||
        under_count != other.under_count || fill_count != other.fill_count)
        return false;
    for (int index = 0; index < fill_count; ++index) {
        if (fills[index].colour != other.fills[index].colour ||
            (fills[index].rect & shown) != (other.fills[index].rect & shown))
            return false;
    }
    return true;
}

PartKey PartKey::shape() const
{
    PartKey shape = *this;
    for (int index = 0; index < fill_count; ++index)
        shape.fills[index].rect = QRect();
    return shape;
}

CellLook PartKey::look() const
{
    CellLook look;
    for (int index = 0; index < fill_count; ++index) {
        if (index < under_count)
            look.under[look.under_count++] = fills[index];
        else
            look.over[look.over_count++] = fills[index];
    }
    return look;
}

bool PartKey::operator==(PartKey const& other) const
{
    return image_type == other.image_type && size == other.size && area == other.area &&
           under_count == other.under_count && fill_count == other.fill_count &&
           std::equal(fills, fills + fill_count, other.fills);
}

size_t PartKey::Hash::operator()(PartKey const& key) const
{
    constexpr size_t MULTIPLIER = 1000003u;
    size_t hash = std::hash<int>()(key.image_type);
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
