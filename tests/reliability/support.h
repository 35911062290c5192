#pragma once
// Pieces the reliability tests share beyond the common test support: the mode of a file, and
// giving up root in a child process to meet the permissions an ordinary user meets.

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace reliability {

inline mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The user nobody, whom root becomes in a child to meet the permissions an ordinary user meets.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
// In a child: gives up root (no-op for an ordinary user). False when that failed.
inline bool BecomeOrdinaryUser()
{
    if (geteuid() != 0)
        return true;
    return setgroups(0, nullptr) == 0 && setgid(kNoGroup) == 0 && setuid(kNobody) == 0;
}

}  // namespace reliability
