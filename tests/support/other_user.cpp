#include "support/other_user.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr const char* kName = "tessaly-other";

bool Lookup(OtherUser& user)
{
    const passwd* pw = getpwnam(kName);
    if (pw == nullptr)
        return false;
    user.uid = pw->pw_uid;
    user.gid = pw->pw_gid;
    return true;
}

int RunUseradd()
{
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        execlp("useradd", "useradd", "--system", "--no-create-home", "--user-group", "--shell", "/usr/sbin/nologin",
               kName, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool GetOtherUser(OtherUser& user, std::string& why)
{
    if (geteuid() != 0) {
        why = "only root can make a second user and act as it";
        return false;
    }
    // Test programs running side by side may add the user at the same time: one of them wins,
    // the others find /etc/passwd locked or the user there, and look again.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (Lookup(user))
            return true;
        if (RunUseradd() == 127) {
            why = "useradd is not installed";
            return false;
        }
        if (Lookup(user))
            return true;
        const timespec pause{0, 100 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    why = std::string("useradd could not make the user ") + kName;
    return false;
}

bool BecomeUser(const OtherUser& user)
{
    return setgroups(0, nullptr) == 0 && setgid(user.gid) == 0 && setuid(user.uid) == 0;
}
