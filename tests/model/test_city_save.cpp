// Saving safely: a save that cannot complete answers false, names the
// system's error, and leaves the previous file as it was; a folder that cannot
// be synced after the rename leaves the new file in place and says so; a
// symbolic link keeps pointing at the updated file; a good save replaces
// the old content completely; and the new file keeps the old one's owner and
// group wherever the system lets the player give them.
//
// The tests may run as root, whom file permissions do not stop, so failures
// are provoked by paths that cannot hold a file, a file-size limit and a disk
// that refuses to sync.

#include "City.h"
#include "FailingSync.h"
#include "ModelTestSupport.h"

#include <QtTest>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace model_test;

namespace {

std::string const OLD_CONTENT = "an older city that must survive\n";

std::string const WORKED_EXAMPLE = "2\n64\n5\n5 19\n1\n3\n0\n";

namespace fs = std::filesystem;

// The names of every entry in the folder, hidden ones too, sorted.
QStringList folder_listing(std::string const& path)
{
    QStringList names;
    std::error_code error;
    for (fs::directory_entry const& entry : fs::directory_iterator(path, error))
        names << QString::fromStdString(entry.path().filename().string());
    names.sort();
    return names;
}

bool make_link(std::string const& target, std::string const& link)
{
    std::error_code error;
    fs::create_symlink(target, link, error);
    return !error;
}

// The names of a chain of symbolic links in the folder, from the first to
// the last: name, name-2, name-3 and so on.
std::vector<std::string> link_chain_names(std::string const& name, int links)
{
    std::vector<std::string> names{name};
    for (int link = 2; link <= links; ++link)
        names.push_back(name + "-" + std::to_string(link));
    return names;
}

// Makes the links that link_chain_names names, each naming the next and the
// last naming the end.
bool make_link_chain(ScratchFolder const& here, std::string const& name, int links, std::string const& end)
{
    std::vector<std::string> const names = link_chain_names(name, links);
    for (std::size_t link = 0; link < names.size(); ++link)
        if (!make_link(link + 1 < names.size() ? names[link + 1] : end, here.path_of(names[link])))
            return false;
    return true;
}

} // namespace

class TestCitySave : public QObject {
    Q_OBJECT

private slots:
    void init();
    void goodSaveReplacesEverything();
    void newFileFollowsUmask_data();
    void newFileFollowsUmask();
    void namesOfAnyLengthAreSaved_data();
    void namesOfAnyLengthAreSaved();
    void impossibleTargetsAreRefused_data();
    void impossibleTargetsAreRefused();
    void fileSizeLimitKeepsOldFile_data();
    void fileSizeLimitKeepsOldFile();
    void systemRefusals_data();
    void systemRefusals();
    void symbolicLinkKeepsPointing_data();
    void symbolicLinkKeepsPointing();
    void ownerAndGroupKept_data();
    void ownerAndGroupKept();
    void noDescriptorLeftOpen_data();
    void noDescriptorLeftOpen();

private:
    std::unique_ptr<ScratchFolder> folder;
    std::unique_ptr<City> city;
};

void TestCitySave::init()
{
    folder = std::make_unique<ScratchFolder>();
    city = city_from_text(WORKED_EXAMPLE);
}

void TestCitySave::goodSaveReplacesEverything()
{
    std::string const path = folder->path_of("city.txt");
    QVERIFY(write_file(path, std::string(10000, '7') + "\n"));
    QVERIFY(::chmod(path.c_str(), 0640) == 0);
    QVERIFY(city->save(path));
    QCOMPARE(read_file(path), WORKED_EXAMPLE);
    // The file keeps its permissions and no temporary file is left behind.
    struct stat info {};
    QCOMPARE(::stat(path.c_str(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t{0640});
    QCOMPARE(folder_listing(folder->path()), QStringList{"city.txt"});
}

// A city saved under a new name gets what any program's new file gets:
// read and write for all, less what the player's umask takes away.
void TestCitySave::newFileFollowsUmask_data()
{
    QTest::addColumn<uint>("mask");
    QTest::addColumn<uint>("mode");
    QTest::newRow("umask 022") << 022u << 0644u;
    QTest::newRow("umask 077") << 077u << 0600u;
    QTest::newRow("umask 0") << 0u << 0666u;
}

void TestCitySave::newFileFollowsUmask()
{
    QFETCH(uint, mask);
    QFETCH(uint, mode);
    std::string const path = folder->path_of("city.txt");
    mode_t const players = ::umask(mode_t(mask));
    bool const saved = city->save(path);
    ::umask(players);
    QVERIFY(saved);
    QCOMPARE(read_file(path), WORKED_EXAMPLE);
    struct stat info {};
    QCOMPARE(::stat(path.c_str(), &info), 0);
    // In octal, as permissions are read.
    QCOMPARE(QString::number(info.st_mode & 07777, 8), QString::number(mode, 8));
}

// The longest name a Linux filesystem holds, 255 bytes.
constexpr int LONGEST_NAME_BYTES = 255;

// A temporary file's name keeps as much of the city file's name as leaves
// room, within the longest name, for the rest at its longest: two dots, a
// process number and a random number of up to ten digits each, a dash and
// the suffix, 38 bytes in all. So a name of 255 bytes keeps 217, or 216
// where the 217th byte is inside a character.
void TestCitySave::namesOfAnyLengthAreSaved_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("kept");  // bytes of the name in the temporary file's
    QTest::newRow("an ordinary name") << QByteArray("city.txt") << 8;
    QTest::newRow("the longest name") << QByteArray(LONGEST_NAME_BYTES - 4, 'a') + ".txt" << 217;
    QByteArray const e_acute = "\xC3\xA9";  // é
    QTest::newRow("the longest name of two-byte characters") << e_acute.repeated(125) + "a.txt" << 216;
}

// A save replaces the city under its name whatever its length, removes the
// temporary file a save of that name left when it was killed, and leaves
// nothing else behind.
void TestCitySave::namesOfAnyLengthAreSaved()
{
    QFETCH(QByteArray, name);
    QFETCH(int, kept);
    if (::pathconf(folder->path().c_str(), _PC_NAME_MAX) != LONGEST_NAME_BYTES)
        QSKIP("the names are made for a filesystem that holds names of up to 255 bytes");
    std::string const path = folder->path_of(name.toStdString());
    QVERIFY(write_file(path, OLD_CONTENT));
    // Left unlocked, as by a save killed half-way, with both numbers at
    // their longest.
    std::string const stray = "." + name.left(kept).toStdString() + ".2147483647-4294967295" +
                              file_replacement::TEMPORARY_SUFFIX;
    QVERIFY(write_file(folder->path_of(stray), "half a city"));

    QVERIFY(city->save(path));

    QCOMPARE(read_file(path), WORKED_EXAMPLE);
    QCOMPARE(folder_listing(folder->path()), QStringList{QString::fromUtf8(name)});
}

void TestCitySave::impossibleTargetsAreRefused_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("error");
    QTest::newRow("missing folder") << "missing/city.txt" << ENOENT;
    QTest::newRow("a folder") << "folder" << EISDIR;
    QTest::newRow("a folder with a trailing slash") << "folder/" << EISDIR;
    QTest::newRow("inside a regular file") << "old.txt/city.txt" << ENOTDIR;
    QTest::newRow("link to a folder") << "link-to-folder" << EISDIR;
    QTest::newRow("link loop") << "loop-a" << ELOOP;
    // One more than Linux's open() follows.
    QTest::newRow("chain of 41 links") << "chain-41" << ELOOP;
    QTest::newRow("empty path") << "" << ENOENT;
    QTest::newRow("a name one byte over the longest") << QString(LONGEST_NAME_BYTES - 3, 'a') + ".txt"
                                                       << ENAMETOOLONG;
}

void TestCitySave::impossibleTargetsAreRefused()
{
    QFETCH(QString, target);
    QFETCH(int, error);
    ScratchFolder const& here = *folder;
    QVERIFY(fs::create_directory(here.path_of("folder")));
    QVERIFY(write_file(here.path_of("folder/inside.txt"), OLD_CONTENT));
    QVERIFY(write_file(here.path_of("old.txt"), OLD_CONTENT));
    QVERIFY(make_link("folder", here.path_of("link-to-folder")));
    QVERIFY(make_link("loop-b", here.path_of("loop-a")));
    QVERIFY(make_link("loop-a", here.path_of("loop-b")));
    QVERIFY(make_link_chain(here, "chain-41", 41, "old.txt"));
    QStringList const before = folder_listing(here.path());

    std::string const path = target.isEmpty() ? std::string() : here.path_of(target.toStdString());
    QVERIFY(!city->save(path));
    file_replacement::Result const result = city->save_reporting(path);
    QCOMPARE(result.outcome, file_replacement::Result::UNCHANGED);
    QCOMPARE(result.error, error);

    QCOMPARE(folder_listing(here.path()), before);
    QCOMPARE(folder_listing(here.path_of("folder")), QStringList{"inside.txt"});
    QVERIFY(fs::is_directory(here.path_of("folder")));
    QCOMPARE(read_file(here.path_of("old.txt")), OLD_CONTENT);
    QCOMPARE(read_file(here.path_of("folder/inside.txt")), OLD_CONTENT);
}

void TestCitySave::fileSizeLimitKeepsOldFile_data()
{
    QTest::addColumn<int>("short_by");  // bytes the limit lies below the new file's size
    QTest::newRow("far below the file's size") << 700;
    // All but the last byte written.
    QTest::newRow("one byte short") << 1;
    // The whole file within the limit: the save goes through.
    QTest::newRow("exactly the file's size") << 0;
}

// A child process with a file-size limit. Below the new file's size, by one
// byte or by most of it, the write stops short, and the save must say so
// ("File too large") and keep the old file; at exactly its size the whole
// file fits and the save goes through.
void TestCitySave::fileSizeLimitKeepsOldFile()
{
    QFETCH(int, short_by);
    City big(20);  // 3 header lines and 400 cells: over 800 bytes
    std::string const measured = folder->path_of("measured.txt");
    QVERIFY(big.save(measured));
    std::string const whole = read_file(measured);
    QVERIFY(fs::remove(measured));
    rlim_t const limit_bytes = whole.size() - static_cast<rlim_t>(short_by);
    bool const too_large = short_by > 0;
    std::string const path = folder->path_of("city.txt");
    QVERIFY(write_file(path, OLD_CONTENT));
    constexpr int WRONG_OUTCOME = 101;

    pid_t const child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit const limit{limit_bytes, limit_bytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(2);
        file_replacement::Result const result = big.save_reporting(path);
        auto const expected = too_large ? file_replacement::Result::UNCHANGED : file_replacement::Result::REPLACED;
        ::_exit(result.outcome == expected ? result.error : WRONG_OUTCOME);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), too_large ? EFBIG : 0);
    QCOMPARE(read_file(path), too_large ? OLD_CONTENT : whole);
    QCOMPARE(folder_listing(folder->path()), QStringList{"city.txt"});

    // Without the limit the same save succeeds.
    QVERIFY(big.save(path));
    QCOMPARE(read_file(path), whole);
}

enum Refusal { UNSYNCED_FILE, UNSYNCED_FOLDER, NO_LOCKS, NAMES_TAKEN, LOCKS_TAKEN, NOTHING_WRITTEN };
Q_DECLARE_METATYPE(Refusal)

void TestCitySave::systemRefusals_data()
{
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<int>("outcome");  // a file_replacement::Result::Outcome
    QTest::addColumn<int>("error");    // 0: saved and synced
    // The new city never reached the disk: the old file stays, and the save
    // says why.
    QTest::newRow("a file that cannot sync") << UNSYNCED_FILE << int(file_replacement::Result::UNCHANGED) << EIO;
    // Everything but the last step, the folder's sync after the rename, goes
    // through: the path holds the new city whole, and the save says that
    // only its safety on the disk is unconfirmed.
    QTest::newRow("a folder that cannot sync")
        << UNSYNCED_FOLDER << int(file_replacement::Result::NOT_SYNCED) << EIO;
    // A save locks its temporary file only to tell a stray from another
    // game's save in progress; where the filesystem has no locks (ENOLCK, as
    // on some network filesystems) it saves all the same.
    QTest::newRow("a filesystem without locks") << NO_LOCKS << int(file_replacement::Result::REPLACED) << 0;
    // Every new name already taken: the save gives up after its tries.
    QTest::newRow("no free temporary name") << NAMES_TAKEN << int(file_replacement::Result::UNCHANGED) << EEXIST;
    // Every new name's lock held, as if each were taken by another game's
    // clean-up the moment it was made: the save gives up the same way, with
    // the same reason, not the lock's "Resource temporarily unavailable".
    QTest::newRow("every temporary name locked at once")
        << LOCKS_TAKEN << int(file_replacement::Result::UNCHANGED) << EEXIST;
    // A write that takes nothing, with no error of its own: the save stops
    // rather than try for ever, and calls it an input/output error.
    QTest::newRow("a write that takes nothing") << NOTHING_WRITTEN << int(file_replacement::Result::UNCHANGED) << EIO;
}

// A child process saves with the system refusing one thing.
void TestCitySave::systemRefusals()
{
    QFETCH(Refusal, refusal);
    QFETCH(int, outcome);
    QFETCH(int, error);
    std::string const path = folder->path_of("city.txt");
    QVERIFY(write_file(path, OLD_CONTENT));
    constexpr int NO_FILTER = 100;
    constexpr int WRONG_OUTCOME = 101;

    pid_t const child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        bool filtered = false;
        switch (refusal) {
        case UNSYNCED_FILE:
            filtered = failing_sync::make_syncs_fail();
            break;
        case UNSYNCED_FOLDER:
            // The one descriptor the save opens first is its folder's.
            filtered = failing_sync::make_syncs_fail(failing_sync::next_descriptor());
            break;
        case NO_LOCKS:
            filtered = failing_sync::make_call_fail(__NR_flock, ENOLCK);
            break;
        case NAMES_TAKEN:
            filtered = failing_sync::make_call_fail(__NR_openat, EEXIST, 2, O_EXCL);
            break;
        case LOCKS_TAKEN:
            filtered = failing_sync::make_call_fail(__NR_flock, EWOULDBLOCK);
            break;
        case NOTHING_WRITTEN:
            // Error number 0: the kernel answers 0 without writing.
            filtered = failing_sync::make_call_fail(__NR_write, 0);
            break;
        }
        if (!filtered)
            ::_exit(NO_FILTER);
        file_replacement::Result const result = city->save_reporting(path);
        ::_exit(result.outcome == outcome ? result.error : WRONG_OUTCOME);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    if (WEXITSTATUS(status) == NO_FILTER)
        QSKIP("this system does not let a process filter its own system calls");
    QCOMPARE(WEXITSTATUS(status), error);
    bool const in_place = outcome != int(file_replacement::Result::UNCHANGED);
    QCOMPARE(read_file(path), in_place ? WORKED_EXAMPLE : OLD_CONTENT);
    // The clean-up that seemed to hold each lock would have removed its
    // file; here none does, so the next save of the city does.
    if (refusal == LOCKS_TAKEN)
        QVERIFY(city->save(path));
    QCOMPARE(folder_listing(folder->path()), QStringList{"city.txt"});
}

void TestCitySave::symbolicLinkKeepsPointing_data()
{
    QTest::addColumn<QString>("linkTarget");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<int>("links");  // in the chain from the path saved to
    QTest::newRow("relative link into a sub-folder") << "saves/real.txt" << "saves/real.txt" << true << 1;
    QTest::newRow("absolute link") << "@/saves/real.txt" << "saves/real.txt" << true << 1;
    QTest::newRow("chain of two links") << "saves/real.txt" << "saves/real.txt" << true << 2;
    // Linux's open() follows up to 40 links in a row: the save goes as far.
    QTest::newRow("chain of 40 links") << "saves/real.txt" << "saves/real.txt" << true << 40;
    QTest::newRow("link to a file not yet written") << "saves/new.txt" << "saves/new.txt" << false << 1;
}

void TestCitySave::symbolicLinkKeepsPointing()
{
    QFETCH(QString, linkTarget);
    QFETCH(QString, file);
    QFETCH(bool, fileExists);
    QFETCH(int, links);
    ScratchFolder const& here = *folder;
    QVERIFY(fs::create_directory(here.path_of("saves")));
    QVERIFY(write_file(here.path_of("saves/real.txt"), OLD_CONTENT));
    linkTarget.replace("@", QString::fromStdString(here.path()));
    QVERIFY(make_link_chain(here, "link.txt", links, linkTarget.toStdString()));

    QVERIFY(city->save(here.path_of("link.txt")));

    // Every link still names what it named.
    std::vector<std::string> const chain = link_chain_names("link.txt", links);
    for (std::size_t link = 0; link < chain.size(); ++link) {
        QVERIFY(fs::is_symlink(here.path_of(chain[link])));
        QString const named = link + 1 < chain.size() ? QString::fromStdString(chain[link + 1]) : linkTarget;
        QCOMPARE(QString::fromStdString(fs::read_symlink(here.path_of(chain[link])).string()), named);
    }
    std::string const real = here.path_of(file.toStdString());
    QVERIFY(fs::is_regular_file(real));
    QVERIFY(!fs::is_symlink(real));
    QCOMPARE(read_file(real), WORKED_EXAMPLE);
    QCOMPARE(read_file(here.path_of("link.txt")), WORKED_EXAMPLE);
    if (!fileExists)
        QCOMPARE(read_file(here.path_of("saves/real.txt")), OLD_CONTENT);
    QCOMPARE(folder_listing(here.path_of("saves")).size(), fileExists ? 1 : 2);
}

// Someone else's city in a shared group, and a player without root: the
// system's "nobody".
constexpr uid_t FILE_OWNER = 12345;
constexpr gid_t FILE_GROUP = 23456;
constexpr uid_t PLAYER = 65534;
constexpr gid_t PLAYER_GROUP = 65534;

enum Saver { ROOT, GROUP_MEMBER, OUTSIDER };
Q_DECLARE_METATYPE(Saver)

void TestCitySave::ownerAndGroupKept_data()
{
    QTest::addColumn<Saver>("saver");
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("group");
    QTest::newRow("root keeps both") << ROOT << uint(FILE_OWNER) << uint(FILE_GROUP);
    QTest::newRow("a member of the group keeps the group") << GROUP_MEMBER << uint(PLAYER) << uint(FILE_GROUP);
    QTest::newRow("refused: an outsider saves all the same") << OUTSIDER << uint(PLAYER) << uint(PLAYER_GROUP);
}

// The save runs in a child process that, but for root's row, drops to a plain
// user for good before it saves, as a player's game would run; the old file
// belongs to another user, in the folder the player owns.
void TestCitySave::ownerAndGroupKept()
{
    QFETCH(Saver, saver);
    QFETCH(uint, owner);
    QFETCH(uint, group);
    if (::geteuid() != 0)
        QSKIP("only root can give the old file to another user to set the scene");
    std::string const path = folder->path_of("city.txt");
    QVERIFY(write_file(path, OLD_CONTENT));
    QCOMPARE(::chmod(path.c_str(), 0664), 0);
    QCOMPARE(::chown(path.c_str(), FILE_OWNER, FILE_GROUP), 0);
    QCOMPARE(::chown(folder->path().c_str(), PLAYER, PLAYER_GROUP), 0);

    pid_t const child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        gid_t const groups[] = {saver == GROUP_MEMBER ? FILE_GROUP : PLAYER_GROUP};
        if (saver != ROOT &&
            (::setgroups(1, groups) != 0 || ::setgid(PLAYER_GROUP) != 0 || ::setuid(PLAYER) != 0))
            ::_exit(2);
        ::_exit(city->save(path) ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);

    QCOMPARE(read_file(path), WORKED_EXAMPLE);
    struct stat info {};
    QCOMPARE(::stat(path.c_str(), &info), 0);
    QCOMPARE(uint(info.st_uid), owner);
    QCOMPARE(uint(info.st_gid), group);
    QCOMPARE(info.st_mode & 0777, mode_t{0664});
}

namespace {

// The descriptors this process has open, the listing's own among them.
int open_descriptors()
{
    int count = 0;
    for (fs::directory_iterator entry("/proc/self/fd"); entry != fs::directory_iterator(); ++entry)
        ++count;
    return count;
}

} // namespace

void TestCitySave::noDescriptorLeftOpen_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("saved");
    QTest::newRow("a save") << "city.txt" << true;
    QTest::newRow("a save refused: a folder at the path") << "folder" << false;
}

// A game started with its standard input closed: the save's first open gets
// descriptor 0, which must be closed again like every other it opens, so
// that saving again and again leaks nothing.
void TestCitySave::noDescriptorLeftOpen()
{
    QFETCH(QString, target);
    QFETCH(bool, saved);
    QVERIFY(fs::create_directory(folder->path_of("folder")));
    std::string const path = folder->path_of(target.toStdString());
    int const kept_input = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(STDIN_FILENO);
    int const first_free = failing_sync::next_descriptor();
    int const before = open_descriptors();
    bool const result = city->save(path);
    int const after = open_descriptors();
    int const free_after = failing_sync::next_descriptor();
    if (kept_input >= 0) {
        ::dup2(kept_input, STDIN_FILENO);
        ::close(kept_input);
    }
    QCOMPARE(first_free, STDIN_FILENO);
    QCOMPARE(result, saved);
    QCOMPARE(after, before);
    QCOMPARE(free_after, STDIN_FILENO);
}

QTEST_APPLESS_MAIN(TestCitySave)
#include "test_city_save.moc"
