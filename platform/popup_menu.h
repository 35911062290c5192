#pragma once
// A popup menu loaded from a menu resource: check and enable items by command and track it at a
// screen point; the chosen item's command goes to the owner as WM_COMMAND.

#include <memory>

#include "os/win_types.h"

class CWindow;

class CPopupMenu {
public:
    CPopupMenu();
    ~CPopupMenu();
    bool LoadMenu(int resourceId);  // the first popup of the menu resource
    void DestroyMenu();
    bool IsLoaded() const;
    void CheckMenuItem(int command, bool checked);
    void EnableMenuItem(int command, bool enabled);
    bool IsChecked(int command) const;
    bool IsEnabled(int command) const;
    // Shows the menu at the point, left-aligned, until the user chooses or dismisses it; a
    // chosen command is sent to owner as WM_COMMAND. Returns the command, or 0.
    int TrackPopupMenu(Point screen, CWindow* owner);

private:
    friend struct PopupMenuQt;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
