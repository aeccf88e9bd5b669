// Saves that survive the game being killed, other games saving the same file,
// and a disk that cannot sync.
//
// The crash test forks a child that saves two large cities in turn to one
// path, again and again, and kills it with SIGKILL at random moments. After
// every kill the path must hold one of the two cities whole, byte for byte,
// and the stray temporary files must stay few, hidden and never look like a
// city. The seed of the cities and kill moments is printed;
// QUILLMERE_CRASH_SEED=n replays it and QUILLMERE_CRASH_KILLS=n changes the
// number of kills (the moments themselves depend on the machine's speed).

#include "City.h"
#include "FailingSync.h"
#include "ModelTestSupport.h"

#include <QtTest>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace model_test;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// 300 x 300 cells make a file of about half a megabyte: a save of it takes
// milliseconds, long enough for kills to land inside it.
constexpr int CITY_SIZE = 300;
constexpr unsigned DEFAULT_KILLS = 100;
// Kills land anywhere in the first few saves of each child.
constexpr int SAVES_PER_KILL_WINDOW = 3;
// One game saving at a time leaves at most the temporary file of the save it
// was killed in; the next save removes it.
constexpr int MAX_STRAYS = 1;
constexpr int CONCURRENT_SAVES_EACH = 12;

// Exit codes of the children.
constexpr int CHILD_SAVE_FAILED = 1;
constexpr int CHILD_SAVE_SUCCEEDED = 0;
constexpr int CHILD_NO_FILTER = 3;
constexpr int CHILD_FILTER_INEFFECTIVE = 4;

unsigned environment_number(char const* name, unsigned fallback)
{
    bool ok = false;
    unsigned const value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : fallback;
}

std::string bytes_of(fs::path const& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void put_bytes(fs::path const& path, std::string const& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every name in the folder other than the target, hidden ones included.
QStringList others_in(fs::path const& folder, fs::path const& target_name)
{
    QStringList names;
    for (fs::directory_entry const& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != target_name)
            names << QString::fromStdString(entry.path().filename().string());
    names.sort();
    return names;
}

} // namespace

class TestCitySaveCrash : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void killedSavesLeaveOneWholeCity_data() { city_file_names(); }
    void killedSavesLeaveOneWholeCity();
    void gamesSavingOneFileAtOnce_data() { city_file_names(); }
    void gamesSavingOneFileAtOnce();
    void failedSyncKeepsOldFile_data();
    void failedSyncKeepsOldFile();

private:
    static void city_file_names();
    void take_city_file_name();
    bool reads_back_as(int which) const;

    unsigned seed = 0;
    std::unique_ptr<City> cities[2];
    std::string city_bytes[2];
    std::vector<std::pair<int, int>> city_cells[2];
    std::unique_ptr<QTemporaryDir> scratch;
    fs::path folder;
    fs::path path;
};

void TestCitySaveCrash::initTestCase()
{
    seed = environment_number("QUILLMERE_CRASH_SEED", std::random_device{}());
    qInfo("crash test seed %u (replay with QUILLMERE_CRASH_SEED=%u)", seed, seed);
    QTemporaryDir references;
    for (int which = 0; which < 2; ++which) {
        std::string const text = random_city_text(seed + which, CITY_SIZE);
        fs::path const file = references.filePath("city.txt").toStdString();
        put_bytes(file, text);
        cities[which] = std::make_unique<City>(file.string());
        // The reference bytes are the city's own save, which must be the
        // generated text itself.
        QVERIFY(cities[which]->save(file.string()));
        city_bytes[which] = bytes_of(file);
        QCOMPARE(city_bytes[which], text);
        city_cells[which] = cell_contents(*cities[which]);
    }
    QVERIFY(city_bytes[0] != city_bytes[1]);
}

// An ordinary name, and the longest one a Linux filesystem holds, 255 bytes
// of two-byte characters and a few plain ones, of which the temporary files'
// names keep only the start.
void TestCitySaveCrash::city_file_names()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("an ordinary name") << QByteArray("city.txt");
    QTest::newRow("the longest name") << QByteArray("\xC3\xA9").repeated(125) + "a.txt";  // é
}

void TestCitySaveCrash::take_city_file_name()
{
    QFETCH(QByteArray, name);
    path = folder / name.toStdString();
}

bool TestCitySaveCrash::reads_back_as(int which) const
{
    City const read(path.string());
    City const& saved = *cities[which];
    return read.get_grid_size() == saved.get_grid_size() &&
           read.get_budget() == saved.get_budget() && read.get_turn() == saved.get_turn() &&
           cell_contents(read) == city_cells[which];
}

void TestCitySaveCrash::init()
{
    scratch = std::make_unique<QTemporaryDir>();
    QVERIFY(scratch->isValid());
    folder = scratch->path().toStdString();
    path = folder / "city.txt";
}

void TestCitySaveCrash::killedSavesLeaveOneWholeCity()
{
    take_city_file_name();
    unsigned const kills = environment_number("QUILLMERE_CRASH_KILLS", DEFAULT_KILLS);
    std::mt19937 generator(seed);

    // The kill moments scale with how long a save takes on this machine and
    // in this build, so that kills land inside saves and between them.
    Clock::duration save_time{};
    for (int save = 0; save < 4; ++save) {
        Clock::time_point const save_start = Clock::now();
        QVERIFY(cities[save % 2]->save(path.string()));
        save_time = std::max(save_time, Clock::now() - save_start);
    }
    QVERIFY(fs::remove(path));
    std::uniform_int_distribution<long long> delay_us(
        0, std::chrono::duration_cast<std::chrono::microseconds>(save_time).count() *
               SAVES_PER_KILL_WINDOW);

    Clock::time_point const start = Clock::now();
    int holding[2] = {0, 0};
    int absent = 0;
    int changes = 0;
    int killed_mid_save = 0;
    int most_strays = 0;
    int last = 1;  // the city in the file at the last check
    for (unsigned kill = 1; kill <= kills; ++kill) {
        std::chrono::microseconds const delay(delay_us(generator));
        // The child says when it begins to save, so that the kill moment is
        // counted from there: on a busy machine starting a process can take
        // longer than the whole window.
        int started[2];
        QCOMPARE(::pipe(started), 0);
        pid_t const child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(started[0]);
            char const go = 1;
            if (::write(started[1], &go, 1) != 1)
                ::_exit(CHILD_SAVE_FAILED);
            // The first save puts the other city in the file, so that every
            // save that completes changes the file.
            for (int save = last + 1;; ++save)
                if (!cities[save % 2]->save(path.string()))
                    ::_exit(CHILD_SAVE_FAILED);
        }
        ::close(started[1]);
        char go = 0;
        QCOMPARE(::read(started[0], &go, 1), ssize_t{1});
        ::close(started[0]);
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);

        QString const where = QStringLiteral("seed %1, kill %2").arg(seed).arg(kill);
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL,
                 qPrintable(where + ": a save answered false"));
        QStringList const strays = others_in(folder, path.filename());
        for (QString const& stray : strays)
            QVERIFY2(stray.startsWith('.') && !stray.endsWith(".txt", Qt::CaseInsensitive),
                     qPrintable(where + ": stray " + stray));
        QVERIFY2(strays.size() <= MAX_STRAYS, qPrintable(where + ": " + strays.join(' ')));
        most_strays = std::max(most_strays, int(strays.size()));
        killed_mid_save += strays.isEmpty() ? 0 : 1;

        if (!fs::exists(path)) {
            // Only a kill before the first save completed leaves no file.
            QVERIFY2(holding[0] + holding[1] == 0, qPrintable(where + ": the city file vanished"));
            ++absent;
            continue;
        }
        std::string const bytes = bytes_of(path);
        int const which = bytes == city_bytes[0] ? 0 : (bytes == city_bytes[1] ? 1 : -1);
        QVERIFY2(which >= 0, qPrintable(where + QStringLiteral(": the file holds %1 bytes of neither city")
                                                    .arg(bytes.size())));
        ++holding[which];
        changes += which != last ? 1 : 0;
        last = which;
        QVERIFY2(reads_back_as(which),
                 qPrintable(where + ": the file reads back as another city"));
    }
    double const seconds = std::chrono::duration<double>(Clock::now() - start).count();
    qInfo("%u kills in %.1f s (a save took up to %.1f ms): the file held the first city %d "
          "times and the second %d times, changed %d times, was absent %d times; %d kills left "
          "a temporary file (at most %d at once)",
          kills, seconds, std::chrono::duration<double, std::milli>(save_time).count(), holding[0],
          holding[1], changes, absent, killed_mid_save, most_strays);
    // Kills landed both inside saves and after completed ones.
    QVERIFY(changes > 0);
    QVERIFY(killed_mid_save > 0);

    // The next save is not hindered by what the kills left, and removes it.
    QVERIFY(cities[1]->save(path.string()));
    QCOMPARE(bytes_of(path), city_bytes[1]);
    QCOMPARE(others_in(folder, path.filename()), QStringList());
}

// Two games saving the same file at the same moment: neither may take the
// other's temporary file for a stray, so every save succeeds, and the file
// ends as one of the two cities whole.
void TestCitySaveCrash::gamesSavingOneFileAtOnce()
{
    take_city_file_name();
    pid_t children[2];
    for (int game = 0; game < 2; ++game) {
        children[game] = ::fork();
        QVERIFY(children[game] >= 0);
        if (children[game] == 0) {
            for (int save = 0; save < CONCURRENT_SAVES_EACH; ++save)
                if (!cities[(save + game) % 2]->save(path.string()))
                    ::_exit(CHILD_SAVE_FAILED);
            ::_exit(CHILD_SAVE_SUCCEEDED);
        }
    }
    for (pid_t const child : children) {
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), CHILD_SAVE_SUCCEEDED);
    }
    std::string const bytes = bytes_of(path);
    QVERIFY(bytes == city_bytes[0] || bytes == city_bytes[1]);
    QCOMPARE(others_in(folder, path.filename()), QStringList());
}

// The disk refuses to sync: the save answers false, and the path keeps what
// it held, with no temporary file left beside it.
void TestCitySaveCrash::failedSyncKeepsOldFile_data()
{
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("over an older city") << true;
    QTest::newRow("a new file") << false;
}

void TestCitySaveCrash::failedSyncKeepsOldFile()
{
    QFETCH(bool, oldFile);
    std::string const old_content = "an older city that must survive\n";
    if (oldFile)
        put_bytes(path, old_content);

    pid_t const child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        if (!failing_sync::make_syncs_fail())
            ::_exit(CHILD_NO_FILTER);
        int const probe = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (::fsync(probe) == 0 || errno != EIO)
            ::_exit(CHILD_FILTER_INEFFECTIVE);
        ::close(probe);
        ::_exit(cities[0]->save(path.string()) ? CHILD_SAVE_SUCCEEDED : CHILD_SAVE_FAILED);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    if (WEXITSTATUS(status) == CHILD_NO_FILTER)
        QSKIP("this system does not let a process filter its own system calls");
    QVERIFY2(WEXITSTATUS(status) != CHILD_FILTER_INEFFECTIVE, "the filter left fsync working");
    QCOMPARE(WEXITSTATUS(status), CHILD_SAVE_FAILED);
    QCOMPARE(fs::exists(path), oldFile);
    if (oldFile)
        QCOMPARE(bytes_of(path), old_content);
    QCOMPARE(others_in(folder, path.filename()), QStringList());

    // With a disk that syncs, the same save goes through.
    QVERIFY(cities[0]->save(path.string()));
    QCOMPARE(bytes_of(path), city_bytes[0]);
}

QTEST_APPLESS_MAIN(TestCitySaveCrash)
#include "test_city_save_crash.moc"
