// The single-instance lock (one per user, refused in places another user could prepare) and the
// processor counters read from a file in the kernel's format.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "os/cpu_times.h"
#include "os/instance_lock.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

// The process id keeps two test runs at the same time off each other's locks. Each test makes the
// name once in the parent and lets the child lambdas capture it, so both sides ask for the same
// lock.
std::string UniqueName(const char* what)
{
    return std::string("tessaly-test-") + what + "-" + std::to_string(getpid());
}

TEST(InstanceLock, ASecondCopyFindsTheFirstRunningUntilItEnds)
{
    TempDir runtime;
    ASSERT_FALSE(runtime.Path().empty());
    // The mode is set outright because a directory that others can read or enter is refused, as
    // the test of refused places shows with 0755.
    ASSERT_EQ(chmod(runtime.Path().c_str(), 0700), 0);
    ASSERT_EQ(setenv("TESSALY_INSTANCE_DIR", runtime.Path().c_str(), 1), 0);
    const std::string name = UniqueName("running");

    // A copy that ends releases its lock with it.
    EXPECT_EQ(InChild([&] { return static_cast<int>(AcquireInstanceLock(name.c_str())); }),
              static_cast<int>(InstanceLock::Acquired));
    // The child before this call has already held and released the lock, so success here also
    // proves that nothing it left behind blocks a later copy. From here on this process holds the
    // lock, and the two calls below depend on that.
    EXPECT_EQ(AcquireInstanceLock(name.c_str()), InstanceLock::Acquired);
    EXPECT_EQ(InChild([&] { return static_cast<int>(AcquireInstanceLock(name.c_str())); }),
              static_cast<int>(InstanceLock::AlreadyRunning));
    // A lock that belongs to the process, such as an fcntl record lock, would be granted again to
    // its own holder; the second call must still report a running copy.
    EXPECT_EQ(AcquireInstanceLock(name.c_str()), InstanceLock::AlreadyRunning) << "also within one process";

    struct stat st {};
    EXPECT_EQ(lstat((runtime.Path() + "/" + name + ".lock").c_str(), &st), 0) << "kept in the chosen directory";
    // The variable outlives this test within the process, and the next test asserts that it is not
    // set.
    unsetenv("TESSALY_INSTANCE_DIR");
}

// Copies of one user started with different environments (one from a session with a runtime
// directory, one from a shell without; another HOME) find one lock, in a place of that user.
TEST(InstanceLock, OneCopyPerUserWhateverTheEnvironmentSays)
{
    // With a chosen directory set, the per-user places compared below would not be what is tested.
    ASSERT_EQ(std::getenv("TESSALY_INSTANCE_DIR"), nullptr);
    TempDir runtime, home;
    ASSERT_EQ(chmod(runtime.Path().c_str(), 0700), 0);
    const std::string name = UniqueName("environment");
    // The places are asked for before any child runs. They are compared with the expected path and
    // used to find the lock file at the end.
    const InstanceLockPlaces user = InstanceLockPlacesOfUser();
    struct stat before {};
    // Remembers whether the user's real lock directory existed, so that the cleanup at the end
    // removes it only if this test caused it to be made.
    const bool homeDirWasThere = lstat(HomeLockDirectory(user.home).c_str(), &before) == 0;
    // The first copy stays alive with its lock until Release(). Its setenv changes the child's
    // environment alone, so the parent and the later children do not inherit that runtime
    // directory.
    HoldingChild first([&] {
        setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
        return AcquireInstanceLock(name.c_str()) == InstanceLock::Acquired;
    });
    EXPECT_TRUE(first.Held());
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    // The second copy starts once without a runtime directory and once with a different one, both
    // times with HOME pointing to an empty directory. If any of these decided the place, it would
    // find a free lock and return Acquired.
    for (const bool withRuntime : {false, true}) {
        SCOPED_TRACE(withRuntime);
        EXPECT_EQ(InChild([&] {
                      unsetenv("XDG_RUNTIME_DIR");
                      if (withRuntime)
                          setenv("XDG_RUNTIME_DIR", home.Path().c_str(), 1);
                      setenv("HOME", home.Path().c_str(), 1);
                      return static_cast<int>(AcquireInstanceLock(name.c_str()));
                  }),
                  static_cast<int>(InstanceLock::AlreadyRunning));
    }
    first.Release();
    EXPECT_EQ(CountEntries(runtime.Path()), 0) << "XDG_RUNTIME_DIR is not where the lock goes";
    EXPECT_EQ(CountEntries(home.Path()), 0) << "nor HOME";

    // The runtime place is built from the effective user id and not from the environment: id 1000
    // gives /run/user/1000.
    EXPECT_EQ(user.runtime, "/run/user/" + std::to_string(geteuid()));
    ASSERT_FALSE(user.home.empty());
    struct stat st {};
    // Either place is right, depending on the machine: the runtime directory is looked at first,
    // and where it holds no such file, as on a system without /run/user, the lock must lie under
    // home.
    std::string lock = user.runtime + "/" + name + ".lock";
    if (lstat(lock.c_str(), &st) != 0)
        lock = HomeLockDirectory(user.home) + "/" + name + ".lock";
    EXPECT_EQ(lstat(lock.c_str(), &st), 0) << lock;
    // The lock file outlives the copy that held it, so the test takes it out of the user's real
    // directory itself. The rmdir after it removes nothing but an empty directory, so files of
    // other copies would stay.
    unlink(lock.c_str());
    if (!homeDirWasThere)
        rmdir(HomeLockDirectory(user.home).c_str());  // only what this test made
}

TEST(InstanceLock, PlacesAnotherUserCouldPrepareAreRefusedAndSayWhy)
{
    const bool root = geteuid() == 0;
    struct Case {
        const char* name;
        // Builds the bad place at dir, which does not exist yet though its parent does. The name
        // is that of the lock without ".lock", and elsewhere is a private directory that links may
        // point to and that must stay empty.
        std::function<void(const std::string& dir, const std::string& name, const std::string& elsewhere)> prepare;
        bool onlyAsRoot;
    };
    const Case cases[] = {
        {"a symlink to a private directory",
         [](const std::string& dir, const std::string&, const std::string& elsewhere) { ASSERT_EQ(symlink(elsewhere.c_str(), dir.c_str()), 0); },
         false},
        {"a directory others can read and enter",
         [](const std::string& dir, const std::string&, const std::string&) { ASSERT_EQ(mkdir(dir.c_str(), 0755), 0); }, false},
        {"a directory others can write", [](const std::string& dir, const std::string&, const std::string&) {
             // The mode given to mkdir is cut by the umask: with 022, a request for 0777 would
             // give 0755 and repeat the case above. chmod is not cut, so the directory really is
             // writable for others.
             ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
             ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
         }, false},
        {"a plain file", [](const std::string& dir, const std::string&, const std::string&) {
             std::FILE* f = std::fopen(dir.c_str(), "w");
             ASSERT_NE(f, nullptr);
             std::fclose(f);
         }, false},
        {"a lock file that is a symlink", [](const std::string& dir, const std::string& name, const std::string& elsewhere) {
             // The directory itself would be accepted, which leaves the link as the reason to
             // refuse. Its target does not exist, so opening the lock through it with O_CREAT
             // would make elsewhere/target, and the count at the end would find that file.
             ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
             ASSERT_EQ(symlink((elsewhere + "/target").c_str(), (dir + "/" + name + ".lock").c_str()), 0);
         }, false},
        {"a lock that is a directory", [](const std::string& dir, const std::string& name, const std::string&) {
             ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
             ASSERT_EQ(mkdir((dir + "/" + name + ".lock").c_str(), 0700), 0);
         }, false},
        {"a directory of another user", [](const std::string& dir, const std::string&, const std::string&) {
             // The mode is the private 0700, so the owner is all that is wrong. Root could enter
             // the directory anyway, which means the refusal has to come from comparing owners and
             // not from a failed open.
             ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
             ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
         }, true},
    };
    for (const Case& c : cases) {
        if (c.onlyAsRoot && !root)
            continue;  // only root can hand a directory to another user
        for (const bool chosen : {false, true}) {
            SCOPED_TRACE(chosen ? "the chosen directory" : "the directory under home");
            // New directories in each round keep what one case prepared from deciding the next.
            TempDir base, elsewhere;
            // The link's target would pass as a private directory, so the symlink case fails for
            // being a link and not for where it leads.
            ASSERT_EQ(chmod(elsewhere.Path().c_str(), 0700), 0);
            const std::string name = UniqueName("refused");
            // The prepare functions make just the last directory of the path, so the parents of
            // the lock directory under home have to be there first.
            ASSERT_EQ(std::system(("mkdir -p '" + base.Path() + "/.local/state'").c_str()), 0);
            const std::string dir = chosen ? base.Path() + "/chosen" : HomeLockDirectory(base.Path());
            c.prepare(dir, name, elsewhere.Path());
            // The order is chosen directory, runtime directory, home. In the chosen rounds the
            // home place is usable, yet Failed is expected: a bad chosen directory is an error and
            // does not fall back to another place.
            const InstanceLockPlaces places{chosen ? dir : "", "", base.Path()};
            std::string why;
            EXPECT_EQ(AcquireInstanceLockIn(places, name.c_str(), &why), InstanceLock::Failed) << c.name;
            EXPECT_NE(why.find(dir), std::string::npos) << c.name << ": " << why;
            EXPECT_EQ(CountEntries(elsewhere.Path()), 0) << c.name << ": nothing made through a link";
        }
    }
}

TEST(InstanceLock, AnUnsafeRuntimeDirectoryFallsBackToAPrivateDirectoryUnderHome)
{
    TempDir runtime, base;
    // 0755 lets others read and enter, which rules the runtime directory out and leaves the one
    // under home.
    ASSERT_EQ(chmod(runtime.Path().c_str(), 0755), 0);
    const std::string name = UniqueName("fallback");
    const InstanceLockPlaces places{"", runtime.Path(), base.Path()};
    EXPECT_EQ(AcquireInstanceLockIn(places, name.c_str()), InstanceLock::Acquired);
    struct stat st {};
    // The base directory started empty, so the call must have made the lock directory together
    // with its parents.
    ASSERT_EQ(lstat(HomeLockDirectory(base.Path()).c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask 07777 keeps the setuid, setgid and sticky bits next to the nine permission bits, so
    // the comparison fails on any bit beyond the owner's three.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_NE(lstat((runtime.Path() + "/" + name + ".lock").c_str(), &st), 0);
    EXPECT_EQ(AcquireInstanceLockIn(places, name.c_str()), InstanceLock::AlreadyRunning);
    // Slashes and spaces become underscores while dots stay: "a/../b c" turns into "a_.._b_c".
    // With no slash left, the dots are part of a plain file name and cannot lead upwards.
    EXPECT_EQ(AcquireInstanceLockIn(places, "a/../b c"), InstanceLock::Acquired);
    EXPECT_EQ(lstat((HomeLockDirectory(base.Path()) + "/a_.._b_c.lock").c_str(), &st), 0)
        << "a name never leaves its directory";
    std::string why;
    // There is no chosen directory and no home, and the runtime directory is refused, so no place
    // remains and the call must fail with a reason.
    EXPECT_EQ(AcquireInstanceLockIn({"", runtime.Path(), ""}, name.c_str(), &why), InstanceLock::Failed);
    EXPECT_FALSE(why.empty());
}

// A cleaner (or the user) removes the lock's file or its whole directory while a copy runs: the
// next copy makes the place anew and gets a lock on a new file, yet still finds the running copy.
TEST(InstanceLock, ARunningCopyIsFoundAfterItsLockFileOrDirectoryWasRemoved)
{
    struct Case {
        const char* name;
        bool chosen;         // TESSALY_INSTANCE_DIR, else the directory under home
        const char* remove;  // below the base directory
    };
    const Case cases[] = {
        {"the lock file in the chosen directory", true, "chosen/*.lock"},
        {"the chosen directory", true, "chosen"},
        {"the lock file under home", false, ".local/state/tessaly/*.lock"},
        {"the lock directory under home", false, ".local/state/tessaly"},
        {"the whole state directory under home", false, ".local"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir base;
        const std::string name = UniqueName("removed");
        const InstanceLockPlaces places{c.chosen ? base.Path() + "/chosen" : "", "", base.Path()};
        // The chosen directory does not exist yet at this point, so a held lock also shows that
        // the call makes it.
        HoldingChild first([&] { return AcquireInstanceLockIn(places, name.c_str()) == InstanceLock::Acquired; });
        ASSERT_TRUE(first.Held());
        // The pattern stands outside the quotes so that the shell expands its star. It is
        // relative, and && stops rm when cd fails, so nothing outside the base directory is
        // removed.
        ASSERT_EQ(std::system(("cd '" + base.Path() + "' && rm -rf " + c.remove).c_str()), 0);
        // A file lock belongs to the file and not to its path, so a lock on the newly made file
        // succeeds even though the old one is still held. The running copy has to be found by
        // something that survives the removal.
        EXPECT_EQ(InChild([&] { return static_cast<int>(AcquireInstanceLockIn(places, name.c_str())); }),
                  static_cast<int>(InstanceLock::AlreadyRunning));
        first.Release();
        EXPECT_EQ(InChild([&] { return static_cast<int>(AcquireInstanceLockIn(places, name.c_str())); }),
                  static_cast<int>(InstanceLock::Acquired))
            << "the lock goes with the copy that held it";
    }
}

TEST(InstanceLock, TheSocketNameFollowsTheUserAndTheLockPlaceOnly)
{
    const std::string name = InstanceLockSocketName("/run/user/1000/a.lock");
    EXPECT_EQ(name, InstanceLockSocketName("/run/user/1000/a.lock")) << "the same place, the same name";
    EXPECT_NE(name, InstanceLockSocketName("/run/user/1000/b.lock"));
    // The id is searched for with a slash on both sides, so that 100 is not found inside 1000.
    EXPECT_NE(name.find("/" + std::to_string(geteuid()) + "/"), std::string::npos) << name;
    // A Unix socket address on Linux has 108 bytes for its name, so a path of 4000 characters
    // cannot go in as it is; the name has to stay short however long the path is.
    EXPECT_LT(InstanceLockSocketName(std::string(4000, 'x')).size(), 100u) << "fits a socket address";
}

TEST(CpuTimes, CountersComeFromTheFirstLineAndAnythingMalformedIsInvalid)
{
    struct Case {
        const char* name;
        const char* content;  // null: no file
        bool valid;
        std::uint64_t busy, total;
    };
    // Total is all of the first eight fields and busy is total without the fourth and fifth, idle
    // and iowait. In the first row busy is 100+20+30+6+7+8 = 171 and total is 171+400+50 = 621.
    // The ninth and tenth, guest time, are left out because the kernel already counts them in the
    // first two.
    const Case cases[] = {
        {"all ten fields", "cpu  100 20 30 400 50 6 7 8 9 10\ncpu0 1 2 3 4 5 6 7 8 9 10\n", true, 171, 621},
        {"four fields of an old kernel", "cpu 1 2 3 4\n", true, 6, 10},
        {"no line break at the end", "cpu 1 2 3 4 5 6 7 8", true, 6 + 6 + 7 + 8, 6 + 6 + 7 + 8 + 4 + 5},
        {"a letter among the numbers", "cpu 1 2 x 4\n", false, 0, 0},
        {"a negative number", "cpu 1 -2 3 4\n", false, 0, 0},
        {"too few fields", "cpu 1 2 3\n", false, 0, 0},
        {"a per-processor line first", "cpu0 1 2 3 4\n", false, 0, 0},
        {"another first line", "intr 1 2 3 4\ncpu 1 2 3 4\n", false, 0, 0},
        {"a number beyond 64 bits", "cpu 99999999999999999999 2 3 4\n", false, 0, 0},
        {"a sum beyond 64 bits", "cpu 18446744073709551615 1 0 0\n", false, 0, 0},
        {"an empty file", "", false, 0, 0},
        {"no file", nullptr, false, 0, 0},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.Path() + "/stat";
        // Takes away the file of the round before, so that the row without content really meets a
        // missing file.
        std::remove(path.c_str());
        if (c.content) {
            std::FILE* f = std::fopen(path.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs(c.content, f);
            std::fclose(f);
        }
        // The source is set again in each round although the path is the same. The reader keeps
        // its file open, and without this call it would go on reading the file removed above.
        SetCpuTimesSource(path);
        const CpuTimes t = ReadCpuTimes();
        EXPECT_EQ(t.valid, c.valid) << c.name;
        if (c.valid) {
            EXPECT_EQ(t.busy, c.busy) << c.name;
            EXPECT_EQ(t.total, c.total) << c.name;
        }
    }
    SetCpuTimesSource("");
    const CpuTimes kernel = ReadCpuTimes();
    EXPECT_TRUE(kernel.valid) << "the kernel's own counters";
    // The two counters differ by the idle and iowait fields, so busy can equal total but not
    // exceed it.
    EXPECT_LE(kernel.busy, kernel.total);
}

// The counter file is opened once and read from its start at every reading: each reading sees
// what the open file holds now, also once its name is gone; a new source is opened afresh, and a
// source missing at first is found when it appears.
TEST(CpuTimes, TheCounterFileStaysOpenAndEveryReadingSeesItsWholeContentAfresh)
{
    TempDir dir;
    const std::string path = dir.Path() + "/stat";
    SetCpuTimesSource(path);
    EXPECT_FALSE(ReadCpuTimes().valid) << "no file yet";
    const int writer = ::open(path.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(writer, 0);
    // Replaces the content of the same open file. Cutting it to nothing first leaves no tail of a
    // longer text, and pwrite at offset 0 does not depend on where the write before it ended.
    auto put = [writer](std::string_view content) {
        ASSERT_EQ(::ftruncate(writer, 0), 0);
        ASSERT_EQ(::pwrite(writer, content.data(), content.size(), 0), static_cast<ssize_t>(content.size()));
    };
    put("cpu  1 2 3 4 0 0 0 0\nintr 5\n");
    EXPECT_EQ(ReadCpuTimes().total, 10u) << "the file that appeared";
    // The file lives on while a descriptor is open, but its path no longer leads to it. The
    // readings below can succeed only through the descriptor that the reader kept.
    ASSERT_EQ(::unlink(path.c_str()), 0);

    struct Case {
        const char* content;
        bool valid;
        std::uint64_t busy, total;
    };
    // The rows change length and validity from one to the next. Row two gives 90+9+9+1+1+1 = 111
    // busy and 111+9+1 = 121 in total. The last row follows a bad one and has no line break, so
    // bytes left from an earlier reading would spoil its final number.
    const Case cases[] = {
        {"cpu  5 2 3 4\ncpu0 5 2 3 4\n", true, 10, 14},
        {"cpu  90 9 9 9 1 1 1 1\n", true, 111, 121},
        {"garbage\n", false, 0, 0},
        {"cpu  1 1 1 1", true, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        put(c.content);
        const CpuTimes t = ReadCpuTimes();
        EXPECT_EQ(t.valid, c.valid);
        // Unlike the test above, this one checks the counters of an invalid reading too: they must
        // be 0 and not those of the last good one.
        EXPECT_EQ(t.busy, c.busy);
        EXPECT_EQ(t.total, c.total);
    }
    ::close(writer);
    // Setting the same path again still drops the open file, so the next reading has to open by
    // name and fails.
    SetCpuTimesSource(path);
    EXPECT_FALSE(ReadCpuTimes().valid) << "a new source is opened by its name, which is gone";
    SetCpuTimesSource("");
}

}  // namespace
