// The README against today's game. Its screenshots cannot be compared pixel
// for pixel cheaply, so the README quotes the statistics panel of the sample
// city they show, and this test holds that quote to the lines the game's
// panel shows for the sample city now, the prices it quotes to the tool
// buttons' and the pictures' sizes to the windows' sizes. A stale README, or
// a change of the rules, the panel or the windows that leaves the screenshots
// stale, fails here: retake them with scripts/screenshots.sh and update the
// quote.

#include "BuildingCatalogue.h"
#include "City.h"
#include "WindowTestSupport.h"
#include "MainWindow.h"
#include "MapPainter.h"
#include "MenuWindow.h"

#include <QFile>
#include <QImageReader>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <memory>

class TestReadmeScreenshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepare_window_tests(); }

    void readmeQuotesTheSampleCitysPanel();
    void readmeQuotesThePrices();
    void screenshotsShowTheWholeWindows_data();
    void screenshotsShowTheWholeWindows();
};

namespace {

QString const SOURCE_DIR = QStringLiteral(QUILLMERE_SOURCE_DIR);
QString const SAMPLE_CITY = SOURCE_DIR + QStringLiteral("/docs/sample-city.txt");
// The density scripts/screenshots.sh shoots the 192 dpi picture at.
constexpr int HIGH_DENSITY_FACTOR = 2;

QString screenshot(QString const& name) { return SOURCE_DIR + QStringLiteral("/docs/screenshots/%1.png").arg(name); }

QString readme_text()
{
    QFile readme(SOURCE_DIR + QStringLiteral("/README.md"));
    if (!readme.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(readme.readAll());
}

// The README quotes the panel as an indented block, one line of the panel a
// line, beginning with the turn.
QStringList quoted_panel(QString const& readme, int line_count)
{
    QStringList const lines = readme.split(QLatin1Char('\n'));
    for (int index = 0; index < lines.size(); ++index) {
        if (!lines[index].startsWith(QStringLiteral("    Turn ")))
            continue;
        QStringList quote;
        for (QString const& line : lines.mid(index, line_count))
            quote << line.trimmed();
        return quote;
    }
    return {};
}

}  // namespace

// The lines the map view's panel shows for the sample city, as loaded.
void TestReadmeScreenshots::readmeQuotesTheSampleCitysPanel()
{
    City const city(SAMPLE_CITY.toStdString());
    QVERIFY(city.get_read_report().is_whole());
    QStringList const panel = MapPainter::statistics_lines(city);
    QString const readme = readme_text();
    QVERIFY(!readme.isEmpty());
    QStringList const quote = quoted_panel(readme, int(panel.size()));
    QVERIFY2(!quote.isEmpty(), "the README quotes no panel (an indented block beginning with \"Turn \")");
    QCOMPARE(quote, panel);
}

// "Clinic $50, Hospital $500, ...": every tool button's text, in the
// catalogue's order, as a game window shows it.
void TestReadmeScreenshots::readmeQuotesThePrices()
{
    MainWindow window(new City(MenuWindow::MIN_NEW_GRID_SIZE));
    QList<QToolButton*> const buttons = window.findChildren<QToolButton*>();
    QStringList prices;
    for (BuildingKind const& kind : building_catalogue::KINDS) {
        QString const name = MainWindow::tr(kind.name);
        auto const button = std::find_if(buttons.begin(), buttons.end(), [&](QToolButton const* candidate) {
            return candidate->text().startsWith(name + QStringLiteral(" $"));
        });
        QVERIFY2(button != buttons.end(), qPrintable(QStringLiteral("no tool button for ") + name));
        prices << (*button)->text();
    }
    QString const quote = prices.join(QStringLiteral(", "));
    // Lines wrap anywhere in the README.
    QVERIFY2(readme_text().simplified().contains(quote),
             qPrintable(QStringLiteral("the README does not quote the prices as the game shows them now:\n  ") +
                        quote));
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
