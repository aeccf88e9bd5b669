// The game's style copies the panels of push buttons instead of drawing them
// every frame; a button must look exactly as the platform's style draws it,
// in each of the colours and states the game gives it.

#include "ButtonPanelStyle.h"
#include "City.h"
#include "InterfaceFont.h"
#include "mainwindow.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>

class TestButtonStyle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void buttonsLookAsThePlatformDrawsThem_data();
    void buttonsLookAsThePlatformDrawsThem();

private:
    QString platform_style;
};

namespace {

constexpr int GRID_SIZE = 10;

// ratio: device pixels per logical pixel, as on a high-density screen.
QImage rendered(QWidget& widget, qreal ratio)
{
    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);  // any colour: both renderings start from the same
    widget.render(&image);
    return image;
}

} // namespace

void TestButtonStyle::initTestCase()
{
    substitute_interface_font();
    platform_style = QApplication::style()->objectName();
}

void TestButtonStyle::buttonsLookAsThePlatformDrawsThem_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<qreal>("ratio");

    for (char const* name : {"btn_overlay_normal", "btn_overlay_type", "btn_save_game"}) {
        for (bool down : {false, true}) {
            for (bool selected : {false, true}) {
                QTest::addRow("%s%s%s", name, down ? ", held down" : "", selected ? ", selected" : "")
                    << QString::fromLatin1(name) << down << selected << qreal(1);
            }
        }
    }
    // The panel copies must be as fine as the screen, whole or fractional.
    for (qreal ratio : {2.0, 1.5})
        QTest::addRow("btn_overlay_type at %g device pixels a pixel", ratio)
            << QStringLiteral("btn_overlay_type") << false << false << ratio;
}

void TestButtonStyle::buttonsLookAsThePlatformDrawsThem()
{
    QFETCH(QString, button);
    QFETCH(bool, down);
    QFETCH(bool, selected);
    QFETCH(qreal, ratio);

    QApplication::setStyle(QStyleFactory::create(platform_style));
    auto window = std::make_unique<MainWindow>(new City(GRID_SIZE));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto* target = window->findChild<QPushButton*>(button);
    QVERIFY(target);
    target->setStyleSheet(selected ? MainWindow::BTN_SELECTED_STYLE : MainWindow::BTN_RELEASED_STYLE);
    target->setDown(down);
    QImage const plain = rendered(*target, ratio);

    install_interface_style();
    QVERIFY(dynamic_cast<ButtonPanelStyle*>(QApplication::style()));
    QImage const first = rendered(*target, ratio);
    QImage const copied = rendered(*target, ratio);  // from the kept panel
    QCOMPARE(first, plain);
    QCOMPARE(copied, plain);
}

QTEST_MAIN(TestButtonStyle)
#include "test_button_style.moc"
