#pragma once

#include <QMargins>

class QWidget;

// Opening a top-level window on a screen that may be smaller than the window.

// Shows the window at its own size where the free area of its screen (the
// screen less the desktop's panels) holds it together with the window
// manager's frame, and maximised where it does not, so that no part of it
// lies past the screen's edge. Restored from maximised, it takes the largest
// size that fits. frame: the margins the window manager puts around a window,
// as far as they are known before this one is shown.
void show_within_screen(QWidget& window, QMargins const& frame);

// The frame assumed for the first window, when none is framed yet to measure
// one by: room for a title bar of 40 pixels (openbox's is 19).
QMargins const UNMEASURED_FRAME(0, 40, 0, 0);

// The margins of the frame around a shown top-level window; none where the
// window manager has not framed it.
QMargins window_frame(QWidget const& window);
