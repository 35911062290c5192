#include "os/text_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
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
void RemoveStaleTemporaries(const std::string& dir, std::string_view prefix)
{
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) {
        return;
    }
    const int dfd = dirfd(d);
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
            unlinkat(dfd, entry->d_name, 0);  // never a directory
        }
    }
    closedir(d);
}

void SyncDirectory(const std::string& dir)
{
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // Some file systems cannot sync a directory; the rename has happened either way.
        fsync(fd);
        close(fd);
    }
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
        return false;
    }
    // Write through a symbolic link to the file it names, as opening the link would, instead of
    // replacing the link with a plain file.
    std::string target = path;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* resolved = realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }

    mode_t mode = 0666 & ~CurrentUmask();
    bool existed = false;
    if (stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) || access(target.c_str(), W_OK) != 0) {
            return false;
        }
        existed = true;
        mode = st.st_mode & 07777;
    }

    std::string dir;
    std::string name;
    SplitDirName(target, dir, name);
    if (name.empty()) {
        return false;
    }
    // Hidden, and never ending in the target's extension, so no reader takes it for data.
    // The name part is shortened so the temporary's name stays within the length limit.
    const std::string prefix = "." + name.substr(0, 200) + std::string(kTempMark);
    RemoveStaleTemporaries(dir, prefix);
    std::string temp = dir == "/" ? "/" : dir + "/";
    temp += prefix;
    temp += "XXXXXX";

    const int fd = mkostemp(temp.data(), O_CLOEXEC);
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
    ok = (close(fd) == 0) && ok;
    if (ok) {
        ok = rename(temp.c_str(), target.c_str()) == 0;
    }
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    SyncDirectory(dir);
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

bool DirectoryWritable(const std::string& path)
{
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           access(path.c_str(), W_OK | X_OK) == 0;
}
