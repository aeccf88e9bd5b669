// Opens and closes many game windows, new and loaded cities, some with
// information boxes still open when the window goes, and checks that each
// window takes its city, its boxes and all its widgets with it. The leak check
// itself is LeakSanitizer's, in the sanitizer build: anything a closed window
// left behind is reported at exit.
//
// QUILLMERE_LIFETIME_WINDOWS sets how many windows to open.

#include "InterfaceFont.h"
#include "GameWidget.h"
#include "MainWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int DEFAULT_WINDOWS = 100;
constexpr int TICKS_PER_WINDOW = 3;

int window_count()
{
    bool ok = false;
    int const count = qEnvironmentVariable("QUILLMERE_LIFETIME_WINDOWS").toInt(&ok);
    return ok && count > 0 ? count : DEFAULT_WINDOWS;
}

// The cell a building stands in, so that its information can be opened.
City::Coordinates center_cell(int grid_size) { return {grid_size / 2, grid_size / 2}; }

// A played city, with a home at the centre cell and buildings around it.
City* played_city(int grid_size)
{
    auto* city = new City(grid_size);
    City::Coordinates const c = center_cell(grid_size);
    city->construct_at(Building::HOUSE, c);
    city->construct_at(Building::CLINIC, {c.x + 1, c.y});
    city->construct_at(Building::SILVER_MINE, {c.x, c.y + 1});
    city->move_to_next_turn();
    return city;
}

QList<QMessageBox*> boxes_of(MainWindow& window)
{
    return window.findChildren<QMessageBox*>();
}

} // namespace

class LifetimeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        substitute_interface_font();
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(folder.isValid());
        // Saved cities of a few sizes to load, each with a building at the
        // centre so an information box can be opened on it.
        for (int size : {10, 20, 30}) {
            City* city = played_city(size);
            QString const path = folder.filePath(QStringLiteral("city-%1.txt").arg(size));
            QVERIFY(city->save(path.toStdString()));
            delete city;
            saved_cities << path;
        }
    }

    void windows_leave_nothing_behind()
    {
        int const windows = window_count();
        int const top_levels_before = QApplication::topLevelWidgets().size();
        int boxes_opened = 0;
        for (int index = 0; index < windows; ++index) {
            bool const loaded = index % 2 == 1;
            int const size = 10 + (index % 11) * 2;
            City* city = loaded ? new City(saved_cities[index % saved_cities.size()].toStdString())
                                : (index % 4 == 0 ? played_city(size) : new City(size));
            int const grid_size = city->get_grid_size();
            QVERIFY(grid_size > 0);

            auto* window = new MainWindow(city);
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            for (int tick = 0; tick < TICKS_PER_WINDOW; ++tick)
                window->main_loop();

            // Every third window keeps information boxes open when it closes:
            // a left and a right click on the building in the centre cell.
            bool const with_boxes = index % 3 == 0 && !city->is_empty_at(center_cell(grid_size));
            if (with_boxes) {
                auto* view = dynamic_cast<GameWidget*>(window->centralWidget());
                QVERIFY(view != nullptr);
                QPoint const at = view->projection().cell_center(center_cell(grid_size));
                QTest::mouseClick(view, Qt::LeftButton, {}, at);
                QTest::mouseClick(view, Qt::RightButton, {}, at);
                QCOMPARE(boxes_of(*window).size(), 2);
                boxes_opened += 2;
            }

            QPointer<MainWindow> const window_alive(window);
            QList<QPointer<QWidget>> parts;
            for (QWidget* widget : window->findChildren<QWidget*>())
                parts << widget;
            QVERIFY(window->close());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(window_alive.isNull(), qPrintable(QStringLiteral("window %1").arg(index)));
            for (QPointer<QWidget> const& part : parts)
                QVERIFY2(part.isNull(), qPrintable(QStringLiteral("a widget of window %1").arg(index)));
        }
        QCOMPARE(QApplication::topLevelWidgets().size(), top_levels_before);
        qInfo("opened and closed %d game windows, %d information boxes among them", windows,
              boxes_opened);
    }

private:
    QTemporaryDir folder;
    QStringList saved_cities;
};

QTEST_MAIN(LifetimeTest)
#include "test_lifetime.moc"
