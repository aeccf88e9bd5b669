#include "ScreenFit.h"

#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

void show_within_screen(QWidget& window, QMargins const& frame)
{
    QSize const room = window.screen()->availableGeometry().marginsRemoved(frame).size();
    if (window.width() <= room.width() && window.height() <= room.height()) {
        window.show();
        return;
    }
    window.resize(window.size().boundedTo(room));
    window.showMaximized();
}

QMargins window_frame(QWidget const& window)
{
    // Asked of the window itself: a widget remembers its frame from the first
    // time it was asked after a move, and a window manager can frame the
    // window after the move that placed it, so the widget's frame geometry
    // may go on showing none.
    QWindow const* const handle = window.windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}
