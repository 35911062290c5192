#pragma once
// The program's icon in the notification area: added once with the main window as the receiver
// of its callback message, removed when this object goes. The tip is the program's title.

#include <functional>
#include <string>
#include <string_view>

#include "platform/notify_icon.h"

class CWindow;

class CTrayIcon {
public:
    static constexpr unsigned kIconId = 1;

    CTrayIcon() = default;
    virtual ~CTrayIcon();
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;

    // Adds the icon once; later calls return true at once. The icon counts as added even when
    // the desktop refused it, so Remove still asks the desktop to drop it.
    // menuId and menuStates give the menu the icon exports where the notification area shows an
    // icon's menu itself (see NotifyIconData); menuId 0 exports none.
    bool Add(CWindow* owner, int iconId, std::uint32_t callbackMessage, int menuId = 0,
             std::function<void(CPopupMenu&)> menuStates = {});
    // The exported menu's states have changed.
    void RefreshMenu();
    void Remove();

    bool IsAdded() const { return m_added; }
    const NotifyIconData& Data() const { return m_data; }

    // At most 63 bytes of text, never ending in half a double-byte character.
    static std::string TipText(std::string_view title);

private:
    bool m_added = false;
    NotifyIconData m_data;
};
