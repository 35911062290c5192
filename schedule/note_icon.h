#pragma once
// An icon choice for a note, passed by value between the input window, the icon picker and its
// cells: either a built-in bitmap number or an icon file path.

#include <string>
#include <string_view>

constexpr int kDefaultNoteIconId = 129;

struct NoteIcon {
    NoteIcon() = default;
    explicit NoteIcon(int id) : bitmapId(id) {}

    // Keeps path.
    void SetBuiltIn(int id)
    {
        builtIn = true;
        bitmapId = id;
    }
    // Keeps bitmapId.
    void SetPath(std::string_view iconPath)
    {
        builtIn = false;
        path = iconPath;
    }

    bool builtIn = true;
    int bitmapId = kDefaultNoteIconId;
    std::string path;
};
