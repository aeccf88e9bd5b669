// The camera keys reach the map view through the window system from whatever
// has the focus in the active game window, and never take keys meant for
// another window: dialogs and information boxes must still be typed into.
// No other key does anything in the game window, whichever button was
// clicked last: Space, Enter or Tab must not end a turn or open a dialog.
// Keys go in through each window's QWindow, as the window system delivers
// them, since events sent straight to a widget would pass any grab by.

#include "ViewTestSupport.h"
#include "GameWidget.h"
#include "MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

class TestMapKeyboard : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cameraKeyOnActiveGameWindow_data();
    void cameraKeyOnActiveGameWindow();
    void informationBoxTakesItsKeys_data();
    void informationBoxTakesItsKeys();
    void otherWindowKeepsItsTyping();
    void deactivationLetsGoOfHeldKeys();
    void otherKeysDoNothing_data();
    void otherKeysDoNothing();
    void saveDialogTakesItsKeys();

private:
    void activate(QWidget& window);
    // Clicks the game window's button as the player does, through the window.
    void click_button(char const* object_name);
    std::unique_ptr<GameFixture> game;
};

constexpr City::Coordinates HOUSE_CELL = {5, 5};

void TestMapKeyboard::activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

void TestMapKeyboard::init()
{
    game = std::make_unique<GameFixture>(10, 1000, std::vector<Placement>{{HOUSE_CELL, Building::HOUSE}});
    activate(*game->window);
}

void TestMapKeyboard::cleanup() { game.reset(); }

void TestMapKeyboard::click_button(char const* object_name)
{
    auto* button = game->window->findChild<QAbstractButton*>(QLatin1String(object_name));
    QVERIFY2(button != nullptr && button->isVisible(), object_name);
    QPoint const centre = button->mapTo(game->window.get(), button->rect().center());
    QTest::mouseClick(game->window->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
}

namespace {

// The save dialog blocks in a loop of its own; this answers every file
// dialog that opens while it lives, and counts them.
class FileDialogWatch {
public:
    explicit FileDialogWatch(std::function<void(QFileDialog&)> answer)
    {
        QObject::connect(&poll, &QTimer::timeout, [this, answer] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                if (dialog != answered) {
                    answered = dialog;
                    ++opened;
                    answer(*dialog);
                }
            }
        });
        poll.start(POLL_MS);
    }
    int opened = 0;

private:
    static constexpr int POLL_MS = 10;
    QTimer poll;
    QPointer<QFileDialog> answered;
};

} // namespace

void TestMapKeyboard::cameraKeyOnActiveGameWindow_data()
{
    QTest::addColumn<bool>("button_focused");
    QTest::newRow("nothing focused") << false;
    QTest::newRow("a button of the window focused") << true;
}

void TestMapKeyboard::cameraKeyOnActiveGameWindow()
{
    QFETCH(bool, button_focused);
    if (button_focused) {
        auto* button = game->window->findChild<QPushButton*>();
        QVERIFY(button != nullptr);
        button->setFocus();
    }
    QTest::keyPress(game->window->windowHandle(), Qt::Key_W);
    game->map->loop();
    QCOMPARE(game->map->get_camera_y(), -15);
    QTest::keyRelease(game->window->windowHandle(), Qt::Key_W);
    game->map->loop();
    QCOMPARE(game->map->get_camera_y(), -15);
}

void TestMapKeyboard::informationBoxTakesItsKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Enter") << int(Qt::Key_Return);
}

void TestMapKeyboard::informationBoxTakesItsKeys()
{
    QFETCH(int, key);
    QPoint const house = game->map->projection().cell_center(HOUSE_CELL);
    QTest::mouseClick(game->map, Qt::LeftButton, Qt::NoModifier, house);
    QPointer<QMessageBox> box = game->window->findChild<QMessageBox*>();
    QVERIFY(box);
    activate(*box);

    QTest::keyClick(box->windowHandle(), Qt::Key_S);
    // The press alone closes the box, which then goes away with its window,
    // so there is nothing left to take the release.
    QTest::keyPress(box->windowHandle(), static_cast<Qt::Key>(key));
    QTRY_VERIFY(box.isNull() || !box->isVisible());
    game->map->loop();
    QCOMPARE(game->map->get_camera_y(), 0);
}

void TestMapKeyboard::otherWindowKeepsItsTyping()
{
    QLineEdit other;
    activate(other);
    for (char key : {'w', 'a', 's', 'd'})
        QTest::keyClick(other.windowHandle(), key);
    QCOMPARE(other.text(), QStringLiteral("wasd"));
    game->map->loop();
    QCOMPARE(game->map->get_camera_x(), 0);
    QCOMPARE(game->map->get_camera_y(), 0);
}

void TestMapKeyboard::deactivationLetsGoOfHeldKeys()
{
    QTest::keyPress(game->window->windowHandle(), Qt::Key_D);
    game->map->loop();
    QCOMPARE(game->map->get_camera_x(), 15);

    QLineEdit other;
    activate(other);
    game->map->loop();
    QCOMPARE(game->map->get_camera_x(), 15);
    // The release lands in the other window; the camera must stay put anyway.
    QTest::keyRelease(other.windowHandle(), Qt::Key_D);
    activate(*game->window);
    game->map->loop();
    QCOMPARE(game->map->get_camera_x(), 15);
}

void TestMapKeyboard::otherKeysDoNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("focusForced");
    int const space = Qt::Key_Space, tab = Qt::Key_Tab, back = Qt::Key_Backtab, enter = Qt::Key_Return;
    QTest::newRow("Enter, Space after Next") << "btn_next" << QList<int>{enter, Qt::Key_Enter, space} << false;
    QTest::newRow("Tab, Space after Next") << "btn_next" << QList<int>{tab, space, tab, space} << false;
    QTest::newRow("Tab, Enter, Space after an overlay") << "btn_overlay_type" << QList<int>{tab, enter, space} << false;
    QTest::newRow("Backtab, Space after an overlay") << "btn_overlay_neighbor" << QList<int>{back, space} << false;
    QTest::newRow("Enter, Space after Save") << "btn_save_game" << QList<int>{enter, space} << false;
    QTest::newRow("Backtab, Space after Save") << "btn_save_game" << QList<int>{back, space} << false;
    QTest::newRow("Escape, arrows, letters, digits, Space after Next")
        << "btn_next"
        << QList<int>{Qt::Key_Escape, Qt::Key_Up, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_N, Qt::Key_1, space} << false;
    // Buttons here never take the focus when clicked; should one hold it
    // all the same, its keys still go nowhere.
    QTest::newRow("Enter, Tab, Space on a button holding the focus")
        << "btn_next" << QList<int>{enter, tab, space} << true;
    QTest::newRow("Space on Save holding the focus") << "btn_save_game" << QList<int>{space} << true;
}

void TestMapKeyboard::otherKeysDoNothing()
{
    QFETCH(QString, button);
    QFETCH(QList<int>, keys);
    QFETCH(bool, focusForced);
    FileDialogWatch dialogs([](QFileDialog& dialog) { dialog.reject(); });
    click_button(button.toLatin1().constData());
    // A closed save dialog hands the keyboard back to the game window.
    activate(*game->window);
    if (focusForced)
        game->window->findChild<QWidget*>(button)->setFocus();
    int const turn = game->city->get_turn();
    MainWindow::OverlayButton const overlay = game->window->get_selected_overlay_button();
    MainWindow::SideMenuButton const tool = game->window->get_selected_side_menu_button();
    int const opened = dialogs.opened;

    QWindow* const typed_into = game->window->windowHandle();
    for (int key : keys) {
        Qt::KeyboardModifiers const modifiers = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::keyClick(typed_into, static_cast<Qt::Key>(key), modifiers);
    }
    QCOMPARE(game->city->get_turn(), turn);
    QCOMPARE(game->window->get_selected_overlay_button(), overlay);
    QCOMPARE(game->window->get_selected_side_menu_button(), tool);
    QCOMPARE(dialogs.opened, opened);
    game->map->loop();
    QCOMPARE(game->map->get_camera_x(), 0);
    QCOMPARE(game->map->get_camera_y(), 0);

    // The camera keys still work after all that.
    QTest::keyPress(typed_into, Qt::Key_W);
    game->map->loop();
    QCOMPARE(game->map->get_camera_y(), -15);
    QTest::keyRelease(typed_into, Qt::Key_W);
}

void TestMapKeyboard::saveDialogTakesItsKeys()
{
    QString typed;
    FileDialogWatch dialogs([&typed](QFileDialog& dialog) {
        for (char key : {'w', 'a', 's', 'd', 'x'})
            QTest::keyClick(dialog.windowHandle(), key);
        if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            typed = name->text();
        // The press closes the dialog; its window goes with it.
        QTest::keyPress(dialog.windowHandle(), Qt::Key_Escape);
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
    });
    click_button("btn_save_game");
    QCOMPARE(dialogs.opened, 1);
    QCOMPARE(typed, QStringLiteral("wasdx"));
    game->map->loop();
    QCOMPARE(game->map->get_camera_x(), 0);
    QCOMPARE(game->map->get_camera_y(), 0);
}

QTEST_MAIN(TestMapKeyboard)
#include "test_map_keyboard.moc"
