#pragma once
// Inside platform/ only: a popup menu's items as a QMenu, for the tracked menu and for the menu
// a notification-area icon exports.

class CPopupMenu;
class QMenu;

struct PopupMenuQt {
    // Adds the menu's items to target: each action holds its command as data, in the menu's
    // check and enable states.
    static void Fill(const CPopupMenu& menu, QMenu& target);
    // Sets target's actions (as Fill made them) to the menu's states now.
    static void ApplyStates(const CPopupMenu& menu, QMenu& target);
};
