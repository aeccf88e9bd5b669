#pragma once

#include <QHash>
#include <QImage>
#include <QProxyStyle>
#include <QString>

// The application's style: the platform's own, except that it keeps the
// drawn panels of push buttons. The game's buttons carry colour style sheets,
// and a style sheet hands the style a fresh palette for every paint, which
// defeats the style's own panel cache; the game window repaints every button
// 50 times a second, and redrawing a wide rounded panel from scratch costs
// more than drawing the whole map. The panels are drawn by the platform's
// style exactly as before, once for each look, and copied afterwards.
class ButtonPanelStyle : public QProxyStyle {
public:
    // Wraps the application's current style.
    ButtonPanelStyle();

    void drawPrimitive(PrimitiveElement element, QStyleOption const* option, QPainter* painter,
                       QWidget const* widget = nullptr) const override;

private:
    // Different looks met so far; beyond this the store is emptied, as
    // windows of many sizes have come and gone.
    static constexpr int MAX_KEPT_PANELS = 64;

    static QString look_of(QStyleOption const& option, QPainter const& painter);

    mutable QHash<QString, QImage> panels;
};

// Makes ButtonPanelStyle the application's style. Call once the application
// object exists, before any window is built.
void install_interface_style();
