// A save killed at any moment leaves every day file and the settings file with either its old or
// its new content, byte for byte, and nothing a reader would take for data. The save driver runs
// the program's own save code in a loop and is killed with SIGKILL at random moments.
// TESSALY_CRASH_KILLS sets the number of kills (the long run uses a thousand and more).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "support.h"

extern char** environ;

namespace reliability {
namespace {

// The files the driver saves, relative to its program directory.
const std::vector<std::string> kSaved = {"tessaly.ini", "data/20060218.dat", "data/20060219.dat",
                                         "data/09990101.dat"};

std::string DriverPath()
{
    std::string self(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", self.data(), self.size());
    self.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return self.substr(0, self.rfind('/') + 1) + "tessaly_save_driver";
}

int RunDriver(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    const std::string path = DriverPath();
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A looping driver, started and waited for until it reports that it is ready to save.
class LoopingDriver {
public:
    explicit LoopingDriver(const std::string& dir)
    {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        const std::string path = DriverPath();
        char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("loop"), const_cast<char*>(dir.c_str()),
                        nullptr};
        if (posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        m_out = out[0];
    }
    ~LoopingDriver()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            close(m_out);
    }
    bool WaitReady()
    {
        pollfd p{m_out, POLLIN, 0};
        char line[8] = {};
        return m_pid > 0 && poll(&p, 1, 60000) == 1 && read(m_out, line, 6) == 6 && std::string(line) == "ready\n";
    }
    // Kills it; true when it was still saving (it never ends by itself).
    bool Kill()
    {
        const bool alive = kill(m_pid, SIGKILL) == 0;
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return alive && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
};

void SleepMicroseconds(long us)
{
    timespec t{us / 1000000, (us % 1000000) * 1000};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

long MonotonicMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000L + t.tv_nsec / 1000;
}

// Temporaries of a save: hidden, "<target>.tmp-" and six random characters.
bool IsTemporaryOf(const std::string& entry, const std::string& target)
{
    static const std::regex pattern(R"(\.(.+)\.tmp-[A-Za-z0-9]{6})");
    std::smatch m;
    return std::regex_match(entry, m, pattern) && m[1] == target;
}

struct Snapshot {
    std::map<std::string, int> variant;  // saved file -> 0, 1, or -1 when absent
    int temporaries = 0;
};

// Checks one program directory after a kill against the two complete saves.
void CheckDirectory(const std::string& dir, const std::map<std::string, std::string> reference[2], Snapshot& snap)
{
    for (const std::string& file : kSaved) {
        const std::string path = dir + "/" + file;
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            snap.variant[file] = -1;
            continue;
        }
        const std::string bytes = ReadBytes(path);
        const int v = bytes == reference[0].at(file) ? 0 : bytes == reference[1].at(file) ? 1 : -2;
        EXPECT_NE(v, -2) << file << " holds neither its old nor its new content (" << bytes.size() << " bytes)";
        snap.variant[file] = v;
    }
    // Nothing else but at most one leftover temporary per saved file, none of them a name a
    // reader would open.
    for (const char* sub : {"", "data"}) {
        const std::string here = std::string(sub).empty() ? dir : dir + "/" + sub;
        std::map<std::string, int> leftovers;
        for (const std::string& entry : Entries(here)) {
            const std::string rel = std::string(sub).empty() ? entry : std::string(sub) + "/" + entry;
            if (rel == "data" || std::find(kSaved.begin(), kSaved.end(), rel) != kSaved.end())
                continue;
            bool known = false;
            for (const std::string& file : kSaved) {
                const std::string name = file.substr(file.rfind('/') + 1);
                if (file.starts_with(sub) && IsTemporaryOf(entry, name)) {
                    known = true;
                    ++leftovers[name];
                    ++snap.temporaries;
                }
            }
            EXPECT_TRUE(known) << "stray entry " << rel;
            EXPECT_FALSE(entry.ends_with(".dat") || entry == "tessaly.ini") << rel;
        }
        for (const auto& [name, count] : leftovers)
            EXPECT_LE(count, 1) << "temporaries of " << name << " pile up";
    }
}

int KillCount()
{
    const char* env = std::getenv("TESSALY_CRASH_KILLS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 100;
}

TEST(CrashSafety, EveryKilledSaveLeavesTheOldOrTheNewFileAndNothingThatReadsAsData)
{
    ASSERT_EQ(access(DriverPath().c_str(), X_OK), 0) << DriverPath();
    TempDir ref0, ref1, work;
    ASSERT_EQ(RunDriver({"save", ref0.Path(), "0"}), 0);
    ASSERT_EQ(RunDriver({"save", ref1.Path(), "1"}), 0);
    std::map<std::string, std::string> reference[2];
    for (const std::string& file : kSaved) {
        reference[0][file] = ReadBytes(ref0 / file);
        reference[1][file] = ReadBytes(ref1 / file);
        ASSERT_FALSE(reference[0][file].empty()) << file;
        ASSERT_NE(reference[0][file], reference[1][file]) << file << ": the two contents must differ";
    }

    // How long one round of saves takes (a save less a bare start) decides the range of the kill
    // moments after the driver is ready: two rounds, so kills fall into every phase of every save.
    long startUs = MonotonicMicroseconds();
    RunDriver({"start-only"});
    startUs = MonotonicMicroseconds() - startUs;
    long roundUs = MonotonicMicroseconds();
    ASSERT_EQ(RunDriver({"save", ref0.Path(), "1"}), 0);
    roundUs = MonotonicMicroseconds() - roundUs - startUs;
    std::mt19937 rng(std::random_device{}());
    std::uniform_int_distribution<long> delay(0, std::max(2 * roundUs, 2000L));

    const int kills = KillCount();
    int mixed = 0, withTemporary = 0;
    for (int i = 0; i < kills; ++i) {
        LoopingDriver driver(work.Path());
        ASSERT_TRUE(driver.WaitReady()) << "kill " << i;
        SleepMicroseconds(delay(rng));
        ASSERT_TRUE(driver.Kill()) << "the driver stopped saving by itself at kill " << i;
        Snapshot snap;
        CheckDirectory(work.Path(), reference, snap);
        if (testing::Test::HasFailure()) {
            FAIL() << "after kill " << i << " of " << kills;
        }
        int seen[2] = {0, 0};
        for (const auto& [file, v] : snap.variant)
            if (v >= 0)
                ++seen[v];
        mixed += seen[0] > 0 && seen[1] > 0;
        withTemporary += snap.temporaries > 0;
    }
    std::cout << kills << " kills: " << mixed << " between two files of a round, " << withTemporary
              << " with a save's temporary left behind\n";

    // The next save that writes a file clears what killed saves of it left behind (a settings
    // save that changes nothing leaves the file alone, so both contents are saved once more).
    ASSERT_EQ(RunDriver({"save", work.Path(), "0"}), 0);
    ASSERT_EQ(RunDriver({"save", work.Path(), "1"}), 0);
    Snapshot snap;
    CheckDirectory(work.Path(), reference, snap);
    EXPECT_EQ(snap.temporaries, 0);
    for (const std::string& file : kSaved)
        EXPECT_EQ(snap.variant[file], 1) << file;
}

}  // namespace
}  // namespace reliability
