// The map view draws only what can be seen, draws straight lines as fills and
// copies ready-stretched building images; no shortcut may change a pixel.
// Each case compares a paint with the plain drawing that walks every cell,
// strokes every line in full and stretches every image as it draws it.

#include "ViewTestSupport.h"
#include "GameWidget.h"
#include "MainWindow.h"

#include <QMouseEvent>
#include <QTest>

Q_DECLARE_METATYPE(MainWindow::OverlayButton)

class TestMapCulling : public QObject {
    Q_OBJECT

private slots:
    void matchesWholeGrid_data();
    void matchesWholeGrid();
};

void TestMapCulling::matchesWholeGrid_data()
{
    QTest::addColumn<int>("grid_size");
    QTest::addColumn<int>("camera_x");
    QTest::addColumn<int>("camera_y");
    QTest::addColumn<float>("zoom");

    struct View {
        char const* name;
        int grid_size;
        int camera_x;
        int camera_y;
        float zoom;
    };
    View const views[] = {
        {"whole grid in view", 30, 0, 0, 1.0f},
        {"tiny cells", 30, 0, 0, 0.1f},
        {"huge cells", 30, 0, 0, 10.0f},
        {"odd size, odd camera", 11, 37, -53, 1.1814f},
        {"left edge cut", 30, -1490, 0, 1.0f},
        {"bottom right corner cut", 30, 1480, 1320, 10.0f},
        {"top left corner near", 30, -1560, -1530, 2.5f},
        {"grid beyond the right", 30, -3000, 0, 1.0f},
        {"grid far away", 30, 900000, -900000, 0.1f},
        {"large grid, middle", 200, 123, -456, 1.0f},
        {"large grid, tiny cells", 200, 5000, 5000, 0.1f},
        {"single cell", 1, 0, 0, 3.0f},
        {"no cells", 0, 0, 0, 1.0f},
    };
    for (View const& view : views)
        QTest::newRow(view.name) << view.grid_size << view.camera_x << view.camera_y << view.zoom;
}

void TestMapCulling::matchesWholeGrid()
{
    QFETCH(int, grid_size);
    QFETCH(int, camera_x);
    QFETCH(int, camera_y);
    QFETCH(float, zoom);

    auto game = GameFixture::fully_built(grid_size);
    game->map->set_view(camera_x, camera_y, zoom);
    // Leave a building-free cell under the pointer, so the preview shows too.
    game->window->on_side_menu_button_clicked(MainWindow::DESTRUCT);
    QPoint const pointer(game->map->width() / 3, game->map->height() / 2);
    QMouseEvent move(QEvent::MouseMove, pointer, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(game->map, &move);

    for (MainWindow::OverlayButton overlay : {MainWindow::NORMAL, MainWindow::TYPE, MainWindow::NEIGHBOR}) {
        game->window->on_overlay_button_clicked(overlay);
        QImage const painted = map_image(*game->map);
        QImage const plain = game->map->render_whole_grid();
        QCOMPARE(painted.size(), plain.size());
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                if (painted.pixel(x, y) != plain.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("overlay %1: pixel (%2, %3) is %4, plainly drawn %5")
                                         .arg(overlay).arg(x).arg(y)
                                         .arg(painted.pixel(x, y), 8, 16)
                                         .arg(plain.pixel(x, y), 8, 16)));
            }
        }
    }
}

QTEST_MAIN(TestMapCulling)
#include "test_map_culling.moc"
