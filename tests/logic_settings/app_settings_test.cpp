#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/gdi.h"
#include "support/program_dir.h"
#include "test_data.h"
#include "settings/app_settings.h"
#include "settings/profile.h"

namespace {

// What a record saves into an empty directory: every stored field, in file order.
std::string SavedBytes(const AppSettings& settings)
{
    // A fresh directory means there are no old lines to merge with, so the result depends on the
    // record alone. Callers finish loading from their own ProgramDir before they come here.
    ProgramDir dir;
    AppSettings copy;
    copy.CopyFrom(settings);
    EXPECT_TRUE(copy.Save());
    return dir.ReadIni();
}

// A file in which every key holds something other than its default.
const std::string kNonDefaultFile =
    "[DISP_TIME]\r\nYEAR=0\r\nMONTH=0\r\nDAY=0\r\nYOUBI=1\r\nHH=0\r\nMM=0\r\nSS=0\r\n"
    "[DISP]\r\nFOREGROUND=1\r\nBACKTRPRCY=1\r\nZOOMTOP=0\r\nZOOMBTM=0\r\nZOOMRIGHT=0\r\nFIX=1\r\n"
    "X=-20\r\nY=300\r\nSIZE=1.400000\r\nALPHA=10\r\nTODAYMARK=1\r\nKEEPLAYOUT=1\r\n"
    "WEEKSTART=1\r\nWEEKNUMBERS=1\r\n"
    "[COLOR]\r\nBACK=1\r\nCPU=2\r\nCPUBACK=3\r\nZOOMON=4\r\nZOOMLEAVE=5\r\nZOOMCLICK=6\r\nZOOMAROUND=7\r\n"
    "CTRLON=8\r\nCTRLLEAVE=9\r\nCTRLCLICK=10\r\nCTRLAROUND=11\r\nDAY=12\r\nSATURDAY=13\r\nSUNDAY=14\r\nHOLIDAY=15\r\n"
    "[FONT_TODAYTIME]\r\nHEIGHT=16\r\nWEIGHT=700\r\nITARIC=1\r\nFACENAME=IPAGothic\r\nCOLOR=100\r\n"
    "[FONT_CPU]\r\nUNDERLINE=1\r\nCOLOR=101\r\n"
    "[FONT_TODAYINFO]\r\nSTRIKEOUT=1\r\nCOLOR=102\r\n"
    "[FONT_TODAYINFODISP]\r\nQUALITY=3\r\nCOLOR=103\r\n"
    "[FONT_MONTHOPERATOR]\r\nESCAPEMENT=900\r\nORIENTATION=900\r\nCHARSET=0\r\nCOLOR=104\r\n"
    "[FONT_MONTH]\r\nOUTPRECISION=3\r\nCLIPPRECISION=2\r\nPITCHANDFAMILY=34\r\nFACENAME=ＭＳ Ｐゴシック\r\nCOLOR=105\r\n";

TEST(AppSettingsFile, SavingTheDefaultsGivesTheGoldenFileAndLoadingItGivesThemBack)
{
    const std::string golden = ReadTestData("golden_defaults.ini");
    ASSERT_FALSE(golden.empty());
    ProgramDir dir;
    AppSettings defaults;
    EXPECT_TRUE(defaults.Save());
    EXPECT_EQ(dir.ReadIni(), golden);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"tessaly.ini"});

    AppSettings loaded;
    // Three fields are spoiled first, so the golden bytes can only come back if Load overwrites
    // them instead of relying on what the constructor set.
    loaded.m_size = 2.0;
    loaded.m_colorBack = 0;
    loaded.m_fontMonth.m_color = 0;
    loaded.Load();
    EXPECT_EQ(SavedBytes(loaded), golden);
}

TEST(AppSettingsFile, MissingKeysGiveDefaultsAndOutOfRangeValuesAreKept)
{
    ProgramDir dir;
    dir.WriteIni("[COLOR]\r\nBACK=255\r\nCPU=-1\r\n[DISP]\r\nSIZE=0.5\r\nALPHA=10\r\n");
    AppSettings loaded;
    loaded.Load();

    AppSettings expected;
    // Only the keys that should differ from a new record are set here. CPU=-1 gets no line, so it
    // has to save exactly as the default does.
    expected.m_colorBack = 0x000000FF;
    expected.m_size = 0.5;
    expected.m_alpha = 10;
    for (FontSpec* font : {&expected.m_fontTodayTime, &expected.m_fontCpu, &expected.m_fontTodayInfo,
                           &expected.m_fontTodayInfoDisp, &expected.m_fontMonthOperator, &expected.m_fontMonth}) {
        font->m_color = 0;  // a font section without COLOR loads black text
    }
    EXPECT_EQ(SavedBytes(loaded), SavedBytes(expected));
}

TEST(AppSettingsFile, SaveKeepsEveryLineItDoesNotOwn)
{
    const std::string golden = ReadTestData("golden_defaults.ini");
    const std::string goldenFromColor = golden.substr(golden.find("[COLOR]"));
    ProgramDir dir;
    dir.WriteIni(
        "; Tessaly settings, edited by hand\r\n"
        "\r\n"
        "[disp]\r\n"
        "  x =  5  \r\n"
        "Unknown=keep me\r\n"
        "\r\n"
        "[MINE]\r\n"
        "a=b\n"
        "; end of mine\r\n"
        "[DISP_TIME]\r\n"
        "YEAR=0");
    AppSettings settings;
    settings.m_x = 7;
    EXPECT_TRUE(settings.Save());
    EXPECT_EQ(dir.ReadIni(),
              "; Tessaly settings, edited by hand\r\n"
              "\r\n"
              "[disp]\r\n"
              "  x =  7\r\n"
              "Unknown=keep me\r\n"
              "FOREGROUND=0\r\nBACKTRPRCY=0\r\nZOOMTOP=1\r\nZOOMBTM=1\r\nZOOMRIGHT=1\r\nFIX=0\r\n"
              "Y=0\r\nSIZE=1.000000\r\nALPHA=128\r\nTODAYMARK=0\r\nKEEPLAYOUT=0\r\nBELOW=0\r\n"
              "WEEKSTART=0\r\nWEEKNUMBERS=0\r\nNOTIFY=0\r\n"
              "\r\n"
              "[MINE]\r\n"
              "a=b\n"
              "; end of mine\r\n"
              "[DISP_TIME]\r\n"
              "YEAR=1\r\nMONTH=1\r\nDAY=1\r\nYOUBI=0\r\nHH=1\r\nMM=1\r\nSS=1\r\n" +
                  goldenFromColor);
}

TEST(AppSettingsFile, AFailedSaveLeavesTheOldFileAndNoTemporary)
{
    // A file-size limit stops every write, also for root, as a full disk would. It is set in a
    // child process so that the test runner itself keeps writing normally.
    ProgramDir dir;
    const std::string old = "[DISP]\r\nX=5\r\n";
    dir.WriteIni(old);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The default action of SIGXFSZ would kill the child at the limit; ignored, the write
        // fails with an error that Save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The full settings file is far longer than 64 bytes, so it cannot be written whole.
        const rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        AppSettings settings;
        settings.m_x = 99;
        const bool saved = settings.Save();
        // Exit code 0 needs both a reported failure and an unchanged record. _exit skips
        // destructors, so the child leaves the directory in place for the parent.
        _exit(!saved && settings.m_x == 99 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "Save reported success, or the record changed";
    EXPECT_EQ(dir.ReadIni(), old);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"tessaly.ini"});
}

// A stored scale the window could not be shown at is used as 1.0 (too small, or no number) or
// as 10 (too large); the file keeps what it holds until the next save.
TEST(AppSettingsFile, UnusableSizesAreReplacedOnLoadAndTheFileIsLeftAlone)
{
    // The cases close in on the limits: 0.08 is refused but 0.09 is used, and 10 is used while
    // 10.5 comes down to 10. Too small gives 1.0, not the lower limit, and so does infinity, which
    // counts as no number rather than as too large.
    const struct {
        const char* stored;
        double used;
    } cases[] = {
        {"abc", 1.0},  {"0", 1.0},    {"-2", 1.0},    {"nan", 1.0},     {"inf", 1.0},     {"-inf", 1.0},
        {"1e-308", 1.0}, {"0.08", 1.0}, {"0.09", 0.09}, {"0.5", 0.5},   {"3", 3.0},       {"10", 10.0},
        {"10.5", 10.0}, {"50", 10.0}, {"1e308", 10.0}, {"1.400000", 1.4},
    };
    for (const auto& c : cases) {
        ProgramDir dir;
        const std::string file = std::string("[DISP]\r\nSIZE=") + c.stored + "\r\n";
        dir.WriteIni(file);
        AppSettings loaded;
        loaded.Load();
        EXPECT_EQ(loaded.m_size, c.used) << c.stored;
        EXPECT_EQ(dir.ReadIni(), file) << c.stored;
    }
}

TEST(AppSettingsFile, TheTodayMarkIsOffUnlessStoredAsOne)
{
    const struct {
        const char* disp;
        bool mark;
    } cases[] = {{"", false}, {"TODAYMARK=1\r\n", true}, {"TODAYMARK=0\r\n", false},
                 {"TODAYMARK=2\r\n", false}, {"TODAYMARK=-1\r\n", false}};
    for (const auto& c : cases) {
        ProgramDir dir;
        dir.WriteIni(std::string("[DISP]\r\nALPHA=200\r\n") + c.disp);
        AppSettings loaded;
        // Starting from the opposite value proves that Load sets the flag even when the key is
        // absent.
        loaded.m_todayMark = !c.mark;
        loaded.Load();
        EXPECT_EQ(loaded.m_todayMark, c.mark) << c.disp;
        AppSettings copy;
        copy.CopyFrom(loaded);
        EXPECT_EQ(copy.m_todayMark, c.mark) << c.disp;
    }
}

// The week keys: WEEKSTART is kept as stored (only 1 means Monday), WEEKNUMBERS is on only for 1;
// a file without them shows Sunday-first weeks without numbers.
TEST(AppSettingsFile, TheWeekKeysReadAsStoredAndAreWrittenBackUnchanged)
{
    const struct {
        const char* disp;
        int weekStart;
        bool weekNumbers;
        const char* savedStart;
        const char* savedNumbers;
    } cases[] = {
        {"", 0, false, "0", "0"},
        {"WEEKSTART=1\r\nWEEKNUMBERS=1\r\n", 1, true, "1", "1"},
        {"WEEKSTART=0\r\nWEEKNUMBERS=0\r\n", 0, false, "0", "0"},
        {"WEEKSTART=6\r\nWEEKNUMBERS=2\r\n", 6, false, "6", "0"},
        {"WEEKSTART=-3\r\nWEEKNUMBERS=-1\r\n", -3, false, "-3", "0"},
        {"WEEKSTART=mon\r\nWEEKNUMBERS=yes\r\n", 0, false, "0", "0"},
    };
    for (const auto& c : cases) {
        ProgramDir dir;
        dir.WriteIni(std::string("[DISP]\r\nALPHA=200\r\n") + c.disp);
        AppSettings loaded;
        loaded.m_weekStart = 99;
        loaded.m_weekNumbers = !c.weekNumbers;
        loaded.Load();
        EXPECT_EQ(loaded.m_weekStart, c.weekStart) << c.disp;
        EXPECT_EQ(loaded.m_weekNumbers, c.weekNumbers) << c.disp;
        const std::string saved = SavedBytes(loaded);
        EXPECT_NE(saved.find(std::string("KEEPLAYOUT=0\r\nBELOW=0\r\nWEEKSTART=") + c.savedStart + "\r\nWEEKNUMBERS=" +
                             c.savedNumbers + "\r\n"),
                  std::string::npos)
            << c.disp;
    }
}

// NOTIFY: off when missing (a file from before the key sends nothing), on only for 1, written
// after WEEKNUMBERS, and carried by a copy of the record.
TEST(AppSettingsFile, TheNotifyKeyIsOffWhenMissingAndGoesRoundTrip)
{
    const struct {
        const char* disp;
        bool notify;
        const char* saved;
    } cases[] = {
        {"", false, "0"},         {"NOTIFY=1\r\n", true, "1"},  {"NOTIFY=0\r\n", false, "0"},
        {"NOTIFY=2\r\n", false, "0"}, {"NOTIFY=on\r\n", false, "0"},
    };
    for (const auto& c : cases) {
        ProgramDir dir;
        dir.WriteIni(std::string("[DISP]\r\nALPHA=200\r\n") + c.disp);
        AppSettings loaded;
        loaded.m_notify = !c.notify;
        loaded.Load();
        EXPECT_EQ(loaded.m_notify, c.notify) << c.disp;
        AppSettings copy;
        copy.CopyFrom(loaded);
        EXPECT_EQ(copy.m_notify, c.notify) << c.disp;
        const std::string saved = SavedBytes(loaded);
        EXPECT_NE(saved.find(std::string("WEEKNUMBERS=0\r\nNOTIFY=") + c.saved + "\r\n[COLOR]"), std::string::npos)
            << c.disp;
        // What was saved loads back as the same value.
        dir.WriteIni(saved);
        AppSettings reloaded;
        reloaded.Load();
        EXPECT_EQ(reloaded.m_notify, c.notify) << c.disp;
    }
}

// A file written by hand with both week keys set goes through a load and a save byte for byte.
TEST(AppSettingsFile, AFileWithTheWeekKeysOnComesBackByteForByte)
{
    std::string file = "; mine\r\n[MINE]\r\na=b\n" + ReadTestData("golden_defaults.ini");
    for (const char* key : {"WEEKSTART=", "WEEKNUMBERS="}) {
        const std::size_t at = file.find(key) + std::strlen(key);
        ASSERT_EQ(file[at], '0');
        file[at] = '1';
    }
    ProgramDir dir;
    dir.WriteIni(file);
    AppSettings loaded;
    loaded.Load();
    EXPECT_EQ(loaded.m_weekStart, 1);
    EXPECT_TRUE(loaded.m_weekNumbers);
    ASSERT_TRUE(loaded.Save());
    EXPECT_EQ(dir.ReadIni(), file);
}

// The window's own state goes into the file alone: its ten keys change in their lines (or join
// the end of DISP), every other byte stays; against the state the file held before, only what
// changed is written, and with nothing changed the file is not replaced at all.
TEST(AppSettingsFile, SavingTheWindowStateWritesItsKeysAndNothingElse)
{
    const std::string before =
        "; mine\r\n[DISP]\r\nX=5\r\nUnknown=keep\r\nTODAYMARK=1\r\n[COLOR]\r\nBACK=255\r\n[FONT_CPU]\r\nHEIGHT=99\n";
    ProgramDir dir;
    dir.WriteIni(before);
    AppSettings settings;
    settings.Load();
    const AppSettings::WindowState loaded = settings.GetWindowState();
    settings.m_x = 70;
    settings.m_foreground = true;
    settings.m_size = 1.4;
    settings.m_colorBack = 0x00123456;  // not the window's own state: not written
    settings.m_todayMark = false;
    ASSERT_TRUE(AppSettings::SaveWindowState(settings.GetWindowState()));
    EXPECT_EQ(dir.ReadIni(),
              "; mine\r\n[DISP]\r\nX=70\r\nUnknown=keep\r\nTODAYMARK=1\r\n"
              "FOREGROUND=1\r\nBACKTRPRCY=0\r\nZOOMTOP=1\r\nZOOMBTM=1\r\nZOOMRIGHT=1\r\nFIX=0\r\n"
              "Y=0\r\nSIZE=1.400000\r\nALPHA=128\r\nBELOW=0\r\n"
              "[COLOR]\r\nBACK=255\r\n[FONT_CPU]\r\nHEIGHT=99\n");

    struct stat first {}, second {};
    ASSERT_EQ(stat(dir.IniPath().c_str(), &first), 0);
    const AppSettings::WindowState now = settings.GetWindowState();
    ASSERT_TRUE(AppSettings::SaveWindowState(now));      // the same values again
    ASSERT_TRUE(AppSettings::SaveWindowState(now, &now));  // nothing changed
    ASSERT_EQ(stat(dir.IniPath().c_str(), &second), 0);
    EXPECT_EQ(first.st_ino, second.st_ino) << "an unchanged state replaced the file";

    dir.WriteIni(before);
    ASSERT_TRUE(AppSettings::SaveWindowState(settings.GetWindowState(), &loaded));
    EXPECT_EQ(dir.ReadIni(),
              "; mine\r\n[DISP]\r\nX=70\r\nUnknown=keep\r\nTODAYMARK=1\r\nFOREGROUND=1\r\nSIZE=1.400000\r\n"
              "[COLOR]\r\nBACK=255\r\n[FONT_CPU]\r\nHEIGHT=99\n");
}

TEST(AppSettingsCopy, CopiesEveryField)
{
    ProgramDir dir;
    dir.WriteIni(kNonDefaultFile);
    AppSettings source;
    source.Load();
    std::string sourceBytes;
    {
        ProgramDir in;
        ASSERT_TRUE(source.Save());
        sourceBytes = in.ReadIni();
    }
    ASSERT_NE(sourceBytes, SavedBytes(AppSettings()));

    AppSettings target;
    target.CopyFrom(source);
    // Both saved by themselves: SavedBytes goes through CopyFrom and would hide a field it drops.
    ProgramDir out;
    ASSERT_TRUE(target.Save());
    EXPECT_EQ(out.ReadIni(), sourceBytes);
    EXPECT_EQ(std::memcmp(&target.m_fontMonth.m_logFont, &source.m_fontMonth.m_logFont, sizeof(LOGFONTA)), 0);
}

}  // namespace
