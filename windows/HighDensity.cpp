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
    // The exact factor, 1.5 at 144 dpi: rounded down, the fonts would still
    // grow with the density while every pixel size stayed; rounded up, the
    // window would not fit a 2560 x 1600 screen. Pixel art stays sharp at any
    // factor (sharp_pixmap). QT_SCALE_FACTOR_ROUNDING_POLICY overrides this.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    // But where every screen's factor is near a whole number or an eighth,
    // they are snapped to it (factor_for_screen): 1.04 at 100 dpi would draw
    // every 25th pixel row twice.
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
        // Qt ignores screen factors that are all 1. Qt 5 keeps the probe's
        // rounding but can be told not to scale; Qt 6 deprecates that but
        // rounds afresh for each application object, and 1 scales by nothing.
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
