// Saves day notes and the settings through the program's own save code, over and over, so that
// a test can kill it at any moment and check what the files hold afterwards.
//
//   tessaly_save_driver save <program-dir> <0|1>   one save of content 0 or 1, then exit
//   tessaly_save_driver loop <program-dir>         "ready" on stdout, then saves 0, 1, 0, 1 ...
//                                                  until it is killed
//
// The program directory is taken as the one the program file lies in: the settings go to
// <program-dir>/tessaly.ini and the notes to <program-dir>/data/.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "os/module_file.h"
#include "schedule/day_schedule.h"
#include "settings/app_settings.h"

namespace {

struct Day {
    int year, month, day;
};
// A short note, a large one (many pages of text, so its write takes a while) and one whose
// file name needs leading zeros.
constexpr Day kDays[] = {{2006, 2, 18}, {2006, 2, 19}, {999, 1, 1}};

void FillNote(DaySchedule& note, int index, int variant)
{
    note.Clear();
    note.SetDate(kDays[index].year, kDays[index].month, kDays[index].day);
    switch (index) {
    case 0:
        note.text = variant == 0 ? "会議,午後3時\r\n資料を持参" : "打ち合わせ\r\n場所: 本社,3階\r\n";
        note.color = variant == 0 ? 0x0000FF : 0x00FF00;
        note.iconBitmapId = variant == 0 ? 134 : 148;
        break;
    case 1: {
        const std::string line = variant == 0 ? "予定表の一行,カンマ付き\r\n" : "別の内容の行です。\r\n";
        for (int i = 0; i < 20000; ++i) {
            note.text += line;
        }
        note.color = variant == 0 ? 0xFFFFFF : 0x808080;
        note.iconBitmapId = 140 + variant;
        break;
    }
    default:
        note.text = variant == 0 ? "" : "古い年";
        note.iconBuiltIn = false;
        note.iconPath = variant == 0 ? "icons/a,b.ico" : "";
        break;
    }
}

void FillSettings(AppSettings& settings, int variant)
{
    settings.m_showWeekday = variant == 1;
    settings.m_foreground = variant == 1;
    settings.m_size = variant == 0 ? 1.0 : 1.4;
    settings.m_alpha = variant == 0 ? 128 : 255;
    settings.m_colorBack = variant == 0 ? AppSettings::kDefaultColorBack : 0x000000FF;
    settings.m_x = variant == 0 ? 10 : -500;
    settings.m_y = variant == 0 ? 20 : 3000;
    LOGFONTA font = settings.m_fontMonth.m_logFont;
    FontSpec::SetFaceName(font, variant == 0 ? "ＭＳ　ゴシック" : "IPAGothic");
    font.lfHeight = variant == 0 ? 12 : 16;
    settings.m_fontMonth.m_logFont = font;
    settings.m_fontMonth.m_color = variant == 0 ? 0 : 0x00FFC864;
}

// One save of everything; false when a file could not be written.
bool SaveAll(const std::string& dataDir, int variant)
{
    bool ok = true;
    for (int i = 0; i < static_cast<int>(std::size(kDays)); ++i) {
        DaySchedule note;
        FillNote(note, i, variant);
        ok = note.Save(dataDir) && ok;
    }
    AppSettings settings;
    FillSettings(settings, variant);
    return settings.Save() && ok;
}

int Usage()
{
    std::fprintf(stderr, "usage: tessaly_save_driver save <program-dir> <0|1>\n"
                         "       tessaly_save_driver loop <program-dir>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        return Usage();
    }
    const std::string mode = argv[1];
    std::string dir = argv[2];
    if (dir.empty()) {
        return Usage();
    }
    if (dir.back() != '/') {
        dir += '/';
    }
    OverrideProgramPath(dir + "tessaly");
    const std::string dataDir = EnsureDataDir();

    if (mode == "save" && argc == 4) {
        return SaveAll(dataDir, std::atoi(argv[3]) != 0 ? 1 : 0) ? 0 : 1;
    }
    if (mode != "loop") {
        return Usage();
    }
    // The caller starts its clock for the kill only once the program has started up.
    if (write(STDOUT_FILENO, "ready\n", 6) != 6) {
        return 1;
    }
    for (int round = 0;; ++round) {
        if (!SaveAll(dataDir, round % 2)) {
            return 1;
        }
    }
}
