// Saving a note or the settings when the disk is full, the file size limit is reached, the
// directory is read-only or a directory stands where a file should (or the reverse): the save
// reports failure, the old file keeps its bytes, no temporary stays behind, the logic tells the
// user nothing itself (the window that saved does), and once the fault is gone the next save
// works in the same process.

#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/user_message.h"
#include "os/module_file.h"
#include "schedule/day_schedule.h"
#include "settings/app_settings.h"
#include "support.h"

namespace reliability {
namespace {

// Exit codes of a case's child: which check failed.
enum Outcome {
    kOk = 0,
    kSetupFailed,
    kFaultFailed,
    kSaveReportedSuccess,
    kOldContentChanged,
    kTemporaryLeft,
    kUserWasTold,
    kNextSaveFailed,
    kCannotMount,
    kNoPrivateMounts,
};
const char* Describe(int outcome)
{
    switch (outcome) {
    case kOk: return "ok";
    case kSetupFailed: return "setting up the case failed";
    case kFaultFailed: return "the fault could not be made";
    case kSaveReportedSuccess: return "the failed save reported success";
    case kOldContentChanged: return "the old content was lost";
    case kTemporaryLeft: return "a temporary stayed behind";
    case kUserWasTold: return "the user was shown a message";
    case kNextSaveFailed: return "the next save after the fault failed";
    case kCannotMount: return "the small file system could not be mounted";
    case kNoPrivateMounts: return "no mount namespace of its own could be made";
    default: return "the child did not end normally";
    }
}

// What is saved: a note (into data/) or the settings (tessaly.ini). The new content is large, so
// that a small limit stops it.
struct Target {
    const char* name;
    const char* file;  // relative to the program directory
    std::function<bool()> saveOld;
    std::function<bool()> saveNew;
};

DaySchedule Note(const std::string& text)
{
    DaySchedule note;
    note.SetDate(2006, 2, 18);
    note.text = text;
    return note;
}

const Target kTargets[] = {
    {"note", "data/20060218.dat", [] { return Note("old note").Save(EnsureDataDir()); },
     [] { return Note(std::string(64 * 1024, 'x')).Save(GetDataDir()); }},
    {"settings", "tessaly.ini",
     [] {
         AppSettings s;
         return s.Save();
     },
     [] {
         AppSettings s;
         s.m_x = 1234;
         s.m_size = 2.0;
         return s.Save();
     }},
};

// One way a write can be refused. prepare runs in the test process; fault and lift run in the
// child that saves (lift undoes the fault, so that the next save can work).
struct Fault {
    const char* name;
    std::function<int(const std::string& dir, const Target& t)> fault;  // kOk, or an outcome
    std::function<void(const std::string& dir, const Target& t)> lift;
};

std::size_t FileSizeLimit(const Target& t)
{
    return std::string(t.name) == "note" ? 16 * 1024 : 1024;
}

// A full disk: a tiny memory file system of our own (in a mount namespace of the child), filled
// to the last byte. Needs the right to mount; kCannotMount without it. Where no private mount
// namespace can be made (inside a chroot "/" is no mount point to make private, and a mount
// would reach the machine's own namespace), kNoPrivateMounts.
int FillTinyFileSystem(const std::string& dir, const Target& t)
{
    if (unshare(CLONE_NEWNS) != 0) {
        std::perror("a mount namespace of its own");
        return kCannotMount;
    }
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        std::perror("making the mounts of the namespace private");
        return kNoPrivateMounts;
    }
    // The program directory moves onto the new file system with its old files.
    const std::string old = ReadBytes(dir + "/" + t.file);
    if (mount("tessaly-full", dir.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0) {
        std::perror("mounting a small tmpfs");
        return kCannotMount;
    }
    mkdir((dir + "/data").c_str(), 0755);
    WriteBytes(dir + "/" + t.file, old);
    if (ReadBytes(dir + "/" + t.file) != old)
        return kSetupFailed;
    std::FILE* filler = std::fopen((dir + "/filler").c_str(), "w");
    if (!filler)
        return kSetupFailed;
    const std::string block(4096, 'f');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
    }
    std::fclose(filler);
    return kOk;
}

const Fault kFullDisk = {"a full disk", FillTinyFileSystem,
                         [](const std::string& dir, const Target&) { std::remove((dir + "/filler").c_str()); }};

// True when this process may mount a file system of its own: it holds the right to (root's
// CAP_SYS_ADMIN in its effective set) and the kernel offers tmpfs.
bool MayMount()
{
    constexpr int kCapSysAdmin = 21;
    std::ifstream status("/proc/self/status");
    std::string line;
    bool allowed = false;
    while (std::getline(status, line)) {
        if (line.starts_with("CapEff:"))
            allowed = (std::stoull(line.substr(7), nullptr, 16) >> kCapSysAdmin) & 1;
    }
    std::ifstream filesystems("/proc/filesystems");
    bool tmpfs = false;
    while (std::getline(filesystems, line)) {
        if (line.ends_with("\ttmpfs"))
            tmpfs = true;
    }
    return allowed && tmpfs;
}

bool InContinuousIntegration()
{
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

const Fault kFaults[] = {
    {"the file size limit",
     [](const std::string&, const Target& t) {
         signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of ending the process
         rlimit limit{};
         getrlimit(RLIMIT_FSIZE, &limit);
         limit.rlim_cur = FileSizeLimit(t);
         return setrlimit(RLIMIT_FSIZE, &limit) == 0 ? kOk : kFaultFailed;
     },
     [](const std::string&, const Target&) {
         rlimit limit{};
         getrlimit(RLIMIT_FSIZE, &limit);
         limit.rlim_cur = limit.rlim_max;
         setrlimit(RLIMIT_FSIZE, &limit);
     }},
    {"a read-only directory with a writable file",
     [](const std::string& dir, const Target& t) {
         const std::string file = dir + "/" + t.file;
         const std::string parent = file.substr(0, file.rfind('/'));
         if (chmod(file.c_str(), 0666) != 0 || chmod(parent.c_str(), 0555) != 0)
             return kSetupFailed;
         // Root writes anywhere: the child meets the permissions as an ordinary user.
         return BecomeOrdinaryUser() ? kOk : kFaultFailed;
     },
     nullptr},  // the child cannot become root again: no second save
    {"a directory where the file should be, or a file where the directory should be",
     [](const std::string& dir, const Target& t) {
         const std::string file = dir + "/" + t.file;
         if (std::string(t.name) == "note") {
             // The data directory is a plain file holding the old note's bytes.
             const std::string bytes = ReadBytes(file);
             std::filesystem::remove_all(dir + "/data");
             WriteBytes(dir + "/data", bytes);
             return kOk;
         }
         std::remove(file.c_str());
         return mkdir(file.c_str(), 0755) == 0 ? kOk : kSetupFailed;
     },
     nullptr},
};

// What "the old content" is after the fault: the file, or for a data directory turned into a
// file, that file.
std::string OldBytesPath(const std::string& dir, const Target& t, const Fault& f)
{
    if (std::string(f.name).starts_with("a directory where") && std::string(t.name) == "note")
        return dir + "/data";
    return dir + "/" + t.file;
}

bool HasTemporary(const std::string& dir)
{
    for (const char* sub : {"", "/data"}) {
        for (const std::string& e : Entries(dir + sub))
            if (e.find(".tmp-") != std::string::npos)
                return true;
    }
    return false;
}

int RunCase(const std::string& dir, const Target& t, const Fault& f)
{
    std::vector<std::string> messages;
    SetUserMessageSink([&messages](std::string_view text) { messages.emplace_back(text); });
    const int made = f.fault(dir, t);
    if (made != kOk)
        return made;
    const std::string oldPath = OldBytesPath(dir, t, f);
    struct stat before {};
    stat(oldPath.c_str(), &before);
    const std::string old = S_ISREG(before.st_mode) ? ReadBytes(oldPath) : std::string();

    if (t.saveNew())
        return kSaveReportedSuccess;
    struct stat after {};
    stat(oldPath.c_str(), &after);
    if (after.st_mode != before.st_mode || (S_ISREG(after.st_mode) && ReadBytes(oldPath) != old))
        return kOldContentChanged;
    if (HasTemporary(dir))
        return kTemporaryLeft;
    if (!messages.empty())
        return kUserWasTold;
    if (f.lift) {
        f.lift(dir, t);
        if (!t.saveNew())
            return kNextSaveFailed;
    }
    return kOk;
}

// Saves the old content of t in a fresh program directory, then runs the case in a child.
int RunCaseInChild(const Target& t, const Fault& f)
{
    TempDir dir;
    OverrideProgramPath(dir / "tessaly");
    if (!t.saveOld()) {
        OverrideProgramPath("");
        return kSetupFailed;
    }
    const int outcome = InChild([&] { return RunCase(dir.Path(), t, f); });
    OverrideProgramPath("");
    return outcome;
}

TEST(RefusedWrites, AFailedSaveKeepsTheOldFileTellsNobodyAndTheNextSaveWorks)
{
    for (const Target& t : kTargets) {
        for (const Fault& f : kFaults) {
            SCOPED_TRACE(std::string(t.name) + ", " + f.name);
            const int outcome = RunCaseInChild(t, f);
            EXPECT_EQ(outcome, kOk) << Describe(outcome);
        }
    }
}

// The full disk needs a file system of its own, which only a process with the right to mount can
// make: elsewhere the case is skipped. In continuous integration (CI=true) a machine that grants
// that right must run it, so a mount that fails there is a failure, not a skip.
TEST(RefusedWrites, OnAFullDiskAFailedSaveKeepsTheOldFileTellsNobodyAndTheNextSaveWorks)
{
    for (const Target& t : kTargets) {
        SCOPED_TRACE(t.name);
        const int outcome = RunCaseInChild(t, kFullDisk);
        if (outcome == kNoPrivateMounts)
            GTEST_SKIP() << "no private mount namespace can be made here (a chroot, say)";
        if (outcome == kCannotMount) {
            if (MayMount() && InContinuousIntegration())
                FAIL() << "CI=true and this process may mount, but the small file system could not be mounted";
            GTEST_SKIP() << "no small file system can be mounted here (it needs root's right to mount and tmpfs)";
        }
        EXPECT_EQ(outcome, kOk) << Describe(outcome);
    }
}

}  // namespace
}  // namespace reliability
