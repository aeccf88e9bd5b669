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
    // The exact factor of the screen, 1.5 at 144 dpi, rather than one rounded
    // to a whole number. Rounding would scale a 144 dpi screen by 2: the
    // 1528 x 948 window would need 3056 x 1896 device pixels and run off the
    // 2560 x 1600 screens such densities come on, and even the window's
    // minimum height would not fit a 1440-pixel one. Rounding down instead
    // leaves the whole game at 1 on such screens. The pictures stay sharp at
    // any factor, as they are stretched nearest-neighbour in device pixels, and
    // at 1.5 the map's 100-pixel cells are exactly twice the 75-pixel
    // building pictures. (QT_SCALE_FACTOR_ROUNDING_POLICY overrides this.)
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
