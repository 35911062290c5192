// The string table: the system-menu item that opens the about box (101).

#include "res/resources.h"

namespace {

struct StringEntry {
    int id;
    const char* text;
};

constexpr StringEntry kStrings[] = {
    {101, "バージョン情報 Tessaly(&A)..."},
};

}  // namespace

const char* FindStringResource(int id)
{
    for (const StringEntry& s : kStrings) {
        if (s.id == id)
            return s.text;
    }
    return nullptr;
}
