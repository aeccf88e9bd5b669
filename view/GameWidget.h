#pragma once

#include "City.h"
#include "MapProjection.h"
#include "BuildingPictures.h"
#include "KeptFrame.h"
#include "ScaledIcons.h"

#include <QWidget>

class MainWindow;
class QPainter;

// The map view: draws the city, the overlays, the tool preview and the
// statistics every tick (copying the frame kept at rest while nothing it
// shows changes), and turns keys, wheel and clicks into camera moves and city
// actions. The rules live in the city and the game window; this
// widget only draws and forwards input.
class GameWidget : public QWidget {
public:
    // parent must be the game window (MainWindow), which already holds its city.
    explicit GameWidget(QWidget* parent);
    ~GameWidget() override;

    GameWidget(GameWidget const&) = delete;
    GameWidget& operator=(GameWidget const&) = delete;

    void load_icons();
    // The per-tick update: moves the camera for held keys and repaints.
    void loop();
    // How far, in map units, a held camera key moves the camera per tick.
    static int camera_step(float zoom);

    int get_camera_x() const { return camera_x; }
    int get_camera_y() const { return camera_y; }
    float get_zoom() const { return zoom; }
    int get_tick_count() const { return tick_count; }
    City::Coordinates get_hover_cell() const { return hover_cell; }

    // Test and benchmark hooks.
    // The projection of the current camera, zoom and size, for computing where
    // things are drawn.
    MapProjection projection() const;
    // Places the camera and zoom directly, without the keys and the wheel.
    void set_view(int camera_x, int camera_y, float zoom);
    // The memory the building images kept stretched for the frames take.
    qsizetype kept_picture_bytes() const { return scaled_icons.kept_bytes(); }
    // How many building images the frames drawn so far stretched to keep.
    int stretched_pictures() const { return scaled_icons.stretch_count(); }
    // How many frames were drawn anew rather than copied from the kept one.
    int drawn_frames() const { return kept_frame.drawn_count(); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Takes every key typed into the game window, wherever its focus is, and
    // acts on the camera keys alone (see the source).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow* game_window() const;
    void set_camera_key(int key, bool held);
    void release_camera_keys();
    bool is_in_this_window(QObject* receiver) const;

    void describe_statistics(QStringList const& lines);
    void show_information(Building const& building, Qt::MouseButton button) const;

    City* city;
    int grid_size;
    int camera_x = 0;
    int camera_y = 0;
    float zoom = 1.0f;
    bool up_pressed = false;
    bool down_pressed = false;
    bool left_pressed = false;
    bool right_pressed = false;
    int tick_count = 0;
    City::Coordinates hover_cell = {-1, -1};
    building_pictures::Images icons;
    // Filled as frames are drawn.
    ScaledIcons scaled_icons{icons};
    KeptFrame kept_frame;
};

// Sets the painter's pen to the colour of a neighbour link kind (-1 red,
// 0 white, 1 green), 7 pixels wide.
void tsetColor(QPainter& painter, int kind);
