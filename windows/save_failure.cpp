#include "windows/save_failure.h"

#include <cstdio>
#include <cstring>

#include "os/file_name_text.h"
#include "platform/std_dialogs.h"

const SaveKind kNoteSave = {"予定を登録できません。", "予定ファイル", "the note was not saved"};
const SaveKind kSettingsSave = {"設定を保存できません。", "設定ファイル", "the settings were not saved"};
const SaveKind kWindowStateSave = {"設定を保存できません。", "設定ファイル", "the window's position and state were not saved"};

void LogSaveFailed(const SaveKind& kind, const std::string& path, int error)
{
    std::fprintf(stderr, "tessaly: %s cannot be written (%s): %s\n", path.c_str(), std::strerror(error), kind.lost);
}

void TellSaveFailed(CWindow* owner, const SaveKind& kind, const std::string& path, int error)
{
    // The error line carries the name as the file system holds it, the box as the user reads it.
    LogSaveFailed(kind, path, error);
    const std::string message =
        std::string(kind.failedCp932) + kind.fileCp932 + "[" + FileNameForDisplay(path) + "]に書き込めません。";
    MessageBox(owner, message, MB_OK | MB_ICONEXCLAMATION);
}
