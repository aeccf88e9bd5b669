#include "PartKey.h"

#include <algorithm>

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

// Every field is packed into 64-bit words, and each word is multiplied by a
// constant of its own and added: the products do not wait on each other as a
// chain of mixes would, and a moving frame hashes a key for each of up to a
// thousand cells. Fields that overflow their 16 bits only make the hash
// weaker, never a lookup wrong.
size_t PartKey::Hash::operator()(PartKey const& key) const
{
    constexpr quint64 GOLDEN_RATIO = 0x9E3779B97F4A7C15u;
    quint64 sum = 0;
    quint64 multiplier = GOLDEN_RATIO;
    auto const add = [&](quint64 word) {
        sum += word * multiplier;
        multiplier += 2 * GOLDEN_RATIO;  // odd, and different for every word
    };
    auto const packed = [](int first, int second, int third, int fourth) {
        return quint64(quint16(first)) | quint64(quint16(second)) << 16 | quint64(quint16(third)) << 32 |
               quint64(quint16(fourth)) << 48;
    };
    auto const rect_word = [&](QRect const& rect) { return packed(rect.x(), rect.y(), rect.width(), rect.height()); };
    add(packed(key.image_type, key.under_count << 8 | key.fill_count, key.size.width(), key.size.height()));
    add(rect_word(key.area));
    for (int index = 0; index < key.fill_count; ++index) {
        add(quint64(key.fills[index].colour));
        add(rect_word(key.fills[index].rect));
    }
    // The table picks buckets by the remainder of a prime, which wants the
    // high bits mixed into the low ones.
    return size_t(sum ^ sum >> 29 ^ sum >> 47);
}
