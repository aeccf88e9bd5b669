#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>

#include <optional>
#include <unordered_map>
#include <vector>

class QPainter;

// The building images stretched to the map's cell size, kept ready to be
// copied: stretching an image as it is drawn costs many times more than
// copying a ready one, and a frame draws hundreds of them.
//
// Only the parts the cells of the last frame showed are kept: a cell in full
// view shares one copy with every cell that looks the same, a cell cut by the
// widget's edge keeps only its visible part. So the copies never hold much
// more than one widget's worth of pixels, even at the largest zoom, where a
// cell is wider than the widget.
//
// A part has the pixels the plain call, QPainter::drawPixmap into the cell
// rectangle with nearest-neighbour stretching, gives that part of the cell:
// which source pixel lands in each column and each row is read back from that
// very call made on a probe picture whose pixels name their own position, and
// the part is put together from those source pixels. A part can also carry
// what the frame draws in the cell around the image, as solid fills under and
// over it; starting with the opaque ground, such a part is opaque and is
// copied as it is.
//
// Sizes are in device pixels; a painter that scales (a high-density screen)
// gets the plain call until parts are made at its scale.
class ScaledIcons {
public:
    static constexpr int TYPE_COUNT = 6;

    // A solid rectangle in a cell, in the cell's own coordinates.
    struct Fill {
        QColor colour;
        QRect rect;
    };
    // The fills a frame draws in a cell besides its image, in order: under
    // the image, starting with the opaque ground over the whole cell, and
    // over it.
    struct CellLook {
        static constexpr int MAX_UNDER = 6;
        static constexpr int MAX_OVER = 2;
        Fill under[MAX_UNDER];
        int under_count = 0;
        Fill over[MAX_OVER];
        int over_count = 0;
    };

    // A kept part, copied or to be copied again.
    struct Part {
        QImage pixels;
        bool used;
    };
    struct Copy {
        QPoint at;
        Part* part;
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
    // each of its fills, under and over the image. Tells what it copied
    // (with no part when nothing was in view), or nothing when it stretched
    // the image plainly.
    std::optional<Copy> draw(QPainter& painter, int type, QRect const& target, CellLook const* look = nullptr);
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
    // Which source column and row each column and row of an image stretched
    // to one size shows; -1 where the stretching leaves the pixel alone.
    struct Stretch {
        QSize size;
        std::vector<int> columns;
        std::vector<int> rows;
        bool used;
    };

    struct KeyFill {
        QRgba64 colour;
        QRect rect;

        bool operator==(KeyFill const& other) const { return colour == other.colour && rect == other.rect; }
    };
    static constexpr int MAX_KEY_FILLS = CellLook::MAX_UNDER + CellLook::MAX_OVER;
    struct PartKey {
        int type;
        QSize size;
        QRect area;  // within the cell
        int under_count;
        int fill_count;
        KeyFill fills[MAX_KEY_FILLS];

        bool operator==(PartKey const& other) const;
    };
    struct PartKeyHash {
        size_t operator()(PartKey const& key) const;
    };
    static bool copies_land_exactly(QPainter const& painter);
    bool can_copy(int type, QSize size, CellLook const* look) const;
    void draw_plainly(QPainter& painter, int type, QRect const& target, CellLook const* look) const;
    Stretch const& stretch_to(QSize size);
    Stretch measure_stretch(QSize size) const;
    QImage make_part(PartKey const& key, CellLook const* look);
    QImage stretched_part(int type, Stretch const& stretch, QRect const& area) const;

    QPixmap const* icons;
    // The images' pixels as the stretching reads them, when they can be
    // copied pixel for pixel (a null image otherwise).
    std::vector<QImage> sources;
    // The same size as the images; each pixel holds its own column and row.
    QPixmap probe;
    std::vector<Stretch> stretches;
    std::unordered_map<PartKey, Part, PartKeyHash> parts;
    // Of the frame being drawn.
    QRect bounds;
    bool copies_possible = false;
    quint64 eviction_count = 0;
};
