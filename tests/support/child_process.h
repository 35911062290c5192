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

// A child process that takes something (a lock, say) and holds it while the test goes on, as
// another copy of the program would: take runs in the child, whose answer Held() reports; the
// child keeps what it took until Release (or the end of the object), then ends.
class HoldingChild {
public:
    template <typename Fn>
    explicit HoldingChild(Fn take)
    {
        if (pipe(m_ready) != 0 || pipe(m_done) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            char c = take() ? 'y' : 'n';
            if (write(m_ready[1], &c, 1) != 1 || read(m_done[0], &c, 1) != 1)
                _exit(1);
            _exit(0);
        }
        char c = 0;
        m_held = m_pid > 0 && read(m_ready[0], &c, 1) == 1 && c == 'y';
    }
    ~HoldingChild() { Release(); }
    HoldingChild(const HoldingChild&) = delete;
    HoldingChild& operator=(const HoldingChild&) = delete;

    bool Held() const { return m_held; }
    // Lets the child give up what it holds, and waits for it to end.
    void Release()
    {
        if (m_pid > 0) {
            if (write(m_done[1], "x", 1) == 1)
                waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
        for (int* fd : {&m_ready[0], &m_ready[1], &m_done[0], &m_done[1]}) {
            if (*fd >= 0)
                close(*fd);
            *fd = -1;
        }
    }

private:
    pid_t m_pid = -1;
    int m_ready[2] = {-1, -1};
    int m_done[2] = {-1, -1};
    bool m_held = false;
};
