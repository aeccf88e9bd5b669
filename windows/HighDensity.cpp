#include "HighDensity.h"

#include <QApplication>
#include <QScreen>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The variables through which a player sets Qt's scaling by hand; any of them
// set, the game leaves the factors to Qt and the player.
char const* const PLAYER_SCALING_VARIABLES[] = {
    "QT_SCALE_FACTOR",
    "QT_SCREEN_SCALE_FACTORS",
    "QT_SCALE_FACTOR_ROUNDING_POLICY",
    "QT_ENABLE_HIGHDPI_SCALING",
    "QT_AUTO_SCREEN_SCALE_FACTOR",
    "QT_DEVICE_PIXEL_RATIO",
};

// Each screen's factor as Qt works it out from the density, in Qt's order of
// screens. Qt fixes the factors when it creates the application object and
// reports them only once one exists, so a short-lived one reads them, with
// the game's arguments (a copy, as Qt takes its own options out of the list)
// so that it meets the same display.
QList<qreal> density_factors(int argc, char** argv)
{
    char program_name[] = "quillmere";
    std::vector<char*> arguments(argv, argv + argc);
    if (arguments.empty())
        arguments.push_back(program_name);
    arguments.push_back(nullptr);
    int count = int(arguments.size()) - 1;
    QGuiApplication const probe(count, arguments.data());
    QList<qreal> factors;
    for (QScreen const* screen : QGuiApplication::screens())
        factors << screen->devicePixelRatio();
    return factors;
}

} // namespace

qreal whole_factor_if_near(qreal factor)
{
    qreal const whole = std::max(qreal(1), std::round(factor));
    return std::abs(factor - whole) <= WHOLE_FACTOR_TOLERANCE * whole ? whole : factor;
}

qreal factor_for_screen(qreal factor)
{
    qreal const whole = whole_factor_if_near(factor);
    if (whole != factor)
        return whole;
    qreal const eighth = std::round(factor * EIGHTHS_PER_UNIT) / EIGHTHS_PER_UNIT;
    return eighth > 0 && std::abs(factor - eighth) <= EIGHTH_FACTOR_TOLERANCE * eighth ? eighth : factor;
}

void enable_high_density_scaling(int argc, char** argv)
{
    // Qt 6 always scales and always lets icons and pictures hold more pixels
    // than their logical size, one per device pixel; Qt 5 has to be asked
    // for both, and Qt 6 deprecates the asking.
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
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
    // The exact factor, that is, unless it lies within a few percent of a
    // whole number, or a hair's breadth from an eighth (factor_for_screen):
    // an X server that reports its screen's physical size gives 1.04 at
    // 100 dpi, where every 25th pixel row and column of a line, a picture or
    // a grid cell would be doubled. Only where every screen's factor is near
    // a whole number or an eighth; a desktop mixing such a screen with one at
    // 1.55 keeps the exact factors. Qt takes the chosen factors from its
    // documented per-screen factors, which it ignores when all are 1, so a
    // factor of 1 everywhere is reached another way (below); the text is
    // then drawn at the screen's own density, a few percent larger or
    // smaller, as it was before.
    for (char const* variable : PLAYER_SCALING_VARIABLES)
        if (qEnvironmentVariableIsSet(variable))
            return;
    QList<qreal> const factors = density_factors(argc, argv);
    QStringList chosen_factors;
    bool all_ones = true, any_changed = false;
    for (qreal factor : factors) {
        qreal const chosen = factor_for_screen(factor);
        if (chosen == factor && chosen != std::round(chosen))
            return;
        all_ones = all_ones && chosen == 1;
        any_changed = any_changed || chosen != factor;
        chosen_factors << QString::number(chosen);
    }
    if (!any_changed)
        return;
    if (all_ones) {
        // Qt 5 keeps the rounding the probe's application object was made
        // with, but can still be told not to scale; Qt 6 always scales, and
        // deprecates that attribute, but rounds afresh for each application
        // object, so rounding every factor to 1 there scales by nothing.
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, false);
        QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
#else
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
#endif
    } else {
        qputenv("QT_SCREEN_SCALE_FACTORS", chosen_factors.join(QLatin1Char(';')).toLatin1());
    }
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
