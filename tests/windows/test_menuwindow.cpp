// The start window: picking the map size (as seen, and as a screen reader
// hears it), starting a new city, loading a saved one (and telling the
// player when a file holds no city, or only part of one), and stepping
// aside for the game window.

#include "City.h"
#include "WindowTestSupport.h"
#include "MainWindow.h"
#include "MenuWindow.h"

#include <QAbstractButton>
#include <QAccessible>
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
#include <QTextLayout>
#include <QtTest>

#include <algorithm>
#include <memory>

// Drives the start window through its named child widgets and checks the game window, city or
// message box that results. The fixture builds a fresh window before every test and every data
// row, and afterwards closes the game windows and destroys the start window, so no row sees
// another's chosen size or open windows. Loading tests write a text file into a temporary folder,
// set up the answer to the file dialog and only then click the load button. What happened is then
// read from three places: the open game windows, the start window's visibility and the visible
// message boxes.
class TestMenuWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepare_window_tests(); }
    void init();
    void cleanup();

    void starts_on_main_page_with_size_20();
    void size_buttons_stop_at_bounds_data();
    void size_buttons_stop_at_bounds();
    void size_is_told_to_screen_readers_data();
    void size_is_told_to_screen_readers();
    void start_city_opens_new_city_of_chosen_size_data();
    void start_city_opens_new_city_of_chosen_size();
    void load_city_opens_city_from_file();
    void valid_city_opens_quietly_data();
    void valid_city_opens_quietly();
    void city_that_cannot_be_loaded_is_reported_data();
    void city_that_cannot_be_loaded_is_reported();
    void city_with_lost_cells_opens_with_warning_data();
    void city_with_lost_cells_opens_with_warning();
    void long_path_wraps_only_between_names();
    void cancelled_load_stays_on_main_page();
    void interface_font_has_comic_stand_in();

private:
    void click(char const* object_name);
    // Reads the label's text and not the window's own number, so that comparing it with
    // get_grid_size() checks two separate sources.
    QString shown_size() const { return menu->findChild<QLabel*>(QStringLiteral("label_grid_size"))->text(); }
    QWidget* current_page() const { return menu->findChild<QStackedWidget*>(QStringLiteral("pages"))->currentWidget(); }
    // The one game window the start window opened.
    MainWindow* game() const;
    // Chooses the file in the load dialog: typed and confirmed when it
    // exists, taken without the dialog's checks when it does not.
    void load(QString const& path);

    // Owned by the fixture and replaced by init() for every row, so a pointer to one of its
    // children must not be kept from one test to the next.
    std::unique_ptr<MenuWindow> menu;
};

// Qt Test calls this before every test function and again for every data row, so each starts at
// the default size on the first page.
void TestMenuWindow::init()
{
    menu = std::make_unique<MenuWindow>();
    menu->show();
}

// Runs after a failed row too. A game window left open would be counted by game() in the next row,
// which would then get null instead of the window it opened.
void TestMenuWindow::cleanup()
{
    close_game_windows();
    menu.reset();
}

// Finds the button by object name on whichever page it lies, so renaming a widget breaks the tests
// at run time and not at compile time. A missing button records a failure, but the macro returns
// from this helper only: the calling test runs on to its next check.
void TestMenuWindow::click(char const* object_name)
{
    auto* button = menu->findChild<QAbstractButton*>(QLatin1String(object_name));
    QVERIFY2(button != nullptr, object_name);
    button->click();
}

// Null when no game window is open and also when there are several, so a non-null result proves
// that exactly one was opened. Tests check it before they reach for the city.
MainWindow* TestMenuWindow::game() const
{
    QList<MainWindow*> const games = open_game_windows();
    return games.size() == 1 ? games.front() : nullptr;
}

// The answer is set up before the click, because the click is what opens the dialog.
void TestMenuWindow::load(QString const& path)
{
    bool const exists = QFile::exists(path);
    // Captures by value, so the handler holds its own copy of the path and the result of the
    // existence check made before the dialog opened.
    answer_next_file_dialog([=](QFileDialog& dialog) { exists ? accept_path(dialog, path) : force_path(dialog, path); });
    click("btn_load");
}

namespace {

// A message box with a parent is still a top-level window, so boxes belonging to the start window
// and to a game window are both found here. Hidden boxes are left out: one that was closed but not
// yet deleted does not count.
QList<QMessageBox*> visible_message_boxes()
{
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible())
            boxes.append(box);
    return boxes;
}

// Reads the picture from the program's built-in resources without text mode, so the loader is
// given the unchanged binary content of a real image.
QByteArray picture_bytes()
{
    QFile picture(QStringLiteral(":/resources/images/house.png"));
    return picture.open(QIODevice::ReadOnly) ? picture.readAll() : QByteArray("<no picture>");
}

// Qt 6 made the font database's queries static and deprecated its
// constructor, which Qt 5's member functions need.
QStringList installed_font_families()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QFontDatabase::families();
#else
    // Qt 5 has no static query, so a temporary database object is made just for this call.
    return QFontDatabase().families();
#endif
}

} // namespace

void TestMenuWindow::starts_on_main_page_with_size_20()
{
    QCOMPARE(current_page()->objectName(), QStringLiteral("page_main"));
    QCOMPARE(menu->get_grid_size(), 20);
    QCOMPARE(shown_size(), QStringLiteral("20"));
    // The logo is the apartment picture at four times its size.
    auto* label = menu->findChild<QLabel*>(QStringLiteral("label_logo"));
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QPixmap const logo = label->pixmap();
#else
    // In Qt 5 the plain pixmap() returns a pointer; this overload asks for a value, so that the
    // comparison below is the same for both Qt versions.
    QPixmap const logo = label->pixmap(Qt::ReturnByValue);
#endif
    // Multiplying a QSize scales width and height alike, so the logo covers sixteen times the
    // picture's area.
    QCOMPARE(logo.size(), QPixmap(QStringLiteral(":/resources/images/apartment.png")).size() * 4);

    click("btn_new");
    QCOMPARE(current_page()->objectName(), QStringLiteral("page_size_selection"));
}

// A click changes the size by 2 between 10 and 30. From 20, five clicks up give exactly 30, while
// eight would give 36 without the bound; eight clicks down would give 4 and must stay at 10.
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
        // The temporary byte array lives until the end of the whole statement, so the pointer
        // stays valid during the click.
        click(button.toLatin1().constData());
        // Compared after every click and not only at the end, so a label that lags behind by a
        // step is caught even when the last value happens to agree.
        QCOMPARE(shown_size(), QString::number(menu->get_grid_size()));
    }
    QCOMPARE(menu->get_grid_size(), size);
    QCOMPARE(shown_size(), QString::number(size));
}

// With no clicks the button's name has no effect. The rows past a bound expect the same sentence
// as the bound itself: seven clicks up would be 34 but are heard as 30, "the largest", and six
// down would be 8 but are heard as 10, "the smallest".
void TestMenuWindow::size_is_told_to_screen_readers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("heard");
    QTest::newRow("at start") << "btn_increase_size" << 0 << "Map size: 20 by 20 cells";
    QTest::newRow("one step up") << "btn_increase_size" << 1 << "Map size: 22 by 22 cells";
    QTest::newRow("up to the bound") << "btn_increase_size" << 5 << "Map size: 30 by 30 cells, the largest";
    QTest::newRow("up past the bound") << "btn_increase_size" << 7 << "Map size: 30 by 30 cells, the largest";
    QTest::newRow("one step down") << "btn_decrease_size" << 1 << "Map size: 18 by 18 cells";
    QTest::newRow("down past the bound") << "btn_decrease_size" << 6 << "Map size: 10 by 10 cells, the smallest";
}

// The arrows are named for what they do, and the chosen size is the size
// label's name and both arrows' description; what the screen shows stays
// the bare number beside two pictures.
void TestMenuWindow::size_is_told_to_screen_readers()
{
    QFETCH(QString, button);
    QFETCH(int, clicks);
    QFETCH(QString, heard);
    click("btn_new");
    auto* label = menu->findChild<QLabel*>(QStringLiteral("label_grid_size"));
    auto* smaller = menu->findChild<QAbstractButton*>(QStringLiteral("btn_decrease_size"));
    auto* larger = menu->findChild<QAbstractButton*>(QStringLiteral("btn_increase_size"));
    auto* pressed = menu->findChild<QAbstractButton*>(button);
    for (int i = 0; i < clicks; ++i)
        pressed->click();

    QCOMPARE(QAccessible::queryAccessibleInterface(smaller)->text(QAccessible::Name), QStringLiteral("Smaller map"));
    QCOMPARE(QAccessible::queryAccessibleInterface(larger)->text(QAccessible::Name), QStringLiteral("Larger map"));
    QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), heard);
    QCOMPARE(QAccessible::queryAccessibleInterface(smaller)->text(QAccessible::Description), heard);
    QCOMPARE(QAccessible::queryAccessibleInterface(larger)->text(QAccessible::Description), heard);
    // Splitting at blanks gives "Map", "size:", "20" and so on; field 2 is the first number, which
    // must be all that the visible label shows.
    QCOMPARE(shown_size(), heard.section(QLatin1Char(' '), 2, 2));
    // With no text on the arrows, the names heard above cannot come from a caption.
    QVERIFY(smaller->text().isEmpty());
    QVERIFY(larger->text().isEmpty());
}

// Five clicks are just enough to reach either bound from 20, so the rows cover the default and
// both extremes.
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
    // A new city starts with a budget of 150 in turn 1 whatever its size. The damaged files
    // further down fall back to the same two values.
    QCOMPARE(city.get_budget(), 150);
    QCOMPARE(city.get_turn(), 1);
    // The window must free itself on closing; the steps at the end of this test check that it
    // really does.
    QVERIFY(opened->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!menu->isVisible());

    // A QPointer becomes null when its object is destroyed, so it can be asked after the window is
    // gone, which the plain pointer cannot.
    QPointer<MainWindow> watched(opened);
    opened->close();
    // Closing only posts the deletion, and ordinary event processing at this level would leave it
    // waiting. Asking for the deferred deletions by type carries them out now, for every receiver.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(watched.isNull());
}

void TestMenuWindow::load_city_opens_city_from_file()
{
    QTemporaryDir folder;
    // The numbers are the map size 2, the budget 64 and the turn 5, then the four cells. The first
    // cell takes two numbers, 5 for a house and 19 for its people; the others are 1, 3 and 0.
    QString const path = write_file(folder, QStringLiteral("saved.txt"), "2\n64\n5\n5 19\n1\n3\n0\n");
    QStringList seen;
    // The title and filters are noted while the dialog is open, since they cannot be asked for
    // after it has closed. The list is captured by reference, so the handler has to run before
    // this test returns.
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
    // Checked first, because the next two lines dereference the cell.
    QVERIFY(city.get_at({0, 0}) != nullptr);
    QCOMPARE(city.get_at({0, 0})->get_type(), Building::HOUSE);
    QCOMPARE(city.get_at({0, 0})->get_population(), 19);
    QVERIFY(game()->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!menu->isVisible());
    QVERIFY(visible_message_boxes().isEmpty());
}

// Line ends, blanks and carriage returns all separate numbers equally, and text after the last
// cell is ignored without a warning. The last row loads a map of the largest size that the start
// window offers.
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
    // One tick of the game must not bring up a late message either.
    game()->main_loop();
    QVERIFY(visible_message_boxes().isEmpty());
}

// The reason column holds only a part of the message. A size of 0 has a reason of its own, apart
// from the sizes out of range such as 5000 and -2.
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

// A failed load must open no game window and leave the start window in place, with a single box
// that belongs to it. Afterwards a good file is loaded from the same window, to show that the
// failure leaves nothing behind.
void TestMenuWindow::city_that_cannot_be_loaded_is_reported()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    // Comparing with a QByteArray compares the characters of the tag and not two pointers. Only
    // the "missing file" row gets a path that was never written, which makes load() force it past
    // the dialog.
    QString const path = QTest::currentDataTag() == QByteArray("missing file") ? folder.filePath(name)
                                                                                : write_file(folder, name, text);
    load(path);

    QVERIFY(open_game_windows().isEmpty());
    QVERIFY(menu->isVisible());
    QList<QMessageBox*> const boxes = visible_message_boxes();
    QCOMPARE(boxes.size(), 1);
    // The box may delete itself once closed, so it is watched through a QPointer and tested for
    // null before it is asked whether it is visible.
    QPointer<QMessageBox> box = boxes.front();
    QCOMPARE(box->parentWidget(), menu.get());
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QVERIFY2(as_read(box->text()).startsWith(QStringLiteral("No city could be loaded from %1.\n\n")
                                                 .arg(QDir::toNativeSeparators(path))),
             qPrintable(box->text()));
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

// An unknown building number costs only its own cell: after "5 19 1 9 0" the final 0 is still
// read, so 1 of 4 is lost. A word stops the reading: after "5 19 clinic 3 0" the 3 and the 0 are
// lost with it, so 3 of 4 are. A missing budget becomes 150 and a missing turn 1, and the message
// says which of them was read. The wording also changes for a single lost cell and for a map with
// only one cell.
void TestMenuWindow::city_with_lost_cells_opens_with_warning_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("lost");
    QTest::addColumn<int>("budget");
    QTest::addColumn<int>("turn");
    QTest::newRow("file ends early") << QByteArray("2\n64\n5\n5 19\n")
                                     << "3 of its 4 cells could not be read and stand empty." << 64 << 5;
    QTest::newRow("unknown building number") << QByteArray("2 64 5 5 19 1 9 0")
                                             << "1 of its 4 cells could not be read and stands empty." << 64 << 5;
    QTest::newRow("a word among the cells") << QByteArray("2 64 5 5 19 clinic 3 0")
                                            << "3 of its 4 cells could not be read and stand empty." << 64 << 5;
    QTest::newRow("ends after the money")
        << QByteArray("2\n64\n")
        << "4 of its 4 cells could not be read and stand empty. Its turn could not be read either; it is that "
           "of a new city. Its money was read."
        << 64 << 1;
    QTest::newRow("no money or turn")
        << QByteArray("2\n")
        << "4 of its 4 cells could not be read and stand empty. Its money and turn could not be read either; "
           "they are those of a new city."
        << 150 << 1;
    QTest::newRow("the only cell lost") << QByteArray("1\n64\n5\n")
                                        << "Its only cell could not be read and stands empty." << 64 << 5;
    QTest::newRow("the only cell and the turn lost")
        << QByteArray("1 64 fifth")
        << "Its only cell could not be read and stands empty. Its turn could not be read either; it is that of a "
           "new city. Its money was read."
        << 64 << 1;
}

// Unlike a file that cannot be loaded at all, a damaged one still opens its game. The start window
// is hidden by then, so the warning must belong to the game window.
void TestMenuWindow::city_with_lost_cells_opens_with_warning()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, lost);
    QFETCH(int, budget);
    QFETCH(int, turn);
    QTemporaryDir folder;
    QString const path = write_file(folder, QStringLiteral("damaged.txt"), text);
    load(path);

    QVERIFY(game() != nullptr);
    City const& city = *game()->get_city();
    QCOMPARE(city.get_budget(), budget);
    QCOMPARE(city.get_turn(), turn);
    QVERIFY(!menu->isVisible());
    QList<QMessageBox*> const boxes = visible_message_boxes();
    QCOMPARE(boxes.size(), 1);
    QMessageBox const* box = boxes.front();
    QCOMPARE(box->parentWidget(), game());
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    QCOMPARE(box->icon(), QMessageBox::Warning);
    // Both values go into one arg() call, which fills the places in a single pass. With two
    // chained calls, a "%2" inside the path would itself be replaced.
    QCOMPARE(as_read(box->text()), QStringLiteral("Part of the city in %1 could not be read.\n\n%2\n\n"
                                                  "Saving over the file keeps only what was read.")
                                       .arg(QDir::toNativeSeparators(path), lost));
}

// A path wraps after a "/" where the box is narrow, and a name never
// breaks, at its blanks and hyphens neither. The box's text is laid out as
// its label lays it out, word-wrapped in the box's font, at widths where the
// prose and the path must both wrap.
void TestMenuWindow::long_path_wraps_only_between_names()
{
    QTemporaryDir folder;
    // The folder names contain blanks, hyphens and brackets, places where ordinary word wrapping
    // could split them.
    QString const inner = QStringLiteral("My Saved Cities/the-old-town (copy)");
    QVERIFY(QDir(folder.path()).mkpath(inner));
    // The file ends after the budget, so the city opens with the warning box, whose text contains
    // the path.
    QString const path = write_file(folder, inner + QStringLiteral("/a city by the river.txt"), "2\n64\n");
    load(path);

    QList<QMessageBox*> const boxes = visible_message_boxes();
    QCOMPARE(boxes.size(), 1);
    QString const shown = boxes.front()->text();
    // An absolute path that starts with a separator would give an empty first part, which every
    // line contains; such parts are skipped.
    QStringList const names = QDir::toNativeSeparators(path).split(QDir::separator(), Qt::SkipEmptyParts);
    for (int width : {120, 200, 320}) {
        QTextLayout layout(shown, boxes.front()->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        // createLine() returns an invalid line once the text is used up, which ends the loop.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width has to be set before the line's start and length are read and before the
            // next line is created, because it decides how much text the line takes.
            line.setLineWidth(width);
            lines << as_read(shown.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
        int lines_in_path = 0;
        for (QString const& name : names) {
            auto const holds_name = [&name](QString const& line) { return line.contains(name); };
            // A name split between two lines is contained in neither, so finding it whole on one
            // line shows that it was not broken.
            QVERIFY2(std::any_of(lines.begin(), lines.end(), holds_name),
                     qPrintable(QStringLiteral("%1 is cut at width %2: %3").arg(name).arg(width).arg(lines.join('|'))));
            lines_in_path += int(std::count_if(lines.begin(), lines.end(), holds_name));
        }
        // Each name on a line of its own at the narrowest width: the path
        // does wrap, and only after its separators.
        if (width == 120)
            QCOMPARE(lines_in_path, names.size());
    }
}

// Cancelling is not an error: the player is back where the click was made, with no game opened.
void TestMenuWindow::cancelled_load_stays_on_main_page()
{
    answer_next_file_dialog(cancel);
    click("btn_load");

    QVERIFY(open_game_windows().isEmpty());
    QVERIFY(menu->isVisible());
    QCOMPARE(current_page()->objectName(), QStringLiteral("page_main"));
}

// Runs only where Comic Sans MS is missing and Comic Neue is installed; on other machines the
// outcome would say nothing about the substitution, so the test is skipped.
void TestMenuWindow::interface_font_has_comic_stand_in()
{
    if (installed_font_families().contains(QStringLiteral("Comic Sans MS")))
        QSKIP("Comic Sans MS is installed; no stand-in is needed");
    if (!installed_font_families().contains(QStringLiteral("Comic Neue")))
        QSKIP("the fonts-comic-neue package is not installed");
    auto* title = menu->findChild<QLabel*>(QStringLiteral("label_quillmere"));
    // QFont gives the family that was asked for, while QFontInfo gives the one really used.
    // Checking both shows that the label still asks for Comic Sans MS and that Comic Neue is what
    // gets drawn.
    QCOMPARE(title->font().family(), QStringLiteral("Comic Sans MS"));
    QCOMPARE(QFontInfo(title->font()).family(), QStringLiteral("Comic Neue"));
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMenuWindow)
#include "test_menuwindow.moc"
