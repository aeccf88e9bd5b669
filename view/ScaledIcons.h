#pragma once

#include "BuildingPictures.h"

#include <QPixmap>
#include <QSize>

#include <vector>

// The building images already stretched to the sizes the map's cells have at
// the current zoom. Stretching a picture as it is drawn costs far more than
// copying a ready one, and a frame draws a hundred or more of them; each
// stretched copy is made by the very drawing call it stands in for, so a
// frame drawn from it has the same pixels.
class ScaledIcons {
public:
    // icons: the building images; not owned, and must outlive this.
    explicit ScaledIcons(building_pictures::Images const* icons);

    // The image of a building type stretched to size, or null where that size
    // is too large to keep (then draw the original stretched instead).
    // pixel_ratio: device pixels per pixel of the screen drawn on.
    QPixmap const* at_size(int type, QSize size, qreal pixel_ratio);

private:
    // Cells wider than this are few on screen; keeping their copies would cost
    // megabytes for little gain.
    static constexpr int MAX_KEPT_SIDE_PIXELS = 256;
    // Truncation gives the cells of one zoom at most four sizes (width and
    // height each rounding two ways); more kept sizes mean the zoom changed.
    static constexpr int MAX_KEPT_SIZES = 4;

    struct Stretched {
        QSize size;
        qreal pixel_ratio;
        building_pictures::Images images;
    };

    building_pictures::Images const* icons;
    std::vector<Stretched> kept;
};
