// The least a game window that repaints every tick can cost: a window of the
// game window's size, opened and scaled as the game opens its own, with three
// push buttons dressed as the game's overlay buttons over a view that
// repaints itself synchronously every 20 ms by copying a ready picture of its
// own device pixels. bench/at_rest.py measures the game at rest against it.

#include "HighDensity.h"
#include "InterfaceFont.h"
#include "MainWindow.h"
#include "ScreenFit.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The game window's initial size, in logical pixels, and its tick.
constexpr int WINDOW_WIDTH_PX = 1528;
constexpr int WINDOW_HEIGHT_PX = 948;
constexpr int TICK_MS = 20;
// The top bar's font size and its buttons' least height, as in the game.
constexpr int BAR_FONT_POINTS = 14;
constexpr int BAR_BUTTON_HEIGHT_PX = 30;
// The picture is a checkerboard of squares this wide, in device pixels, so
// that a copy of it is a copy of varied pixels, never a fill of one colour.
constexpr int SQUARE_DEVICE_PX = 100;
QColor const LIGHT_SQUARE(100, 200, 100);
QColor const DARK_SQUARE(60, 140, 60);

// Shows the ready picture, made again only when the widget's size or density
// changes.
class ReadyPictureView : public QWidget {
public:
    explicit ReadyPictureView(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        qreal const ratio = devicePixelRatioF();
        QSize const device_size = size() * ratio;
        if (picture.size() != device_size || picture.devicePixelRatio() != ratio)
            make_picture(device_size, ratio);
        QPainter painter(this);
        painter.drawPixmap(0, 0, picture);
    }

private:
    void make_picture(QSize device_size, qreal ratio)
    {
        picture = QPixmap(device_size);
        picture.fill(LIGHT_SQUARE);
        QPainter painter(&picture);
        for (int y = 0; y < device_size.height(); y += SQUARE_DEVICE_PX)
            for (int x = (y / SQUARE_DEVICE_PX) % 2 * SQUARE_DEVICE_PX; x < device_size.width();
                 x += 2 * SQUARE_DEVICE_PX)
                painter.fillRect(x, y, SQUARE_DEVICE_PX, SQUARE_DEVICE_PX, DARK_SQUARE);
        painter.end();
        picture.setDevicePixelRatio(ratio);
    }

    QPixmap picture;
};

QPushButton* bar_button(QString const& text, QString const& style, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setMinimumHeight(BAR_BUTTON_HEIGHT_PX);
    button->setStyleSheet(style);
    return button;
}

} // namespace

int main(int argc, char* argv[])
{
    enable_high_density_scaling(argc, argv);
    QApplication application(argc, argv);
    substitute_interface_font();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quillmere bare window"));
    window.resize(WINDOW_WIDTH_PX, WINDOW_HEIGHT_PX);
    auto* view = new ReadyPictureView(&window);
    window.setCentralWidget(view);

    auto* bar = new QWidget(view);
    bar->setFont(QFont(QStringLiteral("Comic Sans MS"), BAR_FONT_POINTS));
    auto* bar_layout = new QHBoxLayout(bar);
    bar_layout->setContentsMargins(0, 0, 0, 0);
    bar_layout->addWidget(bar_button(QStringLiteral("Normal Overlay"), MainWindow::BTN_SELECTED_STYLE, bar));
    bar_layout->addWidget(bar_button(QStringLiteral("Type Overlay"), MainWindow::BTN_RELEASED_STYLE, bar));
    bar_layout->addWidget(
        bar_button(QStringLiteral("Neighbor Effects Overlay"), MainWindow::BTN_RELEASED_STYLE, bar));
    auto* view_layout = new QVBoxLayout(view);
    view_layout->addWidget(bar);
    view_layout->addStretch();

    // Repainted synchronously, buttons and all, as the game's tick repaints
    // its map view.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, view, QOverload<>::of(&QWidget::repaint));
    tick.start(TICK_MS);

    show_within_screen(window, UNMEASURED_FRAME);
    return application.exec();
}
