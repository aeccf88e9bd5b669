// The README's screenshots against today's game. They cannot be compared
// pixel for pixel cheaply, so the README quotes the statistics panel the
// sample city's screenshots show, and this test holds that quote to the
// figures the game works out for the sample city now, and the pictures'
// sizes to the windows' sizes. A change of the rules or of the windows that
// leaves the screenshots stale fails here: retake them with
// scripts/screenshots.sh and update the quote.

#include "City.h"
#include "WindowTestSupport.h"
#include "MainWindow.h"
#include "MenuWindow.h"
#include "ViewTestSupport.h"

#include <QFile>
#include <QImageReader>
#include <QtTest>

#include <memory>

class TestReadmeScreenshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepare_window_tests(); }

    void readmeQuotesTheSampleCitysFigures();
    void screenshotsShowTheWholeWindows_data();
    void screenshotsShowTheWholeWindows();
};

namespace {

QString const SOURCE_DIR = QStringLiteral(QUILLMERE_SOURCE_DIR);
QString const SAMPLE_CITY = SOURCE_DIR + QStringLiteral("/docs/sample-city.txt");
// The density scripts/screenshots.sh shoots the 192 dpi picture at.
constexpr int HIGH_DENSITY_FACTOR = 2;

QString screenshot(QString const& name) { return SOURCE_DIR + QStringLiteral("/docs/screenshots/%1.png").arg(name); }

}  // namespace

// The panel's lines in its own words, as the map view draws them.
void TestReadmeScreenshots::readmeQuotesTheSampleCitysFigures()
{
    City const city(SAMPLE_CITY.toStdString());
    QVERIFY(city.get_read_report().is_whole());
    QStringList const panel = expected_statistics_lines(city);
    QString const quote =
        QStringLiteral("The screenshots show `docs/sample-city.txt` as loaded and then zoomed out by one wheel notch, "
                       "so that the whole 10 x 10 map fits the window: ") +
        panel.join(QStringLiteral(", ")) +
        QLatin1Char('.');

    QFile readme(SOURCE_DIR + QStringLiteral("/README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    // Lines wrap anywhere in the README.
    QString const text = QString::fromUtf8(readme.readAll()).simplified();
    QVERIFY2(text.contains(quote),
             qPrintable(QStringLiteral("the README does not quote the sample city as the game shows it now:\n  ") +
                        quote + QStringLiteral("\nretake the screenshots (scripts/screenshots.sh) and update it")));
}

void TestReadmeScreenshots::screenshotsShowTheWholeWindows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("game_window");
    QTest::addColumn<int>("factor");
    QTest::addColumn<int>("parts");  // the picture shows the window's width and height divided by this
    QTest::newRow("start window") << "start-window" << false << 1 << 1;
    QTest::newRow("normal overlay") << "game-normal" << true << 1 << 1;
    QTest::newRow("type overlay") << "game-type" << true << 1 << 1;
    QTest::newRow("neighbour overlay") << "game-neighbor" << true << 1 << 1;
    QTest::newRow("a corner at 192 dpi") << "game-192dpi" << true << HIGH_DENSITY_FACTOR << 2;
}

void TestReadmeScreenshots::screenshotsShowTheWholeWindows()
{
    QFETCH(QString, name);
    QFETCH(bool, game_window);
    QFETCH(int, factor);
    QFETCH(int, parts);
    std::unique_ptr<QWidget> window;
    if (game_window)
        window = std::make_unique<MainWindow>(new City(SAMPLE_CITY.toStdString()));
    else
        window = std::make_unique<MenuWindow>();
    QCOMPARE(QImageReader(screenshot(name)).size(), window->size() / parts * factor);
}

QTEST_MAIN(TestReadmeScreenshots)
#include "test_readme_screenshots.moc"
