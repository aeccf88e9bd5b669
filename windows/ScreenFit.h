#pragma once

#include <QMargins>

class QWidget;

// Opening a top-level window on a screen that may be smaller than the window.

// Shows the window at its own size where the free area of its screen (the
// screen less the desktop's panels) holds it together with the window
// manager's frame, and maximised where it does not, so that no part of it
// lies past the screen's edge. Restored from maximised, it takes the largest
// size that fits. frame: the margins the window manager puts around a window,
// as far as they are known before this one is shown (none for the first).
void show_within_screen(QWidget& window, QMargins const& frame);

// The margins of the frame around a shown top-level window; none where the
// window manager has not framed it.
QMargins window_frame(QWidget const& window);
