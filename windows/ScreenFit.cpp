#include "ScreenFit.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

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
    QRect const outer = window.frameGeometry();
    QRect const inner = window.geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}
