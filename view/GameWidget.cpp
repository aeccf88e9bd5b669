#include "GameWidget.h"

#include "MapPainter.h"
#include "MainWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>
#include <utility>

namespace {

// A held camera key moves the view this far on screen per tick, at any zoom.
constexpr float CAMERA_STEP_PIXELS_PER_TICK = 15.0f;

// One wheel notch (120 eighths of a degree) scales the zoom by e^(1/6).
constexpr double WHEEL_EIGHTHS_PER_E_FOLD = 720.0;
constexpr float MIN_ZOOM = 0.1f;  // pixels per map unit
constexpr float MAX_ZOOM = 10.0f;

// The side menu slides in along the right edge: the pointer in the rightmost
// columns asks for it, and leaving the band beside the open menu closes it.
constexpr int SIDE_MENU_TRIGGER_WIDTH_PIXELS = 100;
constexpr int SIDE_MENU_BAND_WIDTH_PIXELS = 420;

// What a screen reader calls the map view; its description is the
// statistics panel.
char const* const ACCESSIBLE_NAME = "City map";
QChar const ACCESSIBLE_LINE_BREAK = QLatin1Char('\n');

char const* const INFORMATION_BOX_TITLE = "Quillmere";
char const* const INFORMATION_BOX_STYLE = "font: 14pt \"Comic Sans MS\";";
char const* const INFORMATION_PARAGRAPH_START = "<p style='text-align: center;'>";
char const* const INFORMATION_PARAGRAPH_END = "</p>";
char const* const INFORMATION_LINE_BREAK = "<br>";

bool is_camera_key(int key)
{
    return key == Qt::Key_W || key == Qt::Key_A || key == Qt::Key_S || key == Qt::Key_D;
}

}  // namespace

GameWidget::GameWidget(QWidget* parent)
    : QWidget(parent)
    , city(static_cast<MainWindow*>(parent)->get_city())
    , grid_size(city->get_grid_size())
{
    load_icons();
    setAccessibleName(QString::fromLatin1(ACCESSIBLE_NAME));
    describe_statistics(MapPainter::statistics_lines(*city));
    setAttribute(Qt::WA_MouseTracking);
    // Every paint covers the whole widget with the ground first, so the game
    // window's background under it need not be drawn at every tick as well.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The camera keys are picked up by an application-wide filter rather than
    // a keyboard grab: a grab would also swallow every key meant for the
    // save dialog and the information boxes.
    qApp->installEventFilter(this);
}

// The game window deletes its city before its children, so nothing here may
// touch the city.
GameWidget::~GameWidget()
{
    qApp->removeEventFilter(this);
}

void GameWidget::load_icons()
{
    icons = building_pictures::load();
    // Copies stretched from the images loaded before are stale, and so is
    // the frame drawn with them.
    scaled_icons.clear();
    kept_frame.clear();
}

void GameWidget::loop()
{
    float const horizontal = static_cast<float>(int(right_pressed) - int(left_pressed));
    float const vertical = static_cast<float>(int(down_pressed) - int(up_pressed));
    camera_x += static_cast<int>(horizontal) * camera_step(zoom);
    camera_y += static_cast<int>(vertical) * camera_step(zoom);
    repaint(0, 0, width(), height());
    ++tick_count;
}

int GameWidget::camera_step(float zoom) { return static_cast<int>(CAMERA_STEP_PIXELS_PER_TICK / zoom); }

MainWindow* GameWidget::game_window() const { return static_cast<MainWindow*>(window()); }

MapProjection GameWidget::projection() const
{
    return MapProjection(camera_x, camera_y, zoom, size(), grid_size);
}

void GameWidget::set_view(int new_camera_x, int new_camera_y, float new_zoom)
{
    camera_x = new_camera_x;
    camera_y = new_camera_y;
    zoom = new_zoom;
}

void GameWidget::set_camera_key(int key, bool held)
{
    switch (key) {
    case Qt::Key_W: up_pressed = held; break;
    case Qt::Key_S: down_pressed = held; break;
    case Qt::Key_A: left_pressed = held; break;
    case Qt::Key_D: right_pressed = held; break;
    default: break;
    }
}

void GameWidget::release_camera_keys()
{
    up_pressed = down_pressed = left_pressed = right_pressed = false;
}

void GameWidget::keyPressEvent(QKeyEvent* event) { set_camera_key(event->key(), true); }
void GameWidget::keyReleaseEvent(QKeyEvent* event) { set_camera_key(event->key(), false); }

bool GameWidget::is_in_this_window(QObject* receiver) const
{
    return receiver->isWidgetType() && static_cast<QWidget*>(receiver)->window() == window();
}

// The camera keys work whichever widget of the game window has the focus
// (the map view itself never takes it), while the active game window is the
// one typed into. Every other key typed into the game window is swallowed
// here, before any widget sees it: otherwise the button clicked last would
// take Space, Enter and Tab, ending turns or opening the save dialog. Its
// shortcut check is claimed too, so no shortcut acts on a key either. Keys
// for any other window, dialogs and information boxes included, pass
// through untouched. A key still held when the window loses the keyboard
// would never see its release here, so deactivation lets go of all of them.
bool GameWidget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (is_in_this_window(watched)) {
            int const key = static_cast<QKeyEvent*>(event)->key();
            if (!is_camera_key(key)) {
                event->accept();
                return true;
            }
            if (window()->isActiveWindow()) {
                set_camera_key(key, event->type() == QEvent::KeyPress);
                return true;
            }
        }
        break;
    case QEvent::ShortcutOverride:
        if (is_in_this_window(watched)) {
            event->accept();
            return true;
        }
        break;
    case QEvent::WindowDeactivate:
        if (watched == window())
            release_camera_keys();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void GameWidget::wheelEvent(QWheelEvent* event)
{
    double const eighths = event->angleDelta().y();
    zoom = static_cast<float>(std::exp(eighths / WHEEL_EIGHTHS_PER_E_FOLD) * static_cast<double>(zoom));
    if (zoom > MAX_ZOOM)
        zoom = MAX_ZOOM;
    else if (zoom < MIN_ZOOM)
        zoom = MIN_ZOOM;
}

void GameWidget::mouseMoveEvent(QMouseEvent* event)
{
    MainWindow* const game = game_window();
    MainWindow::SideMenuStatus const status = game->get_side_menu_status();
    int const pointer_x = event->pos().x();
    int const menu_trigger = width() - SIDE_MENU_TRIGGER_WIDTH_PIXELS;
    int const menu_band = width() - SIDE_MENU_BAND_WIDTH_PIXELS;

    if (pointer_x > menu_trigger) {
        if (status == MainWindow::HIDDEN)
            game->set_side_menu_status(MainWindow::OPENING);
    } else if (status == MainWindow::HIDDEN || pointer_x > menu_band) {
        hover_cell = projection().cell_at(event->pos());
    }
    // Asked on every move out of the band; the game window's tick settles it.
    if (pointer_x < menu_band)
        game->set_side_menu_status(MainWindow::CLOSING);
}

void GameWidget::mouseReleaseEvent(QMouseEvent* event)
{
    City::Coordinates const cell = projection().cell_at(event->pos());
    if (!city->contains(cell))
        return;
    MainWindow* const game = game_window();
    MainWindow::SideMenuButton const tool = game->get_selected_side_menu_button();
    Qt::MouseButton const button = event->button();

    if (tool == MainWindow::NAVIGATE) {
        if (Building const* building = city->get_at(cell))
            show_information(*building, button);
    } else if (button == Qt::LeftButton && tool == MainWindow::DESTRUCT) {
        if (!city->is_empty_at(cell))
            city->demolish_at(cell);
    } else if (button == Qt::LeftButton) {
        if (city->is_empty_at(cell)) {
            // A refused construction is not an error: re-selecting the tool
            // falls back to navigating when the money has run out.
            city->construct_at(static_cast<Building::Type>(tool), cell);
            game->on_side_menu_button_clicked(tool);
        }
    } else if (button == Qt::RightButton) {
        game->on_side_menu_button_clicked(MainWindow::NAVIGATE);
    }
}

// Modeless, so the map keeps running and several boxes may be open at once;
// each box deletes itself when closed.
void GameWidget::show_information(Building const& building, Qt::MouseButton button) const
{
    std::string information;
    if (button == Qt::LeftButton)
        information = building.get_short_information();
    else if (button == Qt::RightButton)
        information = building.get_long_information();
    else
        return;

    QString text = QString::fromStdString(information);
    text.replace(QLatin1Char('\n'), QLatin1String(INFORMATION_LINE_BREAK));
    auto* box = new QMessageBox(window());
    box->setWindowTitle(QString::fromLatin1(INFORMATION_BOX_TITLE));
    box->setStyleSheet(QString::fromLatin1(INFORMATION_BOX_STYLE));
    box->setTextFormat(Qt::RichText);
    box->setText(QLatin1String(INFORMATION_PARAGRAPH_START) + text + QLatin1String(INFORMATION_PARAGRAPH_END));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // A message box is modal unless told otherwise, which would lock the map
    // and every other box until this one is closed.
    box->setModal(false);
    box->show();
}

void GameWidget::paintEvent(QPaintEvent*)
{
    QStringList const statistics = MapPainter::statistics_lines(*city);
    MainWindow const* const game = game_window();
    MapPainter const map_painter(*city, scaled_icons, projection(), game->get_selected_overlay_button(),
                                 game->get_selected_side_menu_button(), hover_cell, tick_count);
    QPainter painter(this);
    KeptFrame::Source source{map_painter.cell_types(), statistics, camera_x, camera_y, zoom, size(),
                             painter.deviceTransform(), painter.pen(), game->get_selected_overlay_button(),
                             game->get_selected_side_menu_button(), hover_cell, map_painter.shows_preview()};
    kept_frame.paint(painter, std::move(source),
                     [&](QPainter& frame_painter) { map_painter.paint(frame_painter, statistics); });
    describe_statistics(statistics);
}

// A screen reader reads the statistics panel as the map view's description,
// line for line as it is drawn, and hears when it changes.
void GameWidget::describe_statistics(QStringList const& lines)
{
    QString const description = lines.join(ACCESSIBLE_LINE_BREAK);
    // Setting the description tells the screen reader of the change itself,
    // so an unchanged one is not set again.
    if (description != accessibleDescription())
        setAccessibleDescription(description);
}
