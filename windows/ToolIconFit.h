#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>

class QToolButton;
class QWidget;

// Fits the side menu's tool icons to the height the window leaves the menu.
// The icons are drawn at the buttons' own size wherever the menu has room
// for it; on a low screen they shrink, in steps of the building art's own
// grid, as far as the pictures' own size, so that every tool button keeps
// its whole text and picture on screen. The building pictures are enlarged
// afresh for each size, with hard pixel edges; the other icons are drawn
// smoothly from their large pictures by Qt.
class ToolIconFit : public QObject {
public:
    // panel: the sliding panel that holds the tool buttons; container: the
    // widget whose height the panel takes; pixel_art: the buttons whose
    // icons are building pictures. Watches the container's size from then on.
    ToolIconFit(QWidget* container, QWidget* panel, QList<QToolButton*> const& pixel_art, QObject* parent);

    // The panel's height with the smallest icons: the least the container
    // must give it.
    int least_height() const { return smallest_panel_height; }
    // The icons' side now, in logical pixels.
    int icon_side() const { return side; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The largest icon side whose panel fits the height, or the smallest.
    void fit(int height);
    // The panel's least height with icons of that side.
    int panel_height(int icon_side);
    void show_icons(int icon_side);
    // Every button's icon at the current side.
    void draw_icons();

    QWidget* container;
    QWidget* panel;
    QList<QToolButton*> buttons;
    QHash<QToolButton*, QPixmap> pictures;  // the pixel-art buttons' own pictures
    int full_side = 0;                       // the buttons' icon size as designed
    int side = 0;
    int smallest_panel_height = 0;
};
