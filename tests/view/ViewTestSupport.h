#pragma once

#include "Building.h"
#include "City.h"

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

class GameWidget;
class MainWindow;

// Helpers shared by the map view tests: game windows around small cities
// written as city files, and the map view's own drawing as an image.

QColor const MAP_BACKGROUND = QColor::fromRgb(100, 200, 100);

struct Placement {
    City::Coordinates cell;
    Building::Type type;
};

// A game window, shown, whose tick is stopped so that the test drives the
// map view's ticks itself.
struct GameFixture {
    QTemporaryDir folder;
    std::unique_ptr<MainWindow> window;
    GameWidget* map = nullptr;
    City* city = nullptr;

    GameFixture(int grid_size, int budget, std::vector<Placement> const& buildings = {});
    // The city read from the file.
    explicit GameFixture(std::string const& city_file);
    // Every cell built, the six kinds in diagonal stripes.
    static std::unique_ptr<GameFixture> fully_built(int grid_size);
    ~GameFixture();

private:
    void show(City* played);
};

// The map view's own drawing, without the game window's widgets over it, on
// a screen of the given device pixel ratio and pixel format.
QImage map_image(GameWidget& map, qreal ratio = 1, QImage::Format format = QImage::Format_ARGB32_Premultiplied);

// The map view's frame drawn the plain way: every cell walked, every grid
// line stroked in full and every picture stretched as it is drawn, with
// nothing kept between frames; a picture the view's edge cuts is the same
// picture drawn whole, then cut by the view. The reference a paint must
// match pixel for pixel.
QImage plain_drawing(GameWidget& map, qreal ratio = 1, QImage::Format format = QImage::Format_ARGB32_Premultiplied);

// The pointer moved over the map view to the position, as the mouse moves it.
void move_pointer(GameWidget& map, QPoint position);

// The statistics panel's lines for the city, written here from the city's
// own figures in the panel's words and in decimal, independently of the map
// view.
QStringList expected_statistics_lines(City const& city);

// The colour a translucent fill gives over the map's background.
QColor over_background(QColor const& fill);

// Whether the building image of the type is fully transparent at its pixel.
bool icon_transparent_at(Building::Type type, int x, int y);
