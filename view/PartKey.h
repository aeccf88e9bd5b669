#pragma once

#include <QRect>
#include <QRgba64>
#include <QSize>

#include <cstddef>

// A solid rectangle in a cell, in the cell's own coordinates. The colour is
// the 64 bits a QColor keeps, cheaper to copy and compare than a QColor in a
// frame that handles thousands of fills.
struct CellFill {
    QRgba64 colour;
    QRect rect;

    bool operator==(CellFill const& other) const { return colour == other.colour && rect == other.rect; }
};

// The fills a frame draws in a cell besides its image, in order: under the
// image, starting with the opaque ground over the whole cell, and over it.
struct CellLook {
    static constexpr int MAX_UNDER = 6;
    static constexpr int MAX_OVER = 2;
    CellFill under[MAX_UNDER];
    int under_count = 0;
    CellFill over[MAX_OVER];
    int over_count = 0;
};

// What one kept piece of a stretched building image holds: which image, the
// cell size it is stretched to, the rectangle of the cell it covers (a tile)
// and the fills drawn with it, cut to that rectangle. Two pieces with equal
// keys have equal pixels, so cells that look alike share one.
class PartKey {
public:
    // The tile of a cell of the given size with the look's fills (none
    // without a look) cut to it.
    PartKey(int type, QSize cell_size, QRect const& tile, CellLook const* look);

    int type() const { return image_type; }
    QSize cell_size() const { return size; }
    QRect const& tile() const { return area; }

    // Whether a piece made for this key has the pixels other asks for within
    // shown, a part of their common tile: their fills may differ outside it.
    bool serves(PartKey const& other, QRect const& shown) const;
    // This key without where its fills lie: keys that may serve each other
    // have the same shape.
    PartKey shape() const;
    // The fills as the piece draws them, at most CellLook's.
    CellLook look() const;

    bool operator==(PartKey const& other) const;

    struct Hash {
        size_t operator()(PartKey const& key) const;
    };

private:
    static constexpr int MAX_FILLS = CellLook::MAX_UNDER + CellLook::MAX_OVER;

    int image_type;
    QSize size;
    QRect area;
    int under_count = 0;
    int fill_count = 0;
    CellFill fills[MAX_FILLS];
};
