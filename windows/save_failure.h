#pragma once
// A save that did not reach its file is told to the user the same way wherever it happens: a
// warning box owned by the window the user saved from, naming the file, and a line on the
// standard error stream with the system's reason, which stays when nobody saw the box. What was
// to be saved stays where it was, so the user can try again.

#include <string>

class CWindow;

// What was being saved: the first sentence of the box, the kind of file it names, and the
// consequence for the error line.
struct SaveKind {
    const char* failedCp932;
    const char* fileCp932;
    const char* lost;
};

extern const SaveKind kNoteSave;
extern const SaveKind kSettingsSave;
extern const SaveKind kWindowStateSave;  // the main window's own keys, written as they change

// Tells that the save of kind to path failed with the errno value error.
void TellSaveFailed(CWindow* owner, const SaveKind& kind, const std::string& path, int error);

// Only the line on the standard error stream, where no box may hold the program up (its end).
void LogSaveFailed(const SaveKind& kind, const std::string& path, int error);
