// The camera keys reach the map view through the window system from whatever
// has the focus in the active game window, and never take keys meant for
// another window: dialogs and information boxes must still be typed into.
// Keys go in through each window's QWindow, as the window system delivers
// them, since events sent straight to a widget would pass any grab by.

#include "ViewTestSupport.h"
#include "gamewidget.h"
#include "mainwindow.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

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

private:
    void activate(QWidget& window);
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

QTEST_MAIN(TestMapKeyboard)
#include "test_map_keyboard.moc"
