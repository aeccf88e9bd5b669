#include "ButtonPanelStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

ButtonPanelStyle::ButtonPanelStyle()
    : QProxyStyle(QApplication::style()->objectName())
{
}

// Everything the base style's panel can depend on: size, state, direction,
// button features and every colour of the palette group in use.
QString ButtonPanelStyle::look_of(QStyleOption const& option, QPainter const& painter)
{
    QString look = QStringLiteral("%1x%2/%3/%4/%5")
                       .arg(option.rect.width())
                       .arg(option.rect.height())
                       .arg(int(option.state))
                       .arg(int(option.direction))
                       .arg(painter.device()->devicePixelRatioF());
    if (auto const* button = qstyleoption_cast<QStyleOptionButton const*>(&option))
        look += QStringLiteral("/%1").arg(int(button->features));
    QPalette::ColorGroup const group = option.palette.currentColorGroup();
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        look += QLatin1Char('/') +
                QString::number(option.palette.color(group, QPalette::ColorRole(role)).rgba(), 16);
    return look;
}

void ButtonPanelStyle::drawPrimitive(PrimitiveElement element, QStyleOption const* option,
                                     QPainter* painter, QWidget const* widget) const
{
    bool const plain_placement = painter->transform().type() <= QTransform::TxTranslate;
    if (element != PE_PanelButtonCommand || option == nullptr || option->rect.isEmpty() ||
        !plain_placement) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    QString const look = look_of(*option, *painter);
    auto kept = panels.constFind(look);
    if (kept == panels.constEnd()) {
        if (panels.size() >= MAX_KEPT_PANELS)
            panels.clear();
        // Drawn over full transparency, each pixel keeps exactly the colour
        // the base style gives it, ready to be blended onto the button later.
        // In the painter's own device pixels, so that on a high-density screen
        // the copy is as fine as the panel the base style draws.
        qreal const pixel_ratio = painter->device()->devicePixelRatioF();
        QImage panel(option->rect.size() * pixel_ratio, QImage::Format_ARGB32_Premultiplied);
        panel.setDevicePixelRatio(pixel_ratio);
        panel.fill(Qt::transparent);
        QPainter panel_painter(&panel);
        panel_painter.setRenderHints(painter->renderHints());
        panel_painter.translate(-option->rect.topLeft());
        QProxyStyle::drawPrimitive(element, option, &panel_painter, widget);
        panel_painter.end();
        kept = panels.insert(look, panel);
    }
    painter->drawImage(option->rect.topLeft(), *kept);
}

void install_interface_style()
{
    if (dynamic_cast<ButtonPanelStyle*>(QApplication::style()) == nullptr)
        QApplication::setStyle(new ButtonPanelStyle);
}
