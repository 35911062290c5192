#include "os/text_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// Opens a regular file for reading. Other names (directories, pipes, devices) are refused
// rather than read: a pipe would block and a device may never end. Non-blocking only for the
// open itself, so a pipe cannot stall it.
int OpenForReading(const std::string& path, struct stat* st)
{
    if (path.empty()) {
        return -1;
    }
    int fd;
    do {
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return -1;
    }
    if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        close(fd);
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) {
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    return fd;
}

// read() that retries on interruption. -1 on error, 0 at the end.
ssize_t ReadSome(int fd, char* buf, std::size_t size)
{
    ssize_t n;
    do {
        n = read(fd, buf, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

bool WriteAll(int fd, std::string_view bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

mode_t CurrentUmask()
{
    // /proc tells it without changing it; the fallback sets and restores it.
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                std::fclose(f);
                return static_cast<mode_t>(value & 0777);
            }
        }
        std::fclose(f);
    }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// Splits a path into its directory (as given, "." when there is none) and its last component.
void SplitDirName(const std::string& path, std::string& dir, std::string& name)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        dir = ".";
        name = path;
    } else {
        dir = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempRandom = 6;  // the XXXXXX of mkostemp

bool IsAsciiAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A save that was killed part-way leaves its temporary behind. It is harmless (hidden, and not
// under any name a reader looks for), and the next save of the same file removes it, so that
// leftovers never pile up. Only names of exactly our own pattern for this target go.
void RemoveStaleTemporaries(int dirFd, std::string_view prefix)
{
    const int fd = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    DIR* d = fdopendir(fd);
    if (d == nullptr) {
        close(fd);
        return;
    }
    while (const dirent* entry = readdir(d)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + kTempRandom || !name.starts_with(prefix)) {
            continue;
        }
        bool ours = true;
        for (char c : name.substr(prefix.size())) {
            ours = ours && IsAsciiAlnum(c);
        }
        if (ours) {
            unlinkat(fd, entry->d_name, 0);  // never a directory; a link goes, not what it names
        }
    }
    closedir(d);
}

void SyncDirectory(int dirFd)
{
    const int fd = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // Some file systems cannot sync a directory; the rename has happened either way.
        fsync(fd);
        close(fd);
    }
}

// Creates a new temporary prefix + six letters or digits in the directory, exclusively, so that
// nothing already under that name (a link someone planted) is ever opened.
int CreateTemporary(int dirFd, const std::string& prefix, std::string& name)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[kTempRandom];
        if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            return -1;
        }
        name = prefix;
        for (unsigned char r : random) {
            name += kLetters[r % (sizeof kLetters - 1)];
        }
        const int fd = openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// The place a save writes to: a directory (an O_PATH descriptor) and a name in it.
struct Place {
    Place() = default;
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;
    ~Place() { Reset(-1); }
    void Reset(int fd)
    {
        if (dir >= 0) {
            close(dir);
        }
        dir = fd;
    }
    int dir = -1;
    std::string name;
};

constexpr int kMaxLinks = 40;  // as many as the kernel follows in one path

// The text of the link that fd (opened with O_PATH | O_NOFOLLOW) is.
bool ReadLinkText(int fd, std::string& text)
{
    std::string buf(PATH_MAX, '\0');
    const ssize_t n = readlinkat(fd, "", buf.data(), buf.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buf.size()) {
        errno = n == 0 ? EINVAL : (n < 0 ? errno : ENAMETOOLONG);
        return false;
    }
    text.assign(buf.data(), static_cast<std::size_t>(n));
    return true;
}

// Moves the place along the symbolic links under its name, as opening the name would, but only
// along links this user owns: a link another user made (in a directory they may write to) must
// not steer the user's writes onto a file of the user's choosing, so it is refused (EPERM). Each
// link is checked on the very object that is then read (an O_PATH descriptor), so it cannot be
// swapped between the check and the use. A link whose chain ends at nothing stays the place, and
// the save replaces the link with the file.
bool FollowOwnLinks(Place& place)
{
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        const int fd = openat(place.dir, place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            return errno == ENOENT;  // nothing there yet: a new file
        }
        struct stat st;
        std::string text;
        bool ok = fstat(fd, &st) == 0;
        const bool link = ok && S_ISLNK(st.st_mode);
        if (link && st.st_uid != geteuid()) {
            errno = EPERM;
            ok = false;
        }
        ok = ok && (!link || ReadLinkText(fd, text));
        const int error = errno;
        close(fd);
        errno = error;
        if (!ok) {
            return false;
        }
        if (!link) {
            return true;
        }
        struct stat end;
        if (fstatat(place.dir, place.name.c_str(), &end, 0) != 0 && errno == ENOENT) {
            return true;  // a dangling link
        }
        std::string dir;
        std::string name;
        SplitDirName(text, dir, name);
        if (name.empty() || name == "." || name == "..") {
            errno = EISDIR;
            return false;
        }
        const int next = openat(place.dir, dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (next < 0) {
            return false;
        }
        place.Reset(next);
        place.name = std::move(name);
    }
    errno = ELOOP;
    return false;
}

// Opens the directory of path, following its last component only if it is a link of this user's
// own (see FollowOwnLinks), and names the file in it the same way.
bool FindPlace(const std::string& path, Place& place)
{
    std::string dir;
    std::string name;
    SplitDirName(path, dir, name);
    if (name.empty() || name == "." || name == "..") {
        errno = EISDIR;
        return false;
    }
    std::string parent;
    std::string last;
    SplitDirName(dir, parent, last);
    if (dir == "/" || last.empty() || last == "." || last == "..") {
        place.Reset(open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    } else {
        Place up;
        up.Reset(open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        up.name = last;
        if (up.dir < 0 || !FollowOwnLinks(up)) {
            return false;
        }
        place.Reset(openat(up.dir, up.name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    if (place.dir < 0) {
        return false;
    }
    place.name = std::move(name);
    return FollowOwnLinks(place);
}

}  // namespace

bool FileExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && lstat(path.c_str(), &st) == 0;
}

bool ForEachTextLine(const std::string& path, const std::function<void(std::string_view line)>& onLine)
{
    struct stat st;
    const int fd = OpenForReading(path, &st);
    if (fd < 0) {
        return false;
    }
    std::string chunk(kChunk, '\0');
    std::string pending;  // the start of a line that began in an earlier chunk
    bool ok = true;
    for (;;) {
        const ssize_t n = ReadSome(fd, chunk.data(), chunk.size());
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) {
            break;
        }
        std::string_view data(chunk.data(), static_cast<std::size_t>(n));
        std::size_t start = 0;
        for (;;) {
            const std::size_t lf = data.find('\n', start);
            if (lf == std::string_view::npos) {
                pending.append(data.substr(start));
                break;
            }
            std::string_view line = data.substr(start, lf - start);
            if (!pending.empty()) {
                pending.append(line);
                line = pending;
            }
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            onLine(line);
            pending.clear();
            start = lf + 1;
        }
    }
    close(fd);
    if (ok && !pending.empty()) {
        onLine(pending);
    }
    return ok;
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines)
{
    lines.clear();
    const bool ok = ForEachTextLine(path, [&lines](std::string_view line) { lines.emplace_back(line); });
    if (!ok) {
        lines.clear();
    }
    return ok;
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    struct stat st;
    const int fd = OpenForReading(path, &st);
    if (fd < 0) {
        return false;
    }
    if (st.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    }
    bool ok = true;
    char buf[kChunk];
    for (;;) {
        const ssize_t n = ReadSome(fd, buf, sizeof buf);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) {
            break;
        }
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    close(fd);
    if (!ok) {
        bytes.clear();
    }
    return ok;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes)
{
    if (path.empty() || path.back() == '/') {
        errno = EISDIR;
        return false;
    }
    // Every step works in the one directory found here, by descriptor, so that no link planted
    // in the path between two steps can move the temporary or the rename elsewhere.
    Place place;
    if (!FindPlace(path, place)) {
        return false;
    }

    mode_t mode = 0666 & ~CurrentUmask();
    bool existed = false;
    struct stat st;
    // A link still under the name names nothing (FollowOwnLinks went on along every other):
    // the rename replaces it with the file.
    if (fstatat(place.dir, place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(st.st_mode)) {
        if (!S_ISREG(st.st_mode)) {
            errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            return false;
        }
        if (faccessat(place.dir, place.name.c_str(), W_OK, 0) != 0) {
            return false;
        }
        existed = true;
        mode = st.st_mode & 07777;
    }

    // Hidden, and never ending in the target's extension, so no reader takes it for data.
    // The name part is shortened so the temporary's name stays within the length limit.
    const std::string prefix = "." + place.name.substr(0, 200) + std::string(kTempMark);
    RemoveStaleTemporaries(place.dir, prefix);

    std::string temp;
    const int fd = CreateTemporary(place.dir, prefix, temp);
    if (fd < 0) {
        return false;
    }
    bool ok = fchmod(fd, mode) == 0;
    if (ok && existed) {
        // Keeps the owner when we may (a no-op for the owner's own files).
        if (fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Not fatal: the content is what matters.
        }
    }
    ok = ok && WriteAll(fd, bytes) && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // A rename replaces whatever is under the name, a link too, and never writes through it.
    if (ok && renameat(place.dir, temp.c_str(), place.dir, place.name.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlinkat(place.dir, temp.c_str(), 0);
        errno = error;
        return false;
    }
    SyncDirectory(place.dir);
    return true;
}

bool RemoveFile(const std::string& path)
{
    return !path.empty() && unlink(path.c_str()) == 0;
}

bool MakeDirectory(const std::string& path)
{
    return !path.empty() && mkdir(path.c_str(), 0777) == 0;
}

bool MakePrivateDirectory(const std::string& path)
{
    if (path.empty() || mkdir(path.c_str(), 0700) != 0) {
        return false;
    }
    // The umask may have taken the owner's own bits too. The mode is set on the directory just
    // made, never through a link put in its place; a descriptor that only names it is enough,
    // since a directory without the owner's read bit cannot be opened for reading.
    const int fd = open(path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && st.st_uid == geteuid();
    if (ok) {
        char self[64];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
        ok = chmod(self, 0700) == 0;
    }
    close(fd);
    return ok;
}

bool DirectoryWritable(const std::string& path)
{
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           access(path.c_str(), W_OK | X_OK) == 0;
}
