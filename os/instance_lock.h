#pragma once
// The single-instance lock, and for its tests the same lock with its places spelled out.
// AcquireInstanceLock(name) is AcquireInstanceLockIn(InstanceLockPlacesOfUser(), name).

#include <string>

// Single instance: one lock per user and name, released by the system when the process ends,
// kept where only that user can write: the user's private runtime directory when it exists,
// else a directory under the user's home, whatever the environment says. TESSALY_INSTANCE_DIR
// names another directory for copies that must run side by side (tests). On Failed, *why (when
// given) says what stood in the way.
enum class InstanceLock { Acquired, AlreadyRunning, Failed };
InstanceLock AcquireInstanceLock(const char* name, std::string* why = nullptr);

// Where the lock may go, from the user alone: nothing here follows XDG_RUNTIME_DIR or HOME,
// so every copy the user starts finds the same lock whatever its environment says.
struct InstanceLockPlaces {
    std::string chosen;   // TESSALY_INSTANCE_DIR: a directory named for copies run side by side
    std::string runtime;  // the user's private runtime directory, /run/user/<uid>
    std::string home;     // the user's home directory from the password database
};
InstanceLockPlaces InstanceLockPlacesOfUser();

// The directory under home that holds the lock when there is no private runtime directory.
std::string HomeLockDirectory(const std::string& home);

// Takes an exclusive lock on "<name>.lock" in places.chosen when it is set (created with mode
// 0700 when missing); otherwise in places.runtime when that is a directory of ours with mode
// 0700; otherwise in HomeLockDirectory(places.home), created with mode 0700. A directory is
// accepted only when it is a real directory (not a symlink) owned by us with exactly that mode,
// and the lock file only when it is a regular file of ours. The lock lasts until the process
// ends. Characters of name other than letters, digits, '.', '_' and '-' become '_'. On Failed,
// *why (when given) says what stood in the way. With the file, the copy holds an abstract unix
// socket named InstanceLockSocketName(the file's path): a copy that gets a file lock made anew
// (the running copy's file or directory was removed) still finds the running copy there. A name
// that another user holds does not count; the file lock alone tells then.
InstanceLock AcquireInstanceLockIn(const InstanceLockPlaces& places, const char* name, std::string* why = nullptr);

// The abstract socket name (without its leading NUL) of the lock whose file is lockFilePath:
// named after this user and that path, so that the same place gives the same name whether or
// not its file still exists.
std::string InstanceLockSocketName(const std::string& lockFilePath);
