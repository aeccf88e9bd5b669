// The start window: picking the map size, starting a new city, loading a
// saved one, and stepping aside for the game window.

#include "City.h"
#include "WindowTestSupport.h"
#include "mainwindow.h"
#include "menuwindow.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestMenuWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepare_window_tests(); }
    void init();
    void cleanup();

    void starts_on_main_page_with_size_20();
    void size_buttons_stop_at_bounds_data();
    void size_buttons_stop_at_bounds();
    void start_city_opens_new_city_of_chosen_size_data();
    void start_city_opens_new_city_of_chosen_size();
    void load_city_opens_city_from_file();
    void load_city_of_unreadable_file_opens_empty_city();
    void cancelled_load_stays_on_main_page();
    void interface_font_has_comic_stand_in();

private:
    void click(char const* object_name);
    QString shown_size() const { return menu->findChild<QLabel*>(QStringLiteral("label_grid_size"))->text(); }
    QWidget* current_page() const { return menu->findChild<QStackedWidget*>(QStringLiteral("pages"))->currentWidget(); }
    // The one game window the start window opened.
    MainWindow* game() const;

    std::unique_ptr<MenuWindow> menu;
};

void TestMenuWindow::init()
{
    menu = std::make_unique<MenuWindow>();
    menu->show();
}

void TestMenuWindow::cleanup()
{
    close_game_windows();
    menu.reset();
}

void TestMenuWindow::click(char const* object_name)
{
    auto* button = menu->findChild<QAbstractButton*>(QLatin1String(object_name));
    QVERIFY2(button != nullptr, object_name);
    button->click();
}

MainWindow* TestMenuWindow::game() const
{
    QList<MainWindow*> const games = open_game_windows();
    return games.size() == 1 ? games.front() : nullptr;
}

void TestMenuWindow::starts_on_main_page_with_size_20()
{
    QCOMPARE(current_page()->objectName(), QStringLiteral("page_main"));
    QCOMPARE(menu->get_grid_size(), 20);
    QCOMPARE(shown_size(), QStringLiteral("20"));
    // The logo is the apartment picture at four times its size.
    QPixmap const logo = menu->findChild<QLabel*>(QStringLiteral("label_logo"))->pixmap(Qt::ReturnByValue);
    QCOMPARE(logo.size(), QPixmap(QStringLiteral(":/resources/images/apartment.png")).size() * 4);

    click("btn_new");
    QCOMPARE(current_page()->objectName(), QStringLiteral("page_size_selection"));
}

void TestMenuWindow::size_buttons_stop_at_bounds_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("size");
    QTest::newRow("one step up") << "btn_increase_size" << 1 << 22;
    QTest::newRow("five steps up reach 30") << "btn_increase_size" << 5 << 30;
    QTest::newRow("more clicks keep 30") << "btn_increase_size" << 8 << 30;
    QTest::newRow("one step down") << "btn_decrease_size" << 1 << 18;
    QTest::newRow("five steps down reach 10") << "btn_decrease_size" << 5 << 10;
    QTest::newRow("more clicks keep 10") << "btn_decrease_size" << 8 << 10;
}

void TestMenuWindow::size_buttons_stop_at_bounds()
{
    QFETCH(QString, button);
    QFETCH(int, clicks);
    QFETCH(int, size);
    click("btn_new");
    for (int i = 0; i < clicks; ++i) {
        click(button.toLatin1().constData());
        QCOMPARE(shown_size(), QString::number(menu->get_grid_size()));
    }
    QCOMPARE(menu->get_grid_size(), size);
    QCOMPARE(shown_size(), QString::number(size));
}

void TestMenuWindow::start_city_opens_new_city_of_chosen_size_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("size");
    QTest::newRow("default") << "btn_increase_size" << 0 << 20;
    QTest::newRow("smallest") << "btn_decrease_size" << 5 << 10;
    QTest::newRow("largest") << "btn_increase_size" << 5 << 30;
}

void TestMenuWindow::start_city_opens_new_city_of_chosen_size()
{
    QFETCH(QString, button);
    QFETCH(int, clicks);
    QFETCH(int, size);
    click("btn_new");
    for (int i = 0; i < clicks; ++i)
        click(button.toLatin1().constData());
    click("btn_start_game");

    MainWindow* const opened = game();
    QVERIFY(opened != nullptr);
    City const& city = *opened->get_city();
    QCOMPARE(city.get_grid_size(), size);
    QCOMPARE(city.get_budget(), 150);
    QCOMPARE(city.get_turn(), 1);
    QVERIFY(opened->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!menu->isVisible());

    QPointer<MainWindow> watched(opened);
    opened->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(watched.isNull());
}

void TestMenuWindow::load_city_opens_city_from_file()
{
    QTemporaryDir folder;
    QString const path = write_file(folder, QStringLiteral("saved.txt"), "2\n64\n5\n5 19\n1\n3\n0\n");
    QStringList seen;
    answer_next_file_dialog([&](QFileDialog& dialog) {
        seen << dialog.windowTitle() << dialog.nameFilters();
        accept_path(dialog, path);
    });
    click("btn_load");

    QCOMPARE(seen, (QStringList{"Load Saved City.. ", "Text Files (*.txt)"}));
    QVERIFY(game() != nullptr);
    City const& city = *game()->get_city();
    QCOMPARE(city.get_grid_size(), 2);
    QCOMPARE(city.get_budget(), 64);
    QCOMPARE(city.get_turn(), 5);
    QVERIFY(city.get_at({0, 0}) != nullptr);
    QCOMPARE(city.get_at({0, 0})->get_type(), Building::HOUSE);
    QCOMPARE(city.get_at({0, 0})->get_population(), 19);
    QVERIFY(game()->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!menu->isVisible());
}

void TestMenuWindow::load_city_of_unreadable_file_opens_empty_city()
{
    QTemporaryDir folder;
    // The dialog itself refuses missing files; a file vanishing after the
    // choice is what the game can really meet.
    QString const path = folder.filePath(QStringLiteral("gone.txt"));
    answer_next_file_dialog([&](QFileDialog& dialog) { force_path(dialog, path); });
    click("btn_load");

    QVERIFY(game() != nullptr);
    QCOMPARE(game()->get_city()->get_grid_size(), 0);
    QCOMPARE(game()->get_city()->get_budget(), 150);
    QCOMPARE(game()->get_city()->get_turn(), 1);
    game()->main_loop();
}

void TestMenuWindow::cancelled_load_stays_on_main_page()
{
    answer_next_file_dialog(cancel);
    click("btn_load");

    QVERIFY(open_game_windows().isEmpty());
    QVERIFY(menu->isVisible());
    QCOMPARE(current_page()->objectName(), QStringLiteral("page_main"));
}

void TestMenuWindow::interface_font_has_comic_stand_in()
{
    if (QFontDatabase().families().contains(QStringLiteral("Comic Sans MS")))
        QSKIP("Comic Sans MS is installed; no stand-in is needed");
    if (!QFontDatabase().families().contains(QStringLiteral("Comic Neue")))
        QSKIP("the fonts-comic-neue package is not installed");
    auto* title = menu->findChild<QLabel*>(QStringLiteral("label_quillmere"));
    QCOMPARE(title->font().family(), QStringLiteral("Comic Sans MS"));
    QCOMPARE(QFontInfo(title->font()).family(), QStringLiteral("Comic Neue"));
}

QTEST_MAIN(TestMenuWindow)
#include "test_menuwindow.moc"
