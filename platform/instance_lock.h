#pragma once
// Inside platform/ (and its tests): the single-instance lock with its places spelled out.
// AcquireInstanceLock(name) is AcquireInstanceLockIn($XDG_RUNTIME_DIR, "/tmp", name).

#include <string>

#include "platform/desktop.h"

// Takes an exclusive lock on "<name>.lock" in runtimeDir when that is a directory of ours with
// mode 0700 (an empty runtimeDir is never used), otherwise in "<fallbackBase>/<name>-<uid>",
// created with mode 0700 and accepted only when it is a real directory (not a symlink) owned by
// us with exactly that mode. The lock lasts until the process ends. Characters of name other
// than letters, digits, '.', '_' and '-' become '_'.
InstanceLock AcquireInstanceLockIn(const std::string& runtimeDir, const std::string& fallbackBase, const char* name);

// The directory AcquireInstanceLockIn falls back to for name.
std::string FallbackLockDirectory(const std::string& fallbackBase, const char* name);
