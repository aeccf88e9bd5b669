#include "HighDensity.h"

#include <QApplication>
#include <QScreen>

#include <algorithm>
#include <vector>

void enable_high_density_scaling()
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    // Icons and pictures may then hold more pixels than their logical size,
    // one per device pixel.
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // The screen's exact factor, 1.5 at 144 dpi, not a whole number. Rounded
    // down to 1 there, Qt would still draw the text at the screen's density,
    // so the fonts would swell while every pixel size stayed put: the very
    // mismatch this scaling ends. Rounded up to 2, the 1528 x 948 window would
    // take 3056 x 1896 device pixels, more than a 2560 x 1600 screen of that
    // density has, and its minimum height alone would not fit 1440 pixels.
    // Unrounded, everything keeps its proportions at any density. The pixel
    // art stays sharp at any factor, as it is stretched nearest-neighbour
    // straight to device pixels; at 1.5 the map's 100-pixel cells are exactly
    // twice the 75-pixel pictures. QT_SCALE_FACTOR_ROUNDING_POLICY in the
    // environment overrides this choice.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

QPixmap sharp_pixmap(QPixmap const& picture, QSize logical_size, qreal device_pixel_ratio)
{
    QPixmap sharp =
        picture.scaled(logical_size * device_pixel_ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    sharp.setDevicePixelRatio(device_pixel_ratio);
    return sharp;
}

QIcon sharp_icon(QPixmap const& picture, QSize logical_size)
{
    // The icon hands out the copy whose pixels match the density it is drawn
    // at; a missing one it would make by smoothing a larger copy down.
    std::vector<qreal> ratios = {1.0};
    for (QScreen const* screen : QGuiApplication::screens())
        if (std::find(ratios.begin(), ratios.end(), screen->devicePixelRatio()) == ratios.end())
            ratios.push_back(screen->devicePixelRatio());
    QIcon icon;
    for (qreal ratio : ratios)
        icon.addPixmap(sharp_pixmap(picture, logical_size, ratio));
    return icon;
}
