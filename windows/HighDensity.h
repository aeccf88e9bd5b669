#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

// High-density screens. Every size the game names (the window, the fonts, the
// map's cells, the buttons) is in logical pixels, which Qt maps onto as many
// device pixels as the screen's density asks for. The pictures are pixel art,
// so wherever the game enlarges one it does so with hard edges straight to
// device pixels, never through a smoothed or a low-resolution copy.

// Turns Qt's scaling on. Call before the application object exists: Qt reads
// these settings when it creates it.
void enable_high_density_scaling();

// The picture enlarged to logical_size with hard pixel edges (nearest
// neighbour, aspect ratio ignored), holding device_pixel_ratio device pixels
// per logical pixel so that it is drawn without further stretching.
QPixmap sharp_pixmap(QPixmap const& picture, QSize logical_size, qreal device_pixel_ratio);

// An icon of the picture enlarged to logical_size, with a sharp copy for the
// density of every screen, so no screen gets a smoothed or stretched one.
QIcon sharp_icon(QPixmap const& picture, QSize logical_size);
