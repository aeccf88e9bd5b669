#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>

#include <vector>

// The building images as QPainter::drawPixmap stretches them into a cell
// rectangle with nearest-neighbour stretching, one piece at a time: which
// source pixel lands in each column and each row is read back from that very
// call made on a probe picture whose pixels name their own position, and a
// piece is put together from those source pixels. What was measured for a
// cell size is kept while frames use it.
class IconStretches {
public:
    // The format the stretching reads images with an alpha channel in; the
    // pieces hold its pixels as they are.
    static constexpr QImage::Format FORMAT = QImage::Format_ARGB32_Premultiplied;

    // icons: type_count building images, indexed by Building::Type - 1; not
    // owned.
    IconStretches(QPixmap const* icons, int type_count);

    // Whether pieces of the type's image stretched to size have the plain
    // call's pixels.
    bool can_stretch(int type, QSize size) const;
    // The area of the type's image stretched to cell_size.
    QImage piece(int type, QSize cell_size, QRect const& area);
    // Lets go of what was measured for sizes no piece was asked for since
    // the last call.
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

    Stretch const& stretch_to(QSize size);
    Stretch measure_stretch(QSize size) const;

    // The images' pixels as the stretching reads them, when they can be
    // copied pixel for pixel (a null image otherwise).
    std::vector<QImage> sources;
    // The same size as the images; each pixel holds its own column and row.
    QPixmap probe;
    std::vector<Stretch> stretches;
};
