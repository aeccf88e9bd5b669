// Reading and writing city files: the worked example in several layouts, the
// exact bytes of a save, round trips of random cities, and files that are
// damaged, truncated or hostile, with what the reader reports about them.

#include "City.h"
#include "ModelTestSupport.h"

#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace model_test;

// Loads cities from text, through city_from_text or a file on disk, and compares the size, budget,
// turn, cells and read report with what the text should give. Where a test has a _data partner,
// that slot fills a table and the test runs once for each row, fetching the columns by name.
// describe_cells turns a grid into strings so that one QCOMPARE covers it, and saved_bytes brings
// a save back as text. No state passes between tests: they build their own cities and scratch
// folders. Declaring the metatype lets CityReadReport::Problem travel in a table column.
Q_DECLARE_METATYPE(CityReadReport::Problem)

namespace {

// Size 2, budget 64, turn 5, then four cells with y running fastest: (0,0) is type 5 with
// population 19, (0,1) is 1, (1,0) is 3 and (1,1) is empty. The final newline matters, because
// saves are compared with this byte for byte.
std::string const WORKED_EXAMPLE = "2\n64\n5\n5 19\n1\n3\n0\n";

// Each cell as "type" or "type population", x outer and y inner, "0" empty.
QStringList describe_cells(City const& city)
{
    QStringList cells;
    // Population is shown just for the two types that carry a second number in the file, so the
    // strings match the file's own cells.
    for (auto const& [type, population] : cell_contents(city))
        cells << (type == Building::HOUSE || type == Building::APARTMENT
                      ? QString("%1 %2").arg(type).arg(population)
                      : QString::number(type));
    return cells;
}

std::string saved_bytes(City const& city)
{
    ScratchFolder const folder;
    std::string const path = folder.path_of("saved.txt");
    // The marker cannot equal a real save, so a failed save shows up as a clear mismatch in the
    // caller's comparison.
    if (!city.save(path))
        return "<save failed>";
    return read_file(path);
}

} // namespace

// Qt Test finds tests by slot name and pairs each with the slot of that name plus _data, so the
// two must be renamed together.
class TestCityFile : public QObject {
    Q_OBJECT

private slots:
    void workedExampleLayouts_data();
    void workedExampleLayouts();
    void savedBytes_data();
    void savedBytes();
    void roundTrip_data();
    void roundTrip();
    void fileContents_data();
    void fileContents();
    void everyTruncationOfTheWorkedExample();
    void unreadablePaths_data();
    void unreadablePaths();
    void failedStream();
    void newCityIsWhole();
};

void TestCityFile::workedExampleLayouts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("one value a line") << QString::fromStdString(WORKED_EXAMPLE);
    QTest::newRow("all on one line") << "2 64 5 5 19 1 3 0";
    // Any run of white space separates two numbers, so neither the carriage returns nor the
    // doubled tab makes an extra field.
    QTest::newRow("tabs and carriage returns") << "2\r\n64\t5\r\n5\t\t19\r\n1 3\r\n0\r\n";
    // Size 2 means four cells; the reader stops after the fourth, and what follows is neither
    // loaded nor reported as lost.
    QTest::newRow("anything after the last cell") << "2 64 5 5 19 1 3 0 6 250 junk";
    QTest::newRow("explicit plus signs") << "+2 +64 +5 +5 +19 +1 +3 +0";
}

void TestCityFile::workedExampleLayouts()
{
    QFETCH(QString, text);
    auto city = city_from_text(text.toStdString());
    QCOMPARE(city->get_grid_size(), 2);
    QCOMPARE(city->get_budget(), 64);
    QCOMPARE(city->get_turn(), 5);
    QCOMPARE(describe_cells(*city), (QStringList{"5 19", "1", "3", "0"}));
    QVERIFY(city->get_read_report().is_whole());
    // The file holds no links between cells, so loading has to rebuild them; they are checked
    // against the neighbours worked out from the grid itself.
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            QCOMPARE(linked_cells(*city, {x, y}), adjacent_occupied_cells(*city, {x, y}));
    // It plays on like the city it was saved from: 19 residents plus the mine's
    // neighbour 19.
    QCOMPARE(city->get_revenue(), 38);
    // Whatever the layout read, the save comes out in the one standard form, without plus signs or
    // trailing junk.
    QCOMPARE(saved_bytes(*city), WORKED_EXAMPLE);
}

void TestCityFile::savedBytes_data()
{
    // An empty source stands for a newly made 3 x 3 city, not for an empty file.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("bytes");
    QString nine_empty;
    for (int cell = 0; cell < 9; ++cell)
        nine_empty += "0\n";
    QTest::newRow("new 3 x 3 city") << "" << "3\n150\n1\n" + nine_empty;
    QTest::newRow("size 0") << "0" << "0\n150\n1\n";
    QTest::newRow("negative figures, kept as stored")
        << "1 -40 -3 6 -7" << "1\n-40\n-3\n6 -7\n";
    QTest::newRow("32-bit limits")
        << "2 -2147483648 2147483647 5 2147483647 6 -2147483648 4 2"
        << "2\n-2147483648\n2147483647\n5 2147483647\n6 -2147483648\n4\n2\n";
    // 7 and -1 take no population with them, so the 5 after them is read as the next cell's type,
    // with 999 as its population.
    QTest::newRow("unknown cell numbers become empty cells")
        << "2 10 1 7 -1 5 999 1" << "2\n10\n1\n0\n0\n5 999\n1\n";
}

void TestCityFile::savedBytes()
{
    QFETCH(QString, source);
    QFETCH(QString, bytes);
    std::unique_ptr<City> city =
        source.isEmpty() ? std::make_unique<City>(3) : city_from_text(source.toStdString());
    QCOMPARE(QString::fromStdString(saved_bytes(*city)), bytes);
}

void TestCityFile::roundTrip_data()
{
    QTest::addColumn<unsigned>("seed");
    // 0 is a city made by playing, 1 a city read from random text, 2 the same with extreme
    // figures.
    QTest::addColumn<int>("kind");
    for (unsigned seed = 11; seed <= 15; ++seed) {
        QTest::addRow("played city %u", seed) << seed << 0;
        QTest::addRow("file city %u", seed) << seed << 1;
        QTest::addRow("extreme file city %u", seed) << seed << 2;
    }
}

void TestCityFile::roundTrip()
{
    QFETCH(unsigned, seed);
    QFETCH(int, kind);
    // Seeds 11 to 15 give sizes 7, 8, 9, 3 and 4.
    int const size = 3 + static_cast<int>(seed % 7);
    auto original = kind == 0 ? random_played_city(seed, size)
                              : city_from_text(random_city_text(seed, size, kind == 2));
    ScratchFolder const folder;
    std::string const path = folder.path_of("city.txt");
    QVERIFY(original->save(path));
    City loaded(path);
    QCOMPARE(loaded.get_grid_size(), original->get_grid_size());
    QCOMPARE(loaded.get_budget(), original->get_budget());
    QCOMPARE(loaded.get_turn(), original->get_turn());
    QCOMPARE(describe_cells(loaded), describe_cells(*original));
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) {
            QCOMPARE(linked_cells(loaded, {x, y}), linked_cells(*original, {x, y}));
            // Comparing the two cities alone would pass if both had the same wrong links, so the
            // loaded one is also held against its own grid.
            QCOMPARE(linked_cells(loaded, {x, y}), adjacent_occupied_cells(loaded, {x, y}));
        }
    // Both go on the same way.
    original->move_to_next_turn();
    // Playing a turn on both brings out any difference in state that the comparisons above do not
    // show.
    loaded.move_to_next_turn();
    QCOMPARE(loaded.get_budget(), original->get_budget());
    QCOMPARE(describe_cells(loaded), describe_cells(*original));
}

// What the reader makes of a file, read through its path and from a stream
// alike: the city, which can always be played on, and the report of what it
// could not read. A field or cell that cannot be read ends the reading; what
// was not read keeps the preset of a new city, and the cells after it stay
// empty.
void TestCityFile::fileContents_data()
{
    // Rows must give their values in the order of these columns.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("budget");
    QTest::addColumn<int>("turn");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<CityReadReport::Problem>("problem");
    // Counts cells never reached as well as cells read but emptied because their number or
    // population was unusable.
    QTest::addColumn<int>("lostCells");
    QTest::addColumn<bool>("budgetLost");
    QTest::addColumn<bool>("turnLost");
    QStringList const none;
    QStringList const empty{"0", "0", "0", "0"};
    // Says only that the file holds a city: rows with lost cells use it too, so it is not the same
    // as is_whole().
    auto const whole = CityReadReport::NONE;
    // Without a usable size there is no grid to lose cells from, so budget and turn keep their
    // presets and nothing is counted as lost.
    auto const no_city = [](char const* name, QByteArray const& text, CityReadReport::Problem problem) {
        QTest::newRow(name) << text << 0 << 150 << 1 << QStringList() << problem << 0 << false << false;
    };

    QTest::newRow("negative figures as stored")
        << QByteArray("1 -40 -3 6 -7") << 1 << -40 << -3 << QStringList{"6 -7"} << whole << 0 << false << false;
    QTest::newRow("the largest budget, the smallest turn")
        << QByteArray("1 2147483647 -2147483648 5 2147483647") << 1 << INT_MAX_ << INT_MIN_
        << QStringList{"5 2147483647"} << whole << 0 << false << false;

    no_city("empty file", "", CityReadReport::EMPTY);
    no_city("only blanks", " \n\t\r\n", CityReadReport::EMPTY);
    no_city("not a number", "abc 64 5", CityReadReport::NOT_A_NUMBER);
    no_city("a password file", "root:x:0:0:root:/root:/bin/bash\n", CityReadReport::NOT_A_NUMBER);
    // The length is given because the bytes contain zeros; without it the array would end after
    // the first eight.
    no_city("a picture", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), CityReadReport::NOT_A_NUMBER);
    no_city("a lone minus sign", "- 2 64 5", CityReadReport::NOT_A_NUMBER);
    no_city("negative size", "-1 64 5", CityReadReport::SIZE_OUT_OF_RANGE);
    no_city("most negative size", "-2147483648 64 5", CityReadReport::SIZE_OUT_OF_RANGE);
    // The first size refused; 1000 is accepted further down.
    no_city("size above the maximum", "1001 64 5", CityReadReport::SIZE_OUT_OF_RANGE);
    // This is 2 to the power 32, plus 2. Cut to 32 bits it would be 2, and the rest of the text
    // would then load as a full 2 x 2 city.
    no_city("size beyond 32 bits", "4294967298 64 5 1 1 1 1", CityReadReport::SIZE_OUT_OF_RANGE);
    no_city("size of endless digits", QByteArray(5000, '9') + " 64 5", CityReadReport::SIZE_OUT_OF_RANGE);
    // Unlike the rows above, the size itself is valid, so budget and turn are read and kept
    // although there are no cells.
    QTest::newRow("size 0") << QByteArray("0 64 5") << 0 << 64 << 5 << none << CityReadReport::NO_CELLS << 0
                            << false << false;

    QTest::newRow("size only") << QByteArray("2") << 2 << 150 << 1 << empty << whole << 4 << true << true;
    // A budget that was read is kept when the turn after it is lost.
    QTest::newRow("ends after the budget")
        << QByteArray("2\n64\n") << 2 << 64 << 1 << empty << whole << 4 << false << true;
    // The readable cells after the bad turn show that reading does not pick up again: all four
    // count as lost.
    QTest::newRow("turn not a number")
        << QByteArray("2 64 fifth 1 1 1 1") << 2 << 64 << 1 << empty << whole << 4 << false << true;
    // Losing the budget loses the turn too, although the 5 after it could be read.
    QTest::newRow("budget not a number")
        << QByteArray("2 lots 5 1 1 1 1") << 2 << 150 << 1 << empty << whole << 4 << true << true;
    // Just past the 32-bit range, and past it by a digit more, where the
    // reader stops adding digits.
    QTest::newRow("budget one above the largest")
        << QByteArray("2 2147483648 5 1 1 1 1") << 2 << 150 << 1 << empty << whole << 4 << true << true;
    QTest::newRow("budget one below the smallest")
        << QByteArray("2 -2147483649 5 1 1 1 1") << 2 << 150 << 1 << empty << whole << 4 << true << true;
    QTest::newRow("budget ten times the largest")
        << QByteArray("2 21474836470 5 1 1 1 1") << 2 << 150 << 1 << empty << whole << 4 << true << true;
    // The cells column is left empty because the test does not list grids larger than 2 x 2.
    QTest::newRow("no cells at the largest size")
        << QByteArray("1000 64 5") << 1000 << 64 << 5 << none << whole << 1000 * 1000 << false << false;
    // A house without its population is not kept as an empty house: the whole cell is lost, along
    // with the two after it.
    QTest::newRow("ends after a house's type")
        << QByteArray("2 64 5 1 5") << 2 << 64 << 5 << QStringList{"1", "0", "0", "0"} << whole << 3 << false
        << false;
    QTest::newRow("ends after the first cell")
        << QByteArray("2 64 5 5 19") << 2 << 64 << 5 << QStringList{"5 19", "0", "0", "0"} << whole << 3 << false
        << false;
    QTest::newRow("word among the cells")
        << QByteArray("2 64 5 5 19 clinic 3 0") << 2 << 64 << 5 << QStringList{"5 19", "0", "0", "0"} << whole << 3
        << false << false;
    // A sign is taken with the number it should begin, so nothing after it
    // is in step with the cells.
    QTest::newRow("a lone sign among the cells")
        << QByteArray("2 64 5 5 19 - 3 0") << 2 << 64 << 5 << QStringList{"5 19", "0", "0", "0"} << whole << 3
        << false << false;
    QTest::newRow("word as a population")
        << QByteArray("2 64 5 1 6 many 3 3") << 2 << 64 << 5 << QStringList{"1", "0", "0", "0"} << whole << 3
        << false << false;
    // The plus is not joined to the 3 across the blank, so the first cell already fails and all
    // four are lost.
    QTest::newRow("a lone sign as a population")
        << QByteArray("2 64 5 5 + 3 1 1") << 2 << 64 << 5 << empty << whole << 4 << false << false;
    // The digits end at the point, so 19 is a valid population; the next cell then begins with the
    // point, which is no number, and reading ends.
    QTest::newRow("decimal point")
        << QByteArray("2 64 5 5 19.5 3 3 3") << 2 << 64 << 5 << QStringList{"5 19", "0", "0", "0"} << whole << 3
        << false << false;

    // A cell that holds no building the game knows stands empty, and the
    // reading goes on.
    QTest::newRow("unknown building numbers")
        << QByteArray("2 64 5 7 -1 5 999 1") << 2 << 64 << 5 << QStringList{"0", "0", "5 999", "1"} << whole << 2
        << false << false;
    // An out-of-range number costs only its own cell here, while as a budget it ends the reading.
    // It is still taken whole, so the cells after it stay in step.
    QTest::newRow("populations at the 32-bit edges and just past them")
        << QByteArray("2 64 5 5 2147483648 6 -2147483649 5 2147483647 6 -2147483648") << 2 << 64 << 5
        << QStringList{"0", "0", "5 2147483647", "6 -2147483648"} << whole << 2 << false << false;
    QTest::newRow("populations far beyond 32 bits")
        << QByteArray("2 64 5 5 3000000000 1 6 21474836470 5 -21474836480") << 2 << 64 << 5
        << QStringList{"0", "1", "0", "0"} << whole << 3 << false << false;
    // The oversized type is dropped without taking a population, so the 1 after it is the second
    // cell.
    QTest::newRow("cell number beyond 32 bits")
        << QByteArray("2 64 5 99999999999 1 3 5 7") << 2 << 64 << 5 << QStringList{"0", "1", "3", "5 7"} << whole
        << 1 << false << false;
}

void TestCityFile::fileContents()
{
    QFETCH(QByteArray, text);
    QFETCH(int, size);
    QFETCH(int, budget);
    QFETCH(int, turn);
    QFETCH(QStringList, cells);
    QFETCH(CityReadReport::Problem, problem);
    QFETCH(int, lostCells);
    QFETCH(bool, budgetLost);
    QFETCH(bool, turnLost);
    std::string const bytes = text.toStdString();
    ScratchFolder const folder;
    std::string const path = folder.path_of("city.txt");
    QVERIFY(write_file(path, bytes));
    std::unique_ptr<City> const from_path = std::make_unique<City>(path);
    std::unique_ptr<City> const from_stream = city_from_text(bytes);

    for (City* city : {from_path.get(), from_stream.get()}) {
        QCOMPARE(city->get_grid_size(), size);
        QCOMPARE(city->get_budget(), budget);
        QCOMPARE(city->get_turn(), turn);
        // The 1000 x 1000 row would need a million strings, so larger grids are checked through
        // the growth rate instead.
        if (size <= 2)
            QCOMPARE(describe_cells(*city), cells);
        else
            QCOMPARE(city->get_population_growth_rate(), 0);  // every cell empty
        CityReadReport const& report = city->get_read_report();
        QCOMPARE(report.problem, problem);
        QCOMPARE(report.lost_cells, lostCells);
        QCOMPARE(report.budget_lost, budgetLost);
        QCOMPARE(report.turn_lost, turnLost);
        QCOMPARE(report.holds_city(), problem == CityReadReport::NONE);
        // The lost flags need no term of their own: in these rows a lost budget or turn always
        // comes with lost cells.
        QCOMPARE(report.is_whole(), report.holds_city() && lostCells == 0);
        // Whatever was read plays on.
        city->move_to_next_turn();
        QCOMPARE(city->get_turn(), turn + 1);
    }
}

// Cutting the worked example anywhere leaves a playable city whose cells are
// those of the whole file up to the cut (the last one possibly cut short) and
// empty after it.
void TestCityFile::everyTruncationOfTheWorkedExample()
{
    QStringList const whole{"5 19", "1", "3", "0"};
    // The upper bound is included, so the 18 characters give 19 prefixes, from the empty text to
    // the whole example.
    for (std::size_t length = 0; length <= WORKED_EXAMPLE.size(); ++length) {
        std::string const prefix = WORKED_EXAMPLE.substr(0, length);
        auto city = city_from_text(prefix);
        QStringList const cells = describe_cells(*city);
        // Only the empty prefix gets here, since a lone "2" already sets the size.
        if (city->get_grid_size() == 0)
            continue;
        QCOMPARE(cells.size(), 4);
        bool cut = false;
        for (int index = 0; index < 4; ++index) {
            if (cut) {
                QCOMPARE(cells[index], QString("0"));
            } else if (cells[index] != whole[index]) {
                // The first cell that differs marks the cut. It is empty, or "5 1" when the text
                // ends between the two digits of 19, at length 10. A cut before the last cell goes
                // unnoticed, as that cell is 0 anyway.
                cut = true;
                QVERIFY2(cells[index] == "0" || cells[index] == "5 1",
                         qPrintable(QString("cut at %1: %2").arg(length).arg(cells[index])));
            }
        }
        city->move_to_next_turn();
    }
}

void TestCityFile::unreadablePaths_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("missing file") << "nothing-here.txt";
    QTest::newRow("missing folder") << "missing/city.txt";
    // On Linux a folder can be opened for reading and fail only at the first read, yet it must be
    // reported as impossible to open, not as an empty file.
    QTest::newRow("a folder") << "folder";
    QTest::newRow("empty path") << "";
}

void TestCityFile::unreadablePaths()
{
    QFETCH(QString, relativePath);
    ScratchFolder const folder;
    QVERIFY(std::filesystem::create_directory(folder.path_of("folder")));
    // The empty row is passed on as a truly empty path, not joined to the scratch folder.
    std::string const path =
        relativePath.isEmpty() ? std::string() : folder.path_of(relativePath.toStdString());
    std::unique_ptr<City> city;
    // An exception of any type becomes a failure of this row; the pointer is declared outside so
    // that the checks below can use it.
    try {
        city = std::make_unique<City>(path);
    } catch (...) {
        QFAIL("reading threw");
    }
    QCOMPARE(city->get_read_report().problem, CityReadReport::CANNOT_OPEN);
    QCOMPARE(city->get_grid_size(), 0);
    QCOMPARE(city->get_budget(), 150);
    QCOMPARE(city->get_turn(), 1);
}

void TestCityFile::failedStream()
{
    ScratchFolder const folder;
    // The stream has already failed when City receives it, so the constructor must look at its
    // state rather than take it for an empty file.
    std::ifstream missing(folder.path_of("missing.txt"));
    City const city(missing);
    QCOMPARE(city.get_read_report().problem, CityReadReport::CANNOT_OPEN);
    QCOMPARE(city.get_grid_size(), 0);
}

void TestCityFile::newCityIsWhole()
{
    // No file is involved, so the report must start out whole.
    City const city(10);
    QVERIFY(city.get_read_report().is_whole());
    QCOMPARE(city.get_read_report().lost_cells, 0);
}

// Makes a main() without an application object. The include after it brings in the code moc
// generates, needed here because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TestCityFile)
#include "test_city_file.moc"
