#include "ToolIconFit.h"

#include "HighDensity.h"

#include <QEvent>
#include <QLayout>
#include <QToolButton>

#include <algorithm>

namespace {

// The building pictures are 25 x 25 blocks of art: icon sides in steps of 25
// logical pixels give every block the same whole number of pixels.
constexpr int ICON_STEP_PX = 25;
// The pictures' own size; smaller, the art would lose blocks.
constexpr int SMALLEST_ICON_PX = 75;

} // namespace

ToolIconFit::ToolIconFit(QWidget* container, QWidget* panel, QList<QToolButton*> const& pixel_art, QObject* parent)
    : QObject(parent)
    , container(container)
    , panel(panel)
    , buttons(panel->findChildren<QToolButton*>())
{
    Q_ASSERT(!buttons.isEmpty());
    full_side = buttons.first()->iconSize().height();
    side = full_side;
    for (QToolButton* button : pixel_art) {
        // An icon is never drawn larger than its picture, so this is the
        // picture itself.
        pictures.insert(button, button->icon().pixmap(button->iconSize()));
    }
    smallest_panel_height = panel_height(std::min(SMALLEST_ICON_PX, full_side));
    draw_icons();
    container->installEventFilter(this);
}

bool ToolIconFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == container && event->type() == QEvent::Resize)
        fit(container->height());
    return QObject::eventFilter(watched, event);
}

void ToolIconFit::fit(int height)
{
    int fitting = full_side;
    while (fitting - ICON_STEP_PX >= SMALLEST_ICON_PX && panel_height(fitting) > height)
        fitting -= ICON_STEP_PX;
    show_icons(fitting);
}

int ToolIconFit::panel_height(int icon_side)
{
    for (QToolButton* button : buttons)
        button->setIconSize(QSize(icon_side, icon_side));
    // Each layout keeps the sizes it last worked out until it is told that
    // its widgets' sizes have changed.
    for (QLayout* layout : panel->findChildren<QLayout*>())
        layout->invalidate();
    for (QWidget* widget : panel->findChildren<QWidget*>())
        widget->updateGeometry();
    int const height = panel->minimumSizeHint().height();
    for (QToolButton* button : buttons)
        button->setIconSize(QSize(side, side));
    return height;
}

void ToolIconFit::show_icons(int icon_side)
{
    if (icon_side == side)
        return;
    side = icon_side;
    draw_icons();
}

void ToolIconFit::draw_icons()
{
    QSize const size(side, side);
    for (QToolButton* button : buttons) {
        button->setIconSize(size);
        auto picture = pictures.constFind(button);
        if (picture != pictures.constEnd())
            button->setIcon(sharp_icon(*picture, size));
    }
}
