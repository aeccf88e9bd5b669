// The game's style copies the panels of push buttons instead of drawing them
// every frame; a button must look exactly as the platform's style draws it,
// in each of the colours and states the game gives it, and on a high-density
// screen too (a second run at 192 dpi).

#include "ButtonPanelStyle.h"
#include "City.h"
#include "HighDensity.h"
#include "InterfaceFont.h"
#include "MainWindow.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>

class TestButtonStyle : public QObject {
    Q_OBJECT

public:
    // The game's own scaling, so that the run at 192 dpi scales like the game.
    static void initMain() { enable_high_density_scaling(); }

private slots:
    void initTestCase();
    void buttonsLookAsThePlatformDrawsThem_data();
    void buttonsLookAsThePlatformDrawsThem();

private:
    QString platform_style;
};

namespace {

constexpr int GRID_SIZE = 10;

// In the device pixels of the widget's screen.
QImage rendered(QWidget& widget)
{
    QImage image(widget.size() * widget.devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(widget.devicePixelRatioF());
    image.fill(Qt::magenta);  // any colour: both renderings start from the same
    widget.render(&image);
    return image;
}

} // namespace

void TestButtonStyle::initTestCase()
{
    substitute_interface_font();
    platform_style = QApplication::style()->objectName();
    // Each run gives the screen its density in QT_FONT_DPI; 96 dpi is the
    // plain one.
    QCOMPARE(qApp->devicePixelRatio(), qEnvironmentVariableIntValue("QT_FONT_DPI") / 96.0);
}

void TestButtonStyle::buttonsLookAsThePlatformDrawsThem_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("selected");

    for (char const* name : {"btn_overlay_normal", "btn_overlay_type", "btn_save_game"}) {
        for (bool down : {false, true}) {
            for (bool selected : {false, true}) {
                QTest::addRow("%s%s%s", name, down ? ", held down" : "", selected ? ", selected" : "")
                    << QString::fromLatin1(name) << down << selected;
            }
        }
    }
}

void TestButtonStyle::buttonsLookAsThePlatformDrawsThem()
{
    QFETCH(QString, button);
    QFETCH(bool, down);
    QFETCH(bool, selected);

    QApplication::setStyle(QStyleFactory::create(platform_style));
    auto window = std::make_unique<MainWindow>(new City(GRID_SIZE));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto* target = window->findChild<QPushButton*>(button);
    QVERIFY(target);
    target->setStyleSheet(selected ? MainWindow::BTN_SELECTED_STYLE : MainWindow::BTN_RELEASED_STYLE);
    target->setDown(down);
    QImage const plain = rendered(*target);

    install_interface_style();
    QVERIFY(dynamic_cast<ButtonPanelStyle*>(QApplication::style()));
    QImage const first = rendered(*target);
    QImage const copied = rendered(*target);  // from the kept panel
    QCOMPARE(first, plain);
    QCOMPARE(copied, plain);
}

QTEST_MAIN(TestButtonStyle)
#include "test_button_style.moc"
