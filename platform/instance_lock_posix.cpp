// The single-instance lock: flock on a file in a directory only this user can write. The lock
// goes with the process (also when it crashes), and nobody else can pre-create, replace or
// redirect the file: the directory is checked after it is opened, the file is opened relative to
// it without following links and must be ours.

#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/instance_lock.h"

namespace {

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

bool IsPrivateDirectory(const struct stat& st)
{
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 07777) == 0700;
}

// An open descriptor of path when it is a private directory of ours, else -1.
int OpenPrivateDirectory(const std::string& path, bool create)
{
    if (path.empty())
        return -1;
    if (create && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return -1;
    struct stat before {};
    if (lstat(path.c_str(), &before) != 0 || !IsPrivateDirectory(before))
        return -1;
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat after {};
    if (fstat(fd, &after) != 0 || !IsPrivateDirectory(after) || after.st_dev != before.st_dev ||
        after.st_ino != before.st_ino) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::string FallbackLockDirectory(const std::string& fallbackBase, const char* name)
{
    return fallbackBase + "/" + SafeName(name) + "-" + std::to_string(geteuid());
}

InstanceLock AcquireInstanceLockIn(const std::string& runtimeDir, const std::string& fallbackBase, const char* name)
{
    if (!name)
        return InstanceLock::Failed;
    int dir = OpenPrivateDirectory(runtimeDir, false);
    if (dir < 0)
        dir = OpenPrivateDirectory(FallbackLockDirectory(fallbackBase, name), true);
    if (dir < 0)
        return InstanceLock::Failed;

    const std::string file = SafeName(name) + ".lock";
    const int fd = openat(dir, file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    close(dir);
    if (fd < 0)
        return InstanceLock::Failed;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        close(fd);
        return InstanceLock::Failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return InstanceLock::Acquired;  // the descriptor stays open: the lock lives as long as we do
    const int error = errno;
    close(fd);
    return error == EWOULDBLOCK ? InstanceLock::AlreadyRunning : InstanceLock::Failed;
}

InstanceLock AcquireInstanceLock(const char* name)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return AcquireInstanceLockIn(runtime ? runtime : "", "/tmp", name);
}
