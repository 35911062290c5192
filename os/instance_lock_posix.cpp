// The single-instance lock: flock on a file in a directory only this user can write. The lock
// goes with the process (also when it crashes), and nobody else can pre-create, replace or
// redirect the file: the directory is checked after it is opened, the file is opened relative to
// it without following links and must be ours. Beside the file, the copy holds an abstract unix
// socket named after the user and the file's path: it has no file that a cleaner could remove,
// so a second copy finds the first also after the lock file or its directory was removed.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "os/instance_lock.h"

namespace {

// Each byte outside the set turns into one '_', so different names can end up on the same lock: "a
// b" and "a/b" both give "a_b". No '/' survives, which keeps the file inside the directory it is
// opened in.
std::string SafeName(const char* name)
{
    std::string out = name ? name : "";
    for (char& c : out) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok)
            c = '_';
    }
    if (out.empty() || out == "." || out == "..")
        out = "instance";
    return out;
}

// The mask 07777 takes in the setuid, setgid and sticky bits, so 02700 is refused just as 0750 is.
// The owner is compared with the effective user, the one that new files will belong to.
bool IsPrivateDirectory(const struct stat& st)
{
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 07777) == 0700;
}

std::string Describe(const struct stat& st)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s with mode %04o of user %u", S_ISDIR(st.st_mode) ? "a directory" :
                  S_ISLNK(st.st_mode) ? "a symbolic link" : "not a directory", static_cast<unsigned>(st.st_mode & 07777),
                  static_cast<unsigned>(st.st_uid));
    return text;
}

void Tell(std::string* why, const std::string& text)
{
    if (why)
        *why = text;
}

// An open descriptor of path when it is a private directory of ours, else -1 (and *why says
// what it is instead).
int OpenPrivateDirectory(const std::string& path, bool create, std::string* why)
{
    if (path.empty()) {
        Tell(why, "no directory for the lock");
        return -1;
    }
    // EEXIST is no error here, since the checks below decide whether what already exists will do.
    if (create && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        Tell(why, path + ": " + std::strerror(errno));
        return -1;
    }
    // lstat looks at the name itself, so a symbolic link is seen as a link and refused even when
    // it leads to a private directory.
    struct stat before {};
    if (lstat(path.c_str(), &before) != 0) {
        Tell(why, path + ": " + std::strerror(errno));
        return -1;
    }
    if (!IsPrivateDirectory(before)) {
        Tell(why, path + " is " + Describe(before) + ", not a private directory of user " + std::to_string(geteuid()));
        return -1;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        Tell(why, path + ": " + std::strerror(errno));
        return -1;
    }
    // The name could have been given to another directory between lstat and open. fstat describes
    // what was really opened, and the same device and inode numbers show that it is the directory
    // checked before.
    struct stat after {};
    if (fstat(fd, &after) != 0 || !IsPrivateDirectory(after) || after.st_dev != before.st_dev ||
        after.st_ino != before.st_ino) {
        close(fd);
        Tell(why, path + " changed while it was opened");
        return -1;
    }
    return fd;
}

// Makes the directories between home and the lock directory, each a directory that only we
// (or the system) can write.
bool PrepareHomePath(const std::string& home, std::string* why)
{
    std::string path = home;
    // mkdir makes one level at a time, so the outer directory comes first. The lock directory
    // itself is left to OpenPrivateDirectory, which asks for more.
    for (const char* part : {"/.local", "/.local/state"}) {
        path = home + part;
        if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
            Tell(why, path + ": " + std::strerror(errno));
            return false;
        }
        struct stat st {};
        // Unlike the lstat in OpenPrivateDirectory, stat follows links, so a ~/.local that links
        // elsewhere is accepted when the directory it leads to passes the test below.
        if (stat(path.c_str(), &st) != 0) {
            Tell(why, path + ": " + std::strerror(errno));
            return false;
        }
        // 022 is the write permission of group and others: 0755 passes, 0775 does not.
        if (!S_ISDIR(st.st_mode) || (st.st_uid != geteuid() && st.st_uid != 0) || (st.st_mode & 022)) {
            Tell(why, path + " is " + Describe(st) + ", which others could change");
            return false;
        }
    }
    return true;
}

struct AbstractAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

AbstractAddress AddressOf(const std::string& name)
{
    AbstractAddress a;
    a.address.sun_family = AF_UNIX;
    // A leading NUL puts the name in the abstract namespace: no file, gone with the last holder.
    const std::size_t size = std::min(name.size(), sizeof a.address.sun_path - 1);
    std::memcpy(a.address.sun_path + 1, name.data(), size);
    a.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
    return a;
}

// True when a process of this user listens on the address: another user can bind any abstract
// name, and such a name must not pass for a running copy of ours.
bool HeldByThisUser(const AbstractAddress& a)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    bool ours = false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&a.address), a.length) == 0) {
        ucred peer {};
        socklen_t size = sizeof peer;
        ours = getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
    }
    close(fd);
    return ours;
}

enum class SocketHold { Taken, HeldByUs, Unavailable };

// Binds and listens on the abstract name; on Taken the socket stays open for the rest of the
// process. Unavailable (no sockets, or the name held by another user) leaves the file lock alone
// to tell.
SocketHold HoldAbstractSocket(const std::string& name)
{
    const AbstractAddress a = AddressOf(name);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return SocketHold::Unavailable;
    // The holder never accepts: each later copy's probe stays queued, and a backlog of
    // SOMAXCONN is far more than the copies a user starts during one run.
    if (bind(fd, reinterpret_cast<const sockaddr*>(&a.address), a.length) == 0 && listen(fd, SOMAXCONN) == 0)
        return SocketHold::Taken;
    const int error = errno;
    close(fd);
    if (error == EADDRINUSE && HeldByThisUser(a))
        return SocketHold::HeldByUs;
    return SocketHold::Unavailable;
}

}  // namespace

std::string InstanceLockSocketName(const std::string& lockFilePath)
{
    std::string path = lockFilePath;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // FNV-1a: a long path still gives a name that fits a socket address.
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : path) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[64];
    std::snprintf(text, sizeof text, "tessaly-lock/%u/%016llx", static_cast<unsigned>(geteuid()),
                  static_cast<unsigned long long>(hash));
    return text;
}

InstanceLockPlaces InstanceLockPlacesOfUser()
{
    InstanceLockPlaces places;
    if (const char* chosen = std::getenv("TESSALY_INSTANCE_DIR"))
        places.chosen = chosen;
    places.runtime = "/run/user/" + std::to_string(geteuid());
    // The strings in entry point into this buffer, so the home directory is copied into places
    // before the buffer goes. When the lookup fails, home stays empty and is refused later if it
    // is needed.
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        places.home = found->pw_dir;
    return places;
}

std::string HomeLockDirectory(const std::string& home) { return home + "/.local/state/tessaly"; }

InstanceLock AcquireInstanceLockIn(const InstanceLockPlaces& places, const char* name, std::string* why)
{
    if (!name) {
        Tell(why, "no lock name");
        return InstanceLock::Failed;
    }
    std::string dirPath;
    int dir = -1;
    if (!places.chosen.empty()) {
        dirPath = places.chosen;
        dir = OpenPrivateDirectory(dirPath, true, why);
    } else {
        dirPath = places.runtime;
        dir = OpenPrivateDirectory(dirPath, false, nullptr);
        if (dir < 0) {
            if (places.home.empty() || places.home[0] != '/') {
                Tell(why, "the user has neither a private runtime directory nor a home directory");
                return InstanceLock::Failed;
            }
            dirPath = HomeLockDirectory(places.home);
            if (PrepareHomePath(places.home, why))
                dir = OpenPrivateDirectory(dirPath, true, why);
        }
    }
    if (dir < 0)
        return InstanceLock::Failed;

    const std::string file = SafeName(name) + ".lock";
    const std::string filePath = dirPath + "/" + file;
    const int fd = openat(dir, file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    const int openError = errno;
    close(dir);
    if (fd < 0) {
        Tell(why, filePath + ": " + std::strerror(openError));
        return InstanceLock::Failed;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        close(fd);
        Tell(why, filePath + " is not a file of user " + std::to_string(geteuid()));
        return InstanceLock::Failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // A file made anew after the running copy's file was removed: its socket still tells.
        if (HoldAbstractSocket(InstanceLockSocketName(filePath)) == SocketHold::HeldByUs) {
            close(fd);
            return InstanceLock::AlreadyRunning;
        }
        return InstanceLock::Acquired;  // the descriptors stay open: the lock lives as long as we do
    }
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK)
        return InstanceLock::AlreadyRunning;
    Tell(why, filePath + ": " + std::strerror(error));
    return InstanceLock::Failed;
}

InstanceLock AcquireInstanceLock(const char* name, std::string* why)
{
    return AcquireInstanceLockIn(InstanceLockPlacesOfUser(), name, why);
}
