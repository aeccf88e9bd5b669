// Replacing a file whole and durably with plain POSIX calls: the temporary
// file is synced before the rename, and the folder after it.

#include "FileReplacement.h"

#include <cerrno>
#include <climits>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace file_replacement {
namespace {

// The most links in a row a save follows, as many as Linux's open() does;
// a longer chain counts as a loop.
constexpr int MAX_LINK_HOPS = 40;
// How many temporary names to try before giving up on a folder.
constexpr int MAX_TEMPORARY_NAMES = 100;
// A process number and a random number (both below 2^32) have up to ten digits.
constexpr std::size_t MOST_NUMBER_DIGITS = 10;
// What a temporary file's name holds besides the target's name: two dots,
// the two numbers, a dash and the suffix.
constexpr std::size_t TEMPORARY_NAME_EXTRA_BYTES =
    2 + 2 * MOST_NUMBER_DIGITS + 1 + std::char_traits<char>::length(TEMPORARY_SUFFIX);
// A new file's permissions before the umask, as for any file a program makes.
constexpr mode_t NEW_FILE_MODE = 0666;
constexpr mode_t PERMISSION_BITS = 07777;

// Owns a file descriptor and closes it when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(Descriptor const&) = delete;
    Descriptor& operator=(Descriptor const&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;

    bool is_open() const { return fd >= 0; }
    int get() const { return fd; }

private:
    int fd;
};

// The file a save really writes: a symbolic link is followed to the file it
// names, so the link itself stays in place. The system's error number when
// the chain cannot be followed, 0 otherwise.
int resolve_links(fs::path& target)
{
    std::error_code error;
    for (int hops = 0;; ++hops) {
        if (!fs::is_symlink(fs::symlink_status(target, error)))
            return 0;
        if (hops == MAX_LINK_HOPS)
            return ELOOP;
        fs::path const next = fs::read_symlink(target, error);
        if (error)
            return error.value();
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
}

// The start of every temporary file name of the target, for their creation
// and their clean-up alike: "." + target name + ".". A name so long that the
// temporary file's would be longer than the folder allows is cut to fit, at
// the start of a character, so that the name stays readable UTF-8.
// Long names that begin alike then share a stem, and the save of one also
// removes the abandoned temporary files of the other, harmlessly: no save
// holds them.
std::string temporary_stem(int folder, std::string const& target_name)
{
    long const folder_longest_bytes = ::fpathconf(folder, _PC_NAME_MAX);
    std::size_t const longest_bytes =
        folder_longest_bytes > 0 ? static_cast<std::size_t>(folder_longest_bytes) : NAME_MAX;
    std::size_t kept = longest_bytes > TEMPORARY_NAME_EXTRA_BYTES ? longest_bytes - TEMPORARY_NAME_EXTRA_BYTES : 0;
    if (kept >= target_name.size())
        return "." + target_name + ".";
    // A UTF-8 byte 10xxxxxx continues a character.
    while (kept > 0 && (static_cast<unsigned char>(target_name[kept]) & 0xC0) == 0x80)
        --kept;
    return "." + target_name.substr(0, kept) + ".";
}

// The stem + digits and dashes + suffix. Allowing nothing else in the middle
// keeps the temporary files of "a.b" from counting as those of "a".
bool is_temporary_of(std::string const& name, std::string const& prefix)
{
    std::string const suffix = TEMPORARY_SUFFIX;
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    std::string const middle =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return middle.find_first_not_of("0123456789-") == std::string::npos;
}

// Whether the name in the folder is still the open regular file: a rename or
// a removal by someone else in the meantime makes it another file or none.
bool still_named(int folder, std::string const& name, int file)
{
    struct stat named {};
    struct stat opened {};
    return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(file, &opened) == 0 && S_ISREG(opened.st_mode) &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// A save killed between creating its temporary file and renaming it leaves
// the file behind. Every save locks its temporary file until after the
// rename, and the kernel drops the lock however the process ends: a
// temporary file of this target that can be locked is a stray and goes, a
// locked one is another game's save in progress and stays. (A process number
// in the name could not tell: numbers are reused, and differ between
// containers sharing a folder.)
void remove_abandoned_temporaries(int folder, std::string const& stem)
{
    int const listing_fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing_fd < 0)
        return;
    DIR* listing = ::fdopendir(listing_fd);
    if (listing == nullptr) {
        ::close(listing_fd);
        return;
    }
    std::vector<std::string> strays;
    while (dirent const* entry = ::readdir(listing))
        if (is_temporary_of(entry->d_name, stem))
            strays.emplace_back(entry->d_name);
    ::closedir(listing);

    for (std::string const& name : strays) {
        Descriptor stray(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (stray.is_open() && ::flock(stray.get(), LOCK_EX | LOCK_NB) == 0 &&
            still_named(folder, name, stray.get()))
            ::unlinkat(folder, name.c_str(), 0);
    }
}

// Creates a fresh temporary file beside the target and locks it; not open on
// failure, with errno telling why.
Descriptor create_temporary(int folder, std::string const& stem, std::string& name)
{
    std::random_device entropy;
    std::mt19937 generator(entropy());
    std::string const start = stem + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < MAX_TEMPORARY_NAMES; ++attempt) {
        name = start + std::to_string(generator()) + TEMPORARY_SUFFIX;
        // O_EXCL: never reuse or clobber an existing file.
        Descriptor file(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                 NEW_FILE_MODE));
        if (!file.is_open()) {
            if (errno == EEXIST)
                continue;
            return file;
        }
        // Another save's clean-up may have locked the file in the instant
        // between its creation and this lock; it then removes the file, so
        // this save moves on to a new name. A filesystem without locks gives
        // another error; its temporary files are simply never cleaned up.
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            continue;
        if (still_named(folder, name, file.get()))
            return file;
    }
    errno = EEXIST;
    return Descriptor(-1);
}

bool write_all(int file, std::string const& content)
{
    char const* next = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t const written = ::write(file, next, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = EIO;  // a regular file never takes nothing without an error
        if (written <= 0)
            return false;
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Gives the new file the owner and group of the file it replaces, so that a
// city kept in a shared folder stays its group's. Only root may give a file
// away; a plain player keeps the group where they belong to it, and where the
// system refuses even that the save goes on with the player's own: a city
// saved under another group beats a city not saved. Done before the
// permissions are copied, since a change of owner clears the set-id bits.
// Whether the group was kept; the save goes on either way.
bool keep_owner(int file, struct stat const& existing)
{
    return ::fchown(file, existing.st_uid, existing.st_gid) == 0 ||
           ::fchown(file, static_cast<uid_t>(-1), existing.st_gid) == 0;
}

Result unchanged(int error) { return Result{Result::UNCHANGED, error}; }

} // namespace

Result replace(std::string const& path, std::string const& content)
{
    if (path.empty())
        return unchanged(ENOENT);
    fs::path target(path);
    if (int const error = resolve_links(target))
        return unchanged(error);
    std::string const target_name = target.filename().string();
    // A path ending in "/", "." or ".." names a folder, never a file.
    if (target_name.empty() || target_name == "." || target_name == "..")
        return unchanged(EISDIR);
    fs::path const folder_path = target.has_parent_path() ? target.parent_path() : fs::path(".");
    Descriptor folder(::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.is_open())
        return unchanged(errno);

    struct stat existing {};
    bool const exists = ::fstatat(folder.get(), target_name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT)
        return unchanged(errno);
    // A folder, a device or a pipe at the path is not ours to replace.
    if (exists && !S_ISREG(existing.st_mode))
        return unchanged(S_ISDIR(existing.st_mode) ? EISDIR : EEXIST);

    std::string const stem = temporary_stem(folder.get(), target_name);
    remove_abandoned_temporaries(folder.get(), stem);
    std::string temporary_name;
    Descriptor file = create_temporary(folder.get(), stem, temporary_name);
    if (!file.is_open())
        return unchanged(errno);
    if (exists)
        keep_owner(file.get(), existing);
    // fsync rather than fdatasync: the permissions copied from the old file
    // are metadata that fdatasync may leave unwritten. The file stays open,
    // and so locked, until after the rename. errno is taken before the
    // clean-up can change it.
    bool const in_place =
        write_all(file.get(), content) &&
        (!exists || ::fchmod(file.get(), existing.st_mode & PERMISSION_BITS) == 0) &&
        ::fsync(file.get()) == 0 &&
        ::renameat(folder.get(), temporary_name.c_str(), folder.get(), target_name.c_str()) == 0;
    if (!in_place) {
        int const error = errno;
        ::unlinkat(folder.get(), temporary_name.c_str(), 0);
        return unchanged(error);
    }
    // Only a synced folder holds the new name for good; until then a power
    // cut can bring back the old file, or none. Some filesystems cannot sync
    // a folder at all and answer EINVAL; there the rename is as durable as
    // that filesystem makes it, and refusing every save would help nobody.
    if (::fsync(folder.get()) != 0 && errno != EINVAL)
        return Result{Result::NOT_SYNCED, errno};
    return Result{};
}

} // namespace file_replacement
