#pragma once
// Running a piece of a test in a forked child process: for limits, umasks, identities and locks
// that must not leak into the rest of the run, or that another copy of the program would hold.

#include <sys/wait.h>
#include <unistd.h>

// Runs fn in a forked child and returns its result as the child's exit code (0-255), or -1 when
// the child did not end normally. The child never returns into the test framework.
template <typename Fn>
int InChild(Fn fn)
{
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
        _exit(fn());
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
