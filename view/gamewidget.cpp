/*
 * Sets up a widget around the city taken from its parent window and counts ticks in loop; its
 * event handlers are empty. The parent must be a MainWindow, as the cast is unchecked.
 */
#include "gamewidget.h"

#include "ImageResources.h"
#include "mainwindow.h"

#include <QPainter>
#include <QPixmap>

// Work in progress: construction and the tick only.
GameWidget::GameWidget(QWidget* parent)
    : QWidget(parent)
    , city(static_cast<MainWindow*>(parent)->get_city())
    , grid_size(city->get_grid_size())
{
    load_icons();
}

GameWidget::~GameWidget() { delete[] icons; }

void GameWidget::load_icons()
{
    register_image_resources();
    // Six null pixmaps, owned here until the destructor's delete[].
    icons = new QPixmap[6];
}

void GameWidget::loop()
{
    // repaint paints immediately rather than queueing, so tick_count rises afterwards.
    repaint(0, 0, width(), height());
    ++tick_count;
}

void GameWidget::mouseReleaseEvent(QMouseEvent*) {}
void GameWidget::mouseMoveEvent(QMouseEvent*) {}
void GameWidget::wheelEvent(QWheelEvent*) {}
void GameWidget::keyPressEvent(QKeyEvent*) {}
void GameWidget::keyReleaseEvent(QKeyEvent*) {}
void GameWidget::paintEvent(QPaintEvent*) {}

void tsetColor(QPainter& painter, int kind) { (void)painter; (void)kind; }
