// Files and the single-instance lock are private where they must be: nothing the program creates
// is wider than the umask allows (and an existing file never widens), the lock cannot be taken
// over through a place another user prepared, and the save paths write nothing outside the
// program directory but the lock.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "calendar/holiday_table.h"
#include "calendar/user_message.h"
#include "os/instance_lock.h"
#include "os/module_file.h"
#include "schedule/day_schedule.h"
#include "settings/app_settings.h"
#include "support.h"
#include "support/other_user.h"

namespace reliability {
namespace {

std::string LockName(const char* what)
{
    return std::string("tessaly-rel-") + what + "-" + std::to_string(getpid());
}

bool SaveNoteAndSettings()
{
    DaySchedule note;
    note.SetDate(2006, 2, 18);
    note.text = "note";
    AppSettings settings;
    return note.Save(EnsureDataDir()) && settings.Save();
}

TEST(FileModes, NewFilesFollowTheUmaskTheDataFolderIsPrivateAndExistingFilesKeepTheirMode)
{
    // The data folder is the user's alone whatever the umask: under an open one, others could
    // otherwise read the notes and put links among them.
    struct Case {
        mode_t umask;
        mode_t file;
    };
    for (const Case c : {Case{077, 0600}, Case{022, 0644}, Case{027, 0640}, Case{0, 0666}, Case{0777, 0}}) {
        SCOPED_TRACE(c.umask);
        TempDir program;
        const int saved = InChild([&] {
            umask(c.umask);
            OverrideProgramPath(program / "tessaly");
            return SaveNoteAndSettings() ? 0 : 1;
        });
        ASSERT_EQ(saved, 0);
        EXPECT_EQ(ModeOf(program / "data"), 0700u);
        EXPECT_EQ(ModeOf(program / "data/20060218.dat"), c.file);
        EXPECT_EQ(ModeOf(program / "tessaly.ini"), c.file);
    }

    // A file the user made private stays private when saved under a wide umask.
    TempDir program;
    OverrideProgramPath(program / "tessaly");
    ASSERT_TRUE(SaveNoteAndSettings());
    ASSERT_EQ(chmod((program / "data/20060218.dat").c_str(), 0600), 0);
    ASSERT_EQ(chmod((program / "tessaly.ini").c_str(), 0400 | 0200), 0);
    const int saved = InChild([&] {
        umask(0);
        DaySchedule note;
        note.SetDate(2006, 2, 18);
        note.text = "changed";
        AppSettings settings;
        settings.m_x = 5;
        return note.Save(GetDataDir()) && settings.Save() ? 0 : 1;
    });
    OverrideProgramPath("");
    ASSERT_EQ(saved, 0);
    EXPECT_EQ(ModeOf(program / "data/20060218.dat"), 0600u);
    EXPECT_EQ(ModeOf(program / "tessaly.ini"), 0600u);
}

TEST(InstanceLockSafety, TheLockIsPrivateEvenUnderAnOpenUmask)
{
    TempDir base;
    const std::string name = LockName("modes");
    const int result = InChild([&] {
        umask(0);
        return static_cast<int>(AcquireInstanceLockIn({"", "", base.Path()}, name.c_str()));
    });
    ASSERT_EQ(result, static_cast<int>(InstanceLock::Acquired));
    const std::string dir = HomeLockDirectory(base.Path());
    EXPECT_EQ(ModeOf(dir), 0700u);
    EXPECT_EQ(ModeOf(dir + "/" + name + ".lock"), 0600u);
}

TEST(InstanceLockSafety, PlacesAnotherUserOwnsAreAvoidedOrRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can hand files to another user";
    const std::string name = LockName("foreign");

    // A runtime directory of another user is not used: the lock goes to our own private
    // directory, and nothing is made in theirs.
    {
        TempDir runtime, base;
        ASSERT_EQ(chmod(runtime.Path().c_str(), 0700), 0);
        ASSERT_EQ(chown(runtime.Path().c_str(), kNobody, kNoGroup), 0);
        EXPECT_EQ(AcquireInstanceLockIn({"", runtime.Path(), base.Path()}, name.c_str()), InstanceLock::Acquired);
        EXPECT_TRUE(Entries(runtime.Path()).empty());
        EXPECT_EQ(ModeOf(HomeLockDirectory(base.Path())), 0700u);
    }
    // A lock file that another user placed in our directory is never opened as ours.
    {
        TempDir runtime, base;
        ASSERT_EQ(chmod(runtime.Path().c_str(), 0700), 0);
        const std::string lock = runtime / (name + ".lock");
        WriteBytes(lock, "");
        ASSERT_EQ(chown(lock.c_str(), kNobody, kNoGroup), 0);
        std::string why;
        EXPECT_EQ(AcquireInstanceLockIn({"", runtime.Path(), base.Path()}, name.c_str(), &why), InstanceLock::Failed);
        EXPECT_NE(why.find(lock), std::string::npos) << why;
    }
    // Another user who holds a lock of the same name in a place of their own does not stop us.
    {
        TempDir theirs, ours;
        ASSERT_EQ(chmod(theirs.Path().c_str(), 0700), 0);
        ASSERT_EQ(chmod(ours.Path().c_str(), 0700), 0);
        ASSERT_EQ(chown(theirs.Path().c_str(), kNobody, kNoGroup), 0);
        HoldingChild other([&] {
            return BecomeOrdinaryUser() &&
                   AcquireInstanceLockIn({"", theirs.Path(), "/nonexistent"}, name.c_str()) == InstanceLock::Acquired;
        });
        EXPECT_TRUE(other.Held());
        EXPECT_EQ(AcquireInstanceLockIn({"", ours.Path(), "/nonexistent"}, name.c_str()), InstanceLock::Acquired);
        other.Release();
    }
}

// Any local user can bind an abstract socket name, also the one our lock uses: such a name must
// not make every start of ours say "already running". The file lock still tells a real copy.
TEST(InstanceLockSafety, AnotherUserHoldingTheLockSocketNameStopsNoCopy)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can become another user";
    TempDir ours;
    ASSERT_EQ(chmod(ours.Path().c_str(), 0700), 0);
    const std::string name = LockName("squatted");
    const InstanceLockPlaces places{ours.Path(), "", ""};
    const std::string socketName = InstanceLockSocketName(ours / (name + ".lock"));
    HoldingChild squatter([&] {
        if (!BecomeOrdinaryUser())
            return false;
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, socketName.data(), socketName.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + socketName.size());
        return fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd, 4) == 0;
    });
    ASSERT_TRUE(squatter.Held());
    HoldingChild first([&] { return AcquireInstanceLockIn(places, name.c_str()) == InstanceLock::Acquired; });
    EXPECT_TRUE(first.Held()) << "the other user's socket passed for a running copy";
    EXPECT_EQ(InChild([&] { return static_cast<int>(AcquireInstanceLockIn(places, name.c_str())); }),
              static_cast<int>(InstanceLock::AlreadyRunning))
        << "the file lock still finds our running copy";
}

TEST(WritesOutsideTheProgramDirectory, TheSavePathsTouchNothingButTheProgramDirectoryAndTheLock)
{
    TempDir program, home, tmp, runtime;
    ASSERT_EQ(chmod(runtime.Path().c_str(), 0700), 0);
    const std::string name = LockName("home");
    const int result = InChild([&] {
        setenv("HOME", home.Path().c_str(), 1);
        setenv("TMPDIR", tmp.Path().c_str(), 1);
        setenv("TESSALY_INSTANCE_DIR", runtime.Path().c_str(), 1);
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            unsetenv(v);
        OverrideProgramPath(program / "tessaly");
        int messages = 0;
        SetUserMessageSink([&messages](std::string_view) { ++messages; });
        if (AcquireInstanceLock(name.c_str()) != InstanceLock::Acquired)
            return 1;
        AppSettings settings;
        settings.Load();
        CHolidayTable holidays;
        holidays.Load(program / "holiday.csv");  // missing: one message, nothing written
        DaySchedule note;
        note.SetDate(2006, 2, 18);
        note.text = "a,b\r\nc";
        if (!note.Save(EnsureDataDir()) || !settings.Save())
            return 2;
        note.Load(GetDataDir());
        DaySchedule other;
        other.SetDate(2006, 2, 19);
        other.Save(GetDataDir());
        other.Remove(GetDataDir());
        return messages == 1 ? 0 : 3;
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(Entries(home.Path()).empty());
    EXPECT_TRUE(Entries(tmp.Path()).empty());
    EXPECT_EQ(Entries(runtime.Path()), (std::set<std::string>{name + ".lock"}));
    EXPECT_EQ(Entries(program.Path()), (std::set<std::string>{"data", "tessaly.ini"}));
    EXPECT_EQ(Entries(program / "data"), (std::set<std::string>{"20060218.dat"}));
}

// Another user plants a link in a program directory and a data folder that anyone may write to
// (as an older version made them under an open umask), pointing at a file of the user's: no save
// of the user's may write through it. The user's own links keep working.
TEST(PlantedLinks, NoSaveWritesThroughALinkAnotherUserMade)
{
    OtherUser other;
    std::string why;
    if (!GetOtherUser(other, why))
        GTEST_SKIP() << why;

    struct Case {
        const char* name;
        const char* plant;   // relative to the program directory, planted by the other user
        const char* points;  // where the plant points: "victim" is the user's file, "folder" its folder
        bool note;           // a note is saved (else the settings)
        bool saved;          // whether the save goes through (to a file of its own)
    };
    const Case cases[] = {
        {"another user's link as the day file", "data/20060218.dat", "victim", true, false},
        {"another user's link as the settings file", "tessaly.ini", "victim", false, false},
        {"another user's link as the data folder", "data", "folder", true, false},
        {"another user's link under a temporary's name", "data/.20060218.dat.tmp-AAAAAA", "victim", true, true},
        {"the user's own link to another user's link", "elsewhere.dat", "victim", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir program, home;
        const std::string victim = home / "profile";
        WriteBytes(victim, "the user's own file\n");
        ASSERT_EQ(chmod(home.Path().c_str(), 0755), 0);
        ASSERT_EQ(chmod(program.Path().c_str(), 0777), 0);
        ASSERT_EQ(mkdir((program / "data").c_str(), 0777), 0);
        ASSERT_EQ(chmod((program / "data").c_str(), 0777), 0);
        const std::string plant = program / c.plant;
        if (std::string(c.plant) == "data") {
            ASSERT_EQ(rmdir(plant.c_str()), 0);
        }
        const std::string target = std::string(c.points) == "victim" ? victim : home.Path();
        ASSERT_EQ(InChild([&] { return BecomeUser(other) && symlink(target.c_str(), plant.c_str()) == 0 ? 0 : 1; }), 0);
        if (std::string(c.plant) == "elsewhere.dat") {
            ASSERT_EQ(symlink(plant.c_str(), (program / "data/20060218.dat").c_str()), 0);
        }

        OverrideProgramPath(program / "tessaly");
        DaySchedule note;
        note.SetDate(2006, 2, 18);
        note.text = "the note";
        AppSettings settings;
        errno = 0;
        const bool saved = c.note ? note.Save(EnsureDataDir()) : settings.Save();
        const int error = errno;
        OverrideProgramPath("");
        EXPECT_EQ(saved, c.saved);
        if (!c.saved) {
            EXPECT_EQ(error, EPERM) << "the refusal says why";
        }
        EXPECT_EQ(ReadBytes(victim), "the user's own file\n");
        EXPECT_EQ(Entries(home.Path()), (std::set<std::string>{"profile"}));
        struct stat st {};
        if (c.saved) {
            EXPECT_EQ(ReadBytes(program / "data/20060218.dat"), "the note,16777215,1,129");
        } else {
            EXPECT_EQ(lstat(plant.c_str(), &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the plant is left as it was";
        }
    }

    // A link the user made to a file of the user's own is written through, in a folder of the
    // user's and as the data folder itself.
    TempDir program, home;
    ASSERT_EQ(mkdir((home / "notes").c_str(), 0700), 0);
    WriteBytes(home / "settings.ini", "");
    ASSERT_EQ(symlink((home / "notes").c_str(), (program / "data").c_str()), 0);
    ASSERT_EQ(symlink((home / "settings.ini").c_str(), (program / "tessaly.ini").c_str()), 0);
    OverrideProgramPath(program / "tessaly");
    DaySchedule note;
    note.SetDate(2006, 2, 18);
    note.text = "the note";
    AppSettings settings;
    EXPECT_TRUE(note.Save(EnsureDataDir()));
    EXPECT_TRUE(settings.Save());
    OverrideProgramPath("");
    EXPECT_EQ(ReadBytes(home / "notes/20060218.dat"), "the note,16777215,1,129");
    EXPECT_NE(ReadBytes(home / "settings.ini").find("[DISP]"), std::string::npos);
}

}  // namespace
}  // namespace reliability
