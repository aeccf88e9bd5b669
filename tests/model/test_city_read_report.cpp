// What the reader reports about a city file: whether it held a city at all
// (and why not), and how many cells were lost on the way. A file read through
// its path and the same bytes read from a stream give the same city and the
// same report. Paths that cannot be opened are in test_city_file.

#include "City.h"
#include "ModelTestSupport.h"

#include <QtTest>

#include <fstream>
#include <memory>
#include <sstream>

using namespace model_test;

// Feeds each row's bytes to City twice, once through a scratch file's path and once through a
// string stream, and checks both reports against the row before comparing the two cities with each
// other. The table runs from whole cities through files refused outright to files that hold a city
// but lose part of it. Two further tests cover a stream that never opened and a city built from a
// size alone.
Q_DECLARE_METATYPE(CityReadReport::Problem)

class TestCityReadReport : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds this table by its _data suffix and runs fileContents once per row.
    void fileContents_data();
    void fileContents();
    void failedStream();
    void newCityIsWhole();
};

void TestCityReadReport::fileContents_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<CityReadReport::Problem>("problem");
    QTest::addColumn<int>("lostCells");
    QTest::addColumn<bool>("budgetLost");
    QTest::addColumn<bool>("turnLost");

    // Says only that a city was found; the rows further down use it with lost cells too.
    auto const whole = CityReadReport::NONE;
    // Size 2 means 2 x 2 = 4 cells: "5 19", "1", "3" and "0". Types 5 and 6 take a second number,
    // the population.
    QTest::newRow("worked example") << QByteArray("2\n64\n5\n5 19\n1\n3\n0\n") << whole << 0 << false << false;
    QTest::newRow("anything after the last cell") << QByteArray("2 64 5 5 19 1 3 0 junk") << whole << 0 << false << false;
    QTest::newRow("negative figures as stored") << QByteArray("1 -40 -3 6 -7") << whole << 0 << false << false;

    QTest::newRow("empty file") << QByteArray() << CityReadReport::EMPTY << 0 << false << false;
    QTest::newRow("only blanks") << QByteArray(" \n\t\r\n") << CityReadReport::EMPTY << 0 << false << false;
    QTest::newRow("a password file") << QByteArray("root:x:0:0:root:/root:/bin/bash\n")
                                     << CityReadReport::NOT_A_NUMBER << 0 << false << false;
    // The length is given because the bytes include zeros, at which the literal would otherwise
    // end.
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                               << CityReadReport::NOT_A_NUMBER << 0 << false << false;
    QTest::newRow("a lone minus sign") << QByteArray("- 2 64 5") << CityReadReport::NOT_A_NUMBER << 0 << false << false;
    // This reads as a number, so the range is at fault, not the text.
    QTest::newRow("negative size") << QByteArray("-1 64 5") << CityReadReport::SIZE_OUT_OF_RANGE << 0 << false << false;
    QTest::newRow("size above the maximum")
        << QByteArray("1001 64 5") << CityReadReport::SIZE_OUT_OF_RANGE << 0 << false << false;
    // 4294967298 is 2^32 + 2: cut to 32 bits it would pass for size 2, and the four cells after it
    // would make a whole city.
    QTest::newRow("size beyond 32 bits")
        << QByteArray("4294967298 64 5 1 1 1 1") << CityReadReport::SIZE_OUT_OF_RANGE << 0 << false << false;
    QTest::newRow("size 0") << QByteArray("0 64 5") << CityReadReport::NO_CELLS << 0 << false << false;

    // A valid size is enough to hold a city; everything after it counts as lost, here 2 x 2 cells.
    QTest::newRow("size only") << QByteArray("2") << whole << 4 << true << true;
    QTest::newRow("ends after the budget") << QByteArray("2\n64\n") << whole << 4 << false << true;
    // Reading stops at the first word, so the four good cells after it are lost too.
    QTest::newRow("turn not a number") << QByteArray("2 64 fifth 1 1 1 1") << whole << 4 << false << true;
    QTest::newRow("budget not a number") << QByteArray("2 lots 5 1 1 1 1") << whole << 4 << true << true;
    QTest::newRow("no cells at the largest size") << QByteArray("1000 64 5") << whole << 1000 * 1000 << false << false;
    // The 1 is kept; the 5 has no population, so it is lost with the two cells never reached.
    QTest::newRow("ends after a house's type") << QByteArray("2 64 5 1 5") << whole << 3 << false << false;
    QTest::newRow("ends after the first cell") << QByteArray("2 64 5 5 19") << whole << 3 << false << false;
    QTest::newRow("word among the cells") << QByteArray("2 64 5 5 19 clinic 3 0") << whole << 3 << false << false;
    QTest::newRow("word as a population") << QByteArray("2 64 5 1 6 many 3 3") << whole << 3 << false << false;
    // 19 is read as the population and the first cell kept; ".5" then stops the reading, which
    // loses the other three.
    QTest::newRow("decimal point") << QByteArray("2 64 5 5 19.5 3 3 3") << whole << 3 << false << false;
    // A number that is no known building costs only its own cell: 7 and -1 are lost, while "5 999"
    // and 1 are kept.
    QTest::newRow("unknown building numbers") << QByteArray("2 64 5 7 -1 5 999 1") << whole << 2 << false << false;
    // An oversized population loses its house but is still consumed, so 1 and 3 stay in their
    // places.
    QTest::newRow("populations beyond 32 bits")
        << QByteArray("2 64 5 5 3000000000 1 3 6 -2147483649") << whole << 2 << false << false;
    QTest::newRow("cell number beyond 32 bits") << QByteArray("2 64 5 99999999999 1 3 5 7") << whole << 1 << false << false;
}

void TestCityReadReport::fileContents()
{
    QFETCH(QByteArray, text);
    QFETCH(CityReadReport::Problem, problem);
    QFETCH(int, lostCells);
    QFETCH(bool, budgetLost);
    QFETCH(bool, turnLost);
    // Keeps the zero bytes of the picture row, since the conversion goes by length.
    std::string const bytes = text.toStdString();
    ScratchFolder const folder;
    std::string const path = folder.path_of("city.txt");
    QVERIFY(write_file(path, bytes));
    auto const from_path = std::make_unique<City const>(path);
    std::istringstream stream(bytes);
    City const from_stream(stream);

    for (City const* city : {static_cast<City const*>(from_path.get()), &from_stream}) {
        CityReadReport const& report = city->get_read_report();
        QCOMPARE(report.problem, problem);
        QCOMPARE(report.lost_cells, lostCells);
        QCOMPARE(report.budget_lost, budgetLost);
        QCOMPARE(report.turn_lost, turnLost);
        QCOMPARE(report.holds_city(), problem == CityReadReport::NONE);
        QCOMPARE(report.is_whole(), report.holds_city() && lostCells == 0);
    }
    // A budget that was read is kept even when the turn after it is lost
    // (no row stores the new city's own budget).
    if (problem == CityReadReport::NONE)
        QCOMPARE(from_path->get_budget() == City::START_BUDGET, budgetLost);
    // These run for refused files as well, so both ways of reading must also leave the same city
    // behind when there is none in the file.
    QCOMPARE(from_stream.get_grid_size(), from_path->get_grid_size());
    QCOMPARE(from_stream.get_budget(), from_path->get_budget());
    QCOMPARE(from_stream.get_turn(), from_path->get_turn());
    QVERIFY(cell_contents(from_stream) == cell_contents(*from_path));
}

void TestCityReadReport::failedStream()
{
    // The folder is new and empty, so the open fails and City receives a stream already in a
    // failed state. That must be told apart from an empty file, which reports EMPTY.
    QTemporaryDir folder;
    std::ifstream missing(folder.filePath("missing.txt").toStdString());
    City const city(missing);
    QCOMPARE(city.get_read_report().problem, CityReadReport::CANNOT_OPEN);
    QCOMPARE(city.get_grid_size(), 0);
}

// Nothing was read here, so the report has to count as whole without any reader filling it in.
void TestCityReadReport::newCityIsWhole()
{
    City const city(10);
    QVERIFY(city.get_read_report().is_whole());
    QCOMPARE(city.get_read_report().lost_cells, 0);
}

QTEST_APPLESS_MAIN(TestCityReadReport)
#include "test_city_read_report.moc"
