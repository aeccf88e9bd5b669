// The start window: picking the map size, starting a new city, loading a
// saved one (and telling the player when a file holds no city, or only part
// of one), and stepping aside for the game window.

#include "City.h"
#include "WindowTestSupport.h"
#include "MainWindow.h"
#include "MenuWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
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
    void valid_city_opens_quietly_data();
    void valid_city_opens_quietly();
    void city_that_cannot_be_loaded_is_reported_data();
    void city_that_cannot_be_loaded_is_reported();
    void city_with_lost_cells_opens_with_warning_data();
    void city_with_lost_cells_opens_with_warning();
    void cancelled_load_stays_on_main_page();
    void interface_font_has_comic_stand_in();

private:
    void click(char const* object_name);
    QString shown_size() const { return menu->findChild<QLabel*>(QStringLiteral("label_grid_size"))->text(); }
    QWidget* current_page() const { return menu->findChild<QStackedWidget*>(QStringLiteral("pages"))->currentWidget(); }
    // The one game window the start window opened.
    MainWindow* game() const;
    // Chooses the file in the load dialog: typed and confirmed when it
    // exists, taken without the dialog's checks when it does not.
    void load(QString const& path);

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

void TestMenuWindow::load(QString const& path)
{
    bool const exists = QFile::exists(path);
    answer_next_file_dialog([=](QFileDialog& dialog) { exists ? accept_path(dialog, path) : force_path(dialog, path); });
    click("btn_load");
}

namespace {

QList<QMessageBox*> visible_message_boxes()
{
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible())
            boxes.append(box);
    return boxes;
}

QByteArray picture_bytes()
{
    QFile picture(QStringLiteral(":/resources/images/house.png"));
    return picture.open(QIODevice::ReadOnly) ? picture.readAll() : QByteArray("<no picture>");
}

} // namespace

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
    QVERIFY(visible_message_boxes().isEmpty());
}

void TestMenuWindow::valid_city_opens_quietly_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("size");
    QTest::newRow("worked example") << QByteArray("2\n64\n5\n5 19\n1\n3\n0\n") << 2;
    QTest::newRow("one line, carriage returns") << QByteArray("2 64 5 5 19 1 3 0\r\n") << 2;
    QTest::newRow("anything after the last cell") << QByteArray("2 64 5 5 19 1 3 0 notes") << 2;
    QTest::newRow("largest new city") << empty_city_text(30, 150) << 30;
}

void TestMenuWindow::valid_city_opens_quietly()
{
    QFETCH(QByteArray, text);
    QFETCH(int, size);
    QTemporaryDir folder;
    load(write_file(folder, QStringLiteral("city.txt"), text));

    QVERIFY(game() != nullptr);
    QCOMPARE(game()->get_city()->get_grid_size(), size);
    QVERIFY(!menu->isVisible());
    QVERIFY(visible_message_boxes().isEmpty());
    game()->main_loop();
    QVERIFY(visible_message_boxes().isEmpty());
}

void TestMenuWindow::city_that_cannot_be_loaded_is_reported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("reason");
    // The dialog itself refuses missing files; a file vanishing after the
    // choice is what the game can really meet.
    QTest::newRow("missing file") << "gone.txt" << QByteArray() << "cannot be opened";
    QTest::newRow("empty file") << "empty.txt" << QByteArray() << "The file is empty.";
    QTest::newRow("a password file") << "passwd" << QByteArray("root:x:0:0:root:/root:/bin/bash\n")
                                     << "does not begin with numbers";
    QTest::newRow("a picture") << "house.png" << picture_bytes() << "does not begin with numbers";
    QTest::newRow("map too large") << "huge.txt" << QByteArray("5000 150 1") << "map size is out of range";
    QTest::newRow("negative map size") << "negative.txt" << QByteArray("-2 150 1") << "map size is out of range";
    QTest::newRow("map of no cells") << "nothing.txt" << QByteArray("0\n150\n1\n") << "nothing to play";
}

void TestMenuWindow::city_that_cannot_be_loaded_is_reported()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    QString const path = QTest::currentDataTag() == QByteArray("missing file") ? folder.filePath(name)
                                                                                : write_file(folder, name, text);
    load(path);

    QVERIFY(open_game_windows().isEmpty());
    QVERIFY(menu->isVisible());
    QList<QMessageBox*> const boxes = visible_message_boxes();
    QCOMPARE(boxes.size(), 1);
    QPointer<QMessageBox> box = boxes.front();
    QCOMPARE(box->parentWidget(), menu.get());
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QVERIFY2(box->text().contains(QDir::toNativeSeparators(path)), qPrintable(box->text()));
    QVERIFY2(box->text().contains(reason), qPrintable(box->text()));

    // Enter closes it, and the player can choose again. The press alone
    // closes the box, whose window then goes, so no release is sent.
    QTest::keyPress(box->windowHandle(), Qt::Key_Return);
    QTRY_VERIFY(box.isNull() || !box->isVisible());
    QVERIFY(menu->isVisible());
    load(write_file(folder, QStringLiteral("good.txt"), empty_city_text(10, 150)));
    QVERIFY(game() != nullptr);
    QCOMPARE(game()->get_city()->get_grid_size(), 10);
}

void TestMenuWindow::city_with_lost_cells_opens_with_warning_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("figuresLost");
    QTest::newRow("file ends early") << QByteArray("2\n64\n5\n5 19\n") << "3 of its 4 cells could not be read and stand empty" << false;
    QTest::newRow("unknown building number") << QByteArray("2 64 5 5 19 1 9 0") << "1 of its 4 cells could not be read and stands empty" << false;
    QTest::newRow("a word among the cells") << QByteArray("2 64 5 5 19 clinic 3 0") << "3 of its 4 cells" << false;
    QTest::newRow("no money or turn") << QByteArray("2 64") << "4 of its 4 cells" << true;
}

void TestMenuWindow::city_with_lost_cells_opens_with_warning()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, count);
    QFETCH(bool, figuresLost);
    QTemporaryDir folder;
    QString const path = write_file(folder, QStringLiteral("damaged.txt"), text);
    load(path);

    QVERIFY(game() != nullptr);
    QCOMPARE(game()->get_city()->get_grid_size(), 2);
    QVERIFY(!menu->isVisible());
    QList<QMessageBox*> const boxes = visible_message_boxes();
    QCOMPARE(boxes.size(), 1);
    QMessageBox const* box = boxes.front();
    QCOMPARE(box->parentWidget(), game());
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QVERIFY2(box->text().contains(QDir::toNativeSeparators(path)), qPrintable(box->text()));
    QVERIFY2(box->text().contains(count), qPrintable(box->text()));
    QCOMPARE(box->text().contains(QStringLiteral("money and turn")), figuresLost);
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
