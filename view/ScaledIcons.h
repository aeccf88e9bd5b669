#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>

#include <unordered_map>
#include <vector>

class QPainter;

// The building images stretched to the map's cell size, kept ready to be
// copied: stretching an image as it is drawn costs many times more than
// copying a ready one, and a frame draws hundreds of them.
//
// Only the parts the cells of the last frame showed are kept: a cell in full
// view shares one copy with every cell of its kind and size, a cell cut by the
// widget's edge keeps only its visible part. So the copies never hold more
// than about one widget's worth of pixels, even at the largest zoom, where a
// cell is wider than the widget.
//
// A part has the pixels the plain call, QPainter::drawPixmap into the cell
// rectangle with nearest-neighbour stretching, gives that part of the cell:
// which source pixel lands in each column and each row is read back from that
// very call made on a probe picture whose pixels name their own position, and
// the part is put together from those source pixels. A part can also be made
// over a backdrop of solid fills, drawn just as the frame draws them under a
// cell; made over the opaque ground it is opaque and is copied as it is.
//
// Sizes are in device pixels; a painter that scales (a high-density screen)
// gets the plain call until parts are made at its scale.
class ScaledIcons {
public:
    static constexpr int TYPE_COUNT = 6;

    // Fills drawn over a cell before its image, in order; an invalid colour
    // is left out. Without any, the part keeps the image's transparency.
    struct Backdrop {
        QColor ground;
        QColor tint;
    };

    // icons: the six building images, indexed by Building::Type - 1; not owned.
    explicit ScaledIcons(QPixmap const* icons);

    // Draws what fillRect(target) with each backdrop colour and then
    // drawPixmap(target, icon, icon.rect()) would draw within bounds (the
    // widget); target is the cell rectangle.
    void draw(QPainter& painter, int type, QRect const& target, QRect const& bounds,
              Backdrop const& backdrop = {});

    // Lets go of the parts and stretches the frame just drawn did not use.
    void finish_frame();

private:
    // Which source column and row each column and row of an image stretched
    // to one size shows; -1 where the stretching leaves the pixel alone.
    struct Stretch {
        QSize size;
        std::vector<int> columns;
        std::vector<int> rows;
        bool used;
    };

    struct PartKey {
        int type;
        QSize size;
        QRect area;  // within the cell
        QRgba64 ground;
        QRgba64 tint;

        bool operator==(PartKey const& other) const;
    };
    struct PartKeyHash {
        size_t operator()(PartKey const& key) const;
    };
    struct Part {
        QImage pixels;
        bool used;
    };

    bool can_copy(QPainter const& painter, int type, QSize size) const;
    void draw_plainly(QPainter& painter, int type, QRect const& target, Backdrop const& backdrop) const;
    Stretch const& stretch_to(QSize size);
    Stretch measure_stretch(QSize size) const;
    QImage make_part(PartKey const& key, Backdrop const& backdrop);
    QImage stretched_part(int type, Stretch const& stretch, QRect const& area) const;

    QPixmap const* icons;
    // The images' pixels as the stretching reads them, when they can be
    // copied pixel for pixel (a null image otherwise).
    std::vector<QImage> sources;
    // The same size as the images; each pixel holds its own column and row.
    QPixmap probe;
    std::vector<Stretch> stretches;
    std::unordered_map<PartKey, Part, PartKeyHash> parts;
};
