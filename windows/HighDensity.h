#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

// High-density screens. Every size the game names (the window, the fonts, the
// map's cells, the buttons) is in logical pixels, which Qt maps onto as many
// device pixels as the screen's density asks for. The pictures are pixel art,
// so wherever the game enlarges one it does so with hard edges straight to
// device pixels, never through a smoothed or a low-resolution copy.

// Turns Qt's scaling on. Call before the application object exists, with the
// arguments it will be given: Qt reads these settings when it creates it.
// A screen whose density asks for a factor within a few percent of a whole
// number is scaled by that number (see whole_factor_if_near).
void enable_high_density_scaling(int argc = 0, char** argv = nullptr);

// A scale factor within WHOLE_FACTOR_TOLERANCE of a whole number becomes that
// number, any other stays as it is. A screen reporting 100 dpi asks for
// 1.04, which would draw one line in 25 two pixels wide; 1.5 stays 1.5.
qreal whole_factor_if_near(qreal factor);
// As a share of the whole number.
constexpr qreal WHOLE_FACTOR_TOLERANCE = 0.05;

// The factor a screen is given: a whole number where whole_factor_if_near
// makes one, else within EIGHTH_FACTOR_TOLERANCE of a multiple of an eighth
// (1.25 at 120 dpi, 1.5 at 144 dpi) that multiple, else the factor itself.
// An X server's density comes from the screen's size in whole millimetres:
// 1.50146 at 144 dpi, where a maximised window's last device pixel column
// and row would belong to no widget and stay black.
qreal factor_for_screen(qreal factor);
// As a share of the eighth; a millimetre's rounding moves a factor far less.
constexpr qreal EIGHTH_FACTOR_TOLERANCE = 0.005;
constexpr qreal EIGHTHS_PER_UNIT = 8;

// The picture enlarged to logical_size with hard pixel edges (nearest
// neighbour, aspect ratio ignored), holding device_pixel_ratio device pixels
// per logical pixel so that it is drawn without further stretching.
QPixmap sharp_pixmap(QPixmap const& picture, QSize logical_size, qreal device_pixel_ratio);

// An icon of the picture enlarged to logical_size, with a sharp copy for the
// density of every screen, so no screen gets a smoothed or stretched one.
QIcon sharp_icon(QPixmap const& picture, QSize logical_size);
