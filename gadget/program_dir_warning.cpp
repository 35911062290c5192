#include "gadget/program_dir_warning.h"

#include <cstdio>
#include <string>

#include "calendar/program_paths.h"
#include "calendar/user_message.h"
#include "os/text_file.h"

namespace {

// The directory as the messages show it: without its trailing separator.
std::string Shown(std::string dir)
{
    if (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

// The box names the folder between the two halves of its text.
void Warn(const std::string& dir, const char* beforeCp932, const char* afterCp932, const char* consequence)
{
    std::fprintf(stderr, "tessaly: %s cannot be written: %s\n", Shown(dir).c_str(), consequence);
    ShowUserMessage(beforeCp932 + Shown(dir) + afterCp932);
}

}  // namespace

bool WarnIfProgramDirReadOnly()
{
    std::string dir;
    if (!GetModuleDir(dir))
        return true;
    if (!DirectoryWritable(dir)) {
        Warn(dir, "プログラムのフォルダ[", "]に書き込めません。設定と予定は保存されません。",
             "settings and notes will not be saved");
        return false;
    }
    const std::string data = dir + "data/";
    if (FileExists(data) && !DirectoryWritable(data)) {
        Warn(data, "予定のフォルダ[", "]に書き込めません。予定は保存されません。", "notes will not be saved");
        return false;
    }
    return true;
}
