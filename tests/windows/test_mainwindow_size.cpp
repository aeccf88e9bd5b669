// The game window's size: it opens at its full size and cannot be made so
// small that a button of the top bar, the side menu or the save button loses
// part of its text or picture.

#include "City.h"
#include "HighDensity.h"
#include "WindowTestSupport.h"
#include "MainWindow.h"

#include <QAbstractButton>
#include <QTimer>
#include <QtTest>

#include <memory>

class TestMainWindowSize : public QObject {
    Q_OBJECT

public:
    // The game's own scaling, so that the run at 144 dpi scales like the game.
    static void initMain() { enable_high_density_scaling(); }

private slots:
    void initTestCase() { prepare_window_tests(); }

    void opensAtItsFullSize();
    void buttonsStayWholeWhenShrunk_data();
    void buttonsStayWholeWhenShrunk();
};

namespace {

QSize const INITIAL_SIZE(1528, 948);
// Far more ticks than the side menu's slide needs.
constexpr int TICK_LIMIT = 100;

std::unique_ptr<MainWindow> shown_game_window()
{
    auto window = std::make_unique<MainWindow>(new City(10));
    // The test ticks the window itself.
    window->findChild<QTimer*>()->stop();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qFatal("the game window was never shown");
    return window;
}

} // namespace

void TestMainWindowSize::opensAtItsFullSize()
{
    std::unique_ptr<MainWindow> const window = shown_game_window();
    QCOMPARE(window->size(), INITIAL_SIZE);
    QVERIFY(window->minimumWidth() <= INITIAL_SIZE.width());
    QVERIFY(window->minimumHeight() <= INITIAL_SIZE.height());
}

void TestMainWindowSize::buttonsStayWholeWhenShrunk_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::newRow("far too small") << QSize(1, 1);
    QTest::newRow("narrow") << QSize(1, INITIAL_SIZE.height());
    QTest::newRow("low") << QSize(INITIAL_SIZE.width(), 1);
    QTest::newRow("a little smaller") << INITIAL_SIZE - QSize(300, 100);
}

// Each button shown at least at the size its text and picture need, and not
// cut by the window's edge, the sliding panel's edge or another widget.
void TestMainWindowSize::buttonsStayWholeWhenShrunk()
{
    QFETCH(QSize, asked);
    std::unique_ptr<MainWindow> const window = shown_game_window();
    window->resize(asked);
    QCOMPARE(window->size(), asked.expandedTo(window->minimumSize()));

    window->set_side_menu_status(MainWindow::OPENING);
    for (int tick = 0; tick < TICK_LIMIT && window->get_side_menu_status() != MainWindow::SHOWN; ++tick) {
        window->main_loop();
        // The layouts follow the menu's new width between ticks, as in play.
        QCoreApplication::processEvents();
    }
    QCOMPARE(window->get_side_menu_status(), MainWindow::SHOWN);

    QList<QAbstractButton*> const buttons = window->findChildren<QAbstractButton*>();
    QCOMPARE(buttons.size(), 13);  // four in the top bar, eight tools, save
    for (QAbstractButton const* button : buttons) {
        QString const name = button->objectName();
        QVERIFY2(button->width() >= button->sizeHint().width() && button->height() >= button->sizeHint().height(),
                 qPrintable(QStringLiteral("%1 is squeezed").arg(name)));
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) <= button->contentsRect().width(),
                 qPrintable(QStringLiteral("%1 cuts its text").arg(name)));
        QVERIFY2(button->visibleRegion() == QRegion(button->rect()),
                 qPrintable(QStringLiteral("%1 is partly hidden").arg(name)));
    }
}

QTEST_MAIN(TestMainWindowSize)
#include "test_mainwindow_size.moc"
