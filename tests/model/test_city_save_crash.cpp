// Saves that survive the game being killed, other games saving the same file,
// and a disk that cannot sync.
//
// The crash test forks a child that saves two large cities in turn to one
// path and kills it with SIGKILL: after a number of whole saves, inside a save
// (the child is stopped at random moments until it is caught with its
// temporary file), or at a random moment while it saves again and again.
// The child reports every save that ends and begins one only when let, so
// after every kill the test knows which city the path must hold, whole and
// byte for byte, however busy the machine is; the stray temporary files must
// stay few, hidden and never look like a city. The seed of the cities and
// kill moments is printed; QUILLMERE_CRASH_SEED=n replays it and
// QUILLMERE_CRASH_KILLS=n changes the number of kills (the random moments
// themselves depend on the machine's speed).

#include "City.h"
#include "FailingSync.h"
#include "ModelTestSupport.h"

#include <QtTest>

#include <algorithm>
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
#include <poll.h>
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
// A kill comes after up to this many whole saves of its child, and one at a
// random moment within as many saves' time.
constexpr int SAVES_PER_KILL_WINDOW = 3;
// A child killed at a random moment may save this often before it is.
constexpr int FREE_RUN_SAVES = 4 * SAVES_PER_KILL_WINDOW;
// One game saving at a time leaves at most the temporary file of the save it
// was killed in; the next save removes it.
constexpr int MAX_STRAYS = 1;
// A save spends most of its time writing and syncing its temporary file, so
// a few random stops catch it there; this many find a save that never makes
// one.
constexpr int MAX_CATCH_ATTEMPTS = 1000;
constexpr int CONCURRENT_SAVES_EACH = 12;

// The city a file holds: one of the two, none, or something else.
constexpr int NO_CITY = -1;
constexpr int NOT_A_CITY = -2;

enum KillMoment { BETWEEN_SAVES, INSIDE_A_SAVE, AT_ANY_MOMENT, KILL_MOMENTS };
char const* const MOMENT_NAMES[] = {"between saves", "inside a save", "at any moment"};

// Exit codes of the children.
constexpr int CHILD_SAVE_FAILED = 1;
constexpr int CHILD_SAVE_SUCCEEDED = 0;
constexpr int CHILD_NO_FILTER = 3;
constexpr int CHILD_FILTER_INEFFECTIVE = 4;
constexpr int CHILD_ALONE = 5;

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

// A game in a child process that saves the two cities in turn to one path,
// beginning each save only when the test lets it, and telling the test when
// each has ended. Killed on the way out if it still runs.
class SavingChild {
public:
    SavingChild(int first_city, std::unique_ptr<City> const (&cities)[2], fs::path const& path)
        : first_city(first_city)
    {
        int permit_pipe[2];
        int ended_pipe[2];
        if (::pipe(permit_pipe) != 0)
            return;
        if (::pipe(ended_pipe) != 0) {
            ::close(permit_pipe[0]);
            ::close(permit_pipe[1]);
            return;
        }
        pid = ::fork();
        if (pid == 0) {
            ::close(permit_pipe[1]);
            ::close(ended_pipe[0]);
            char permit = 0;
            for (int save = 0;; ++save) {
                if (::read(permit_pipe[0], &permit, 1) != 1)
                    ::_exit(CHILD_ALONE);
                if (!cities[(first_city + save) % 2]->save(path.string()))
                    ::_exit(CHILD_SAVE_FAILED);
                if (::write(ended_pipe[1], &permit, 1) != 1)
                    ::_exit(CHILD_ALONE);
            }
        }
        ::close(permit_pipe[0]);
        ::close(ended_pipe[1]);
        permits = permit_pipe[1];
        ended = ended_pipe[0];
    }
    ~SavingChild()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        for (int end : {permits, ended})
            if (end >= 0)
                ::close(end);
    }
    SavingChild(SavingChild const&) = delete;
    SavingChild& operator=(SavingChild const&) = delete;

    bool started() const { return pid > 0; }
    bool let_save(int count)
    {
        std::string const permit(static_cast<std::size_t>(count), 'p');
        return ::write(permits, permit.data(), permit.size()) == ssize_t(count);
    }
    // False when the child stopped: a save answered false.
    bool wait_for_save()
    {
        char mark = 0;
        if (::read(ended, &mark, 1) != 1)
            return false;
        ++ended_saves;
        return true;
    }
    // Takes note of a save that has ended, without waiting for one.
    bool take_ended_save()
    {
        pollfd ready{ended, POLLIN, 0};
        return ::poll(&ready, 1, 0) == 1 && wait_for_save();
    }
    bool stop()
    {
        int status = 0;
        return ::kill(pid, SIGSTOP) == 0 && ::waitpid(pid, &status, WUNTRACED) == pid && WIFSTOPPED(status);
    }
    bool resume() { return ::kill(pid, SIGCONT) == 0; }
    // Kills it and counts the saves that ended before; false when it was
    // gone already, because a save answered false.
    bool kill()
    {
        int status = 0;
        bool const killed = ::kill(pid, SIGKILL) == 0 && ::waitpid(pid, &status, 0) == pid &&
                            WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        pid = -1;
        while (wait_for_save()) {
        }
        return killed;
    }

    int saves_ended() const { return ended_saves; }
    // The city the file holds after that many of this child's saves (1 or
    // more).
    int city_after(int saves) const { return (first_city + saves - 1) % 2; }

private:
    int first_city;
    pid_t pid = -1;
    int permits = -1;
    int ended = -1;
    int ended_saves = 0;
};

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
    int which_city(std::string const& bytes) const;

    unsigned seed = 0;
    std::unique_ptr<City> cities[2];
    std::string city_bytes[2];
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
        QCOMPARE(cell_contents(City(file.string())), cell_contents(*cities[which]));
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

int TestCitySaveCrash::which_city(std::string const& bytes) const
{
    return bytes == city_bytes[0] ? 0 : (bytes == city_bytes[1] ? 1 : NOT_A_CITY);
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

    // The random moments scale with how long a save takes on this machine
    // and in this build; on a busy machine they only land elsewhere.
    Clock::duration save_time{};
    for (int save = 0; save < 4; ++save) {
        Clock::time_point const save_start = Clock::now();
        QVERIFY(cities[save % 2]->save(path.string()));
        save_time = std::max(save_time, Clock::now() - save_start);
    }
    QVERIFY(fs::remove(path));
    long long const save_us = std::chrono::duration_cast<std::chrono::microseconds>(save_time).count();
    std::uniform_int_distribution<long long> any_delay_us(0, save_us * SAVES_PER_KILL_WINDOW);
    std::uniform_int_distribution<long long> catch_delay_us(0, save_us / 2);
    std::uniform_int_distribution<int> saves_first(0, SAVES_PER_KILL_WINDOW - 1);

    Clock::time_point const start = Clock::now();
    int holding[2] = {0, 0};
    int changes = 0;
    int killed_mid_save = 0;
    int catch_stops = 0;
    int held = NO_CITY;  // the city in the file since the last kill
    for (unsigned kill = 1; kill <= kills; ++kill) {
        auto const moment = KillMoment(kill % KILL_MOMENTS);
        QString const where = QStringLiteral("seed %1, kill %2, %3").arg(seed).arg(kill).arg(MOMENT_NAMES[moment]);
        // The child's first save puts the other city in the file, so that
        // every save that ends changes it.
        SavingChild child(held == 0 ? 1 : 0, cities, path);
        QVERIFY2(child.started(), qPrintable(where + ": no child"));

        int const whole_saves = saves_first(generator) + (moment == BETWEEN_SAVES ? 1 : 0);
        for (int save = 0; save < whole_saves; ++save)
            QVERIFY2(child.let_save(1) && child.wait_for_save(), qPrintable(where + ": a save answered false"));
        QStringList const strays_before = others_in(folder, path.filename());
        auto const has_new_temporary = [&] {
            QStringList const now = others_in(folder, path.filename());
            return std::any_of(now.begin(), now.end(),
                               [&](QString const& name) { return !strays_before.contains(name); });
        };
        if (moment == INSIDE_A_SAVE) {
            QVERIFY2(child.let_save(1), qPrintable(where + ": the child is gone"));
            for (int stop = 1;; ++stop) {
                QVERIFY2(stop <= MAX_CATCH_ATTEMPTS,
                         qPrintable(where + ": no save was ever caught with its temporary file"));
                std::this_thread::sleep_for(std::chrono::microseconds(catch_delay_us(generator)));
                QVERIFY2(child.stop(), qPrintable(where + ": a save answered false"));
                ++catch_stops;
                if (has_new_temporary())
                    break;
                // A save that ended between two looks: the next one begins.
                if (child.take_ended_save())
                    QVERIFY2(child.let_save(1), qPrintable(where + ": the child is gone"));
                QVERIFY2(child.resume(), qPrintable(where + ": the child did not go on"));
            }
        } else if (moment == AT_ANY_MOMENT) {
            QVERIFY2(child.let_save(FREE_RUN_SAVES), qPrintable(where + ": the child is gone"));
            std::this_thread::sleep_for(std::chrono::microseconds(any_delay_us(generator)));
        }
        QVERIFY2(child.kill(), qPrintable(where + ": a save answered false"));

        QStringList const strays = others_in(folder, path.filename());
        for (QString const& stray : strays)
            QVERIFY2(stray.startsWith('.') && !stray.endsWith(".txt", Qt::CaseInsensitive),
                     qPrintable(where + ": stray " + stray));
        QVERIFY2(strays.size() <= MAX_STRAYS, qPrintable(where + ": " + strays.join(' ')));
        if (moment == BETWEEN_SAVES)
            QVERIFY2(strays.isEmpty(), qPrintable(where + ": whole saves left " + strays.join(' ')));
        if (moment == INSIDE_A_SAVE)
            QVERIFY2(strays.size() == 1, qPrintable(where + ": the save's own temporary file is gone"));
        killed_mid_save += strays.isEmpty() ? 0 : 1;

        // The file holds the city of the last save that ended, whole; killed
        // at any moment, the save in flight may have ended without telling.
        // Equal bytes read back as the city, as the references do.
        int const ended = child.saves_ended();
        int const saved = ended == 0 ? held : child.city_after(ended);
        int const which = fs::exists(path) ? which_city(bytes_of(path)) : NO_CITY;
        if (which == NOT_A_CITY)
            QFAIL(qPrintable(where + QStringLiteral(": the file holds %1 bytes of neither city").arg(fs::file_size(path))));
        bool const expected =
            which == saved || (moment == AT_ANY_MOMENT && which == child.city_after(ended + 1));
        QVERIFY2(expected, qPrintable(where + QStringLiteral(": after %1 whole saves the file holds city %2, not %3")
                                                  .arg(ended).arg(which).arg(saved)));
        if (which != NO_CITY)
            ++holding[which];
        changes += which != held ? 1 : 0;
        held = which;
    }
    double const seconds = std::chrono::duration<double>(Clock::now() - start).count();
    qInfo("%u kills in %.1f s (a save took up to %.1f ms): the file held the first city %d times and the "
          "second %d times, and changed %d times; %d kills left a temporary file; %d stops caught saves",
          kills, seconds, std::chrono::duration<double, std::milli>(save_time).count(), holding[0], holding[1],
          changes, killed_mid_save, catch_stops);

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
