#pragma once

#include "IconStretches.h"
#include "PartKey.h"
#include "RecentParts.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>

#include <unordered_map>
#include <utility>
#include <vector>

class QPainter;

// The building images stretched to the map's cell size, kept ready to be
// copied: stretching an image as it is drawn costs many times more than
// copying a ready one, and a frame draws hundreds of them.
//
// Only the parts the cells of the last frame showed are kept. A cell that fits
// in a tile (TILE_SIDE_PIXELS square) is kept whole and shared with every cell
// that looks the same; a larger cell is kept in tiles, only those in view. So
// the copies never hold much more than one widget's worth of pixels, even at
// the largest zoom, where a cell is wider than the widget, and a moving
// camera needs a new strip of tiles only every few ticks.
//
// A part has the pixels the plain call, QPainter::drawPixmap into the cell
// rectangle with nearest-neighbour stretching, gives that part of the cell
// (IconStretches). A part can also carry
// what the frame draws in the cell around the image, as solid fills under and
// over it; starting with the opaque ground, such a part is opaque and is
// copied as it is.
//
// Sizes are in device pixels; a painter that scales (a high-density screen)
// gets the plain call until parts are made at its scale.
class ScaledIcons {
public:
    static constexpr int TYPE_COUNT = 6;

    using Fill = CellFill;
    using CellLook = ::CellLook;

    // A larger cell is kept in tiles of this side, from its top left corner.
    static constexpr int TILE_SIDE_PIXELS = 128;

    // A kept part, copied or to be copied again.
    struct Part {
        QImage pixels;
        bool used;
    };
    // The pixels of source in the part's image, drawn at a point.
    struct Copy {
        QPoint at;
        Part* part;
        QRect source;
    };

    // icons: the six building images, indexed by Building::Type - 1; not owned.
    explicit ScaledIcons(QPixmap const* icons);

    // A frame draws with one painter, whose state stays as it is until the
    // frame is finished; bounds is the widget, beyond which nothing shows.
    void start_frame(QPainter const& painter, QRect const& bounds);
    // Whether this frame's images are copied (rather than stretched plainly).
    bool copying() const { return copies_possible; }
    // Draws what drawPixmap(target, icon, icon.rect()) would, target being
    // the cell rectangle; with a look, also what fillRect would draw for
    // each of its fills, under and over the image. Returns whether it copied
    // (rather than stretched the image plainly) and adds what it copied to
    // copies, if given.
    bool draw(QPainter& painter, int type, QRect const& target, CellLook const* look = nullptr,
              std::vector<Copy>* copies = nullptr);
    // Draws a copy a frame made again; valid while generation() stays the
    // same.
    void draw_again(QPainter& painter, Copy const& copy);
    // Lets go of the parts and stretches the frame just drawn did not use.
    void finish_frame();
    // Changes whenever parts have been let go of.
    quint64 generation() const { return eviction_count; }
    // The memory the kept parts take.
    qsizetype kept_bytes() const;

private:
    static bool copies_land_exactly(QPainter const& painter);
    bool can_copy(int type, QSize size, CellLook const* look) const;
    void draw_plainly(QPainter& painter, int type, QRect const& target, CellLook const* look) const;
    static CellLook look_reaching(CellLook const& look, QRect const& shown, QRect const& tile, QRect const& whole);
    Part& part_showing(int type, QSize cell_size, QRect const& tile, QRect const& shown, CellLook const* look);
    Part& make_part(PartKey const& key);

    QPixmap const* icons;
    IconStretches stretches;
    std::unordered_map<PartKey, Part, PartKey::Hash> parts;
    RecentParts<Part> recent_parts;
    // The parts made for tiles cut by the widget's edge, by the shape of
    // their keys; searched for one that serves a cut tile of a later frame.
    std::unordered_map<PartKey, std::vector<std::pair<PartKey const*, Part*>>, PartKey::Hash> cut_parts;
    // Of the frame being drawn.
    QRect bounds;
    bool copies_possible = false;
    quint64 eviction_count = 0;
};
