/*
 * Puts an icon in the notification area and takes it out again. Add fills one NotifyIconData
 * record, which RefreshMenu and Remove reuse to name the icon, and m_added decides whether those
 * two calls reach the desktop.
 */
#include "windows/tray_icon.h"

#include <cstring>

#include "os/cp932.h"
#include "platform/dialog.h"
#include "platform/gdi.h"

// The icon is withdrawn first, because Remove still passes the record that holds the handle freed
// below.
CTrayIcon::~CTrayIcon()
{
    Remove();
    if (m_data.icon) {
        DestroyIconHandle(m_data.icon);
        m_data.icon = nullptr;
    }
}

std::string CTrayIcon::TipText(std::string_view title)
{
    constexpr std::size_t kMaxTip = sizeof(NotifyIconData::tip) - 1;
    std::size_t length = title.size() < kMaxTip ? title.size() : kMaxTip;
    // Backs out of the middle of a double-byte character: with 63 bytes allowed, a title of 40
    // such characters is cut at 62.
    while (length > 0 && !IsCharBoundary(title, length))
        --length;
    return std::string(title.substr(0, length));
}

bool CTrayIcon::Add(CWindow* owner, int iconId, std::uint32_t callbackMessage, int menuId,
                    std::function<void(CPopupMenu&)> menuStates)
{
    if (m_added)
        return true;
    m_data = NotifyIconData{};
    m_data.window = owner;
    m_data.id = kIconId;
    m_data.flags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_data.callbackMessage = callbackMessage;
    m_data.icon = LoadIconResource(iconId, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
    const std::string tip = TipText(CApplication::AppTitle());
    // TipText leaves at least one byte of the buffer free for the terminator.
    std::memcpy(m_data.tip, tip.data(), tip.size());
    m_data.tip[tip.size()] = '\0';
    m_data.menuId = menuId;
    m_data.menuStates = std::move(menuStates);
    const bool added = ShellNotifyIcon(NotifyIconOp::Add, m_data);
    m_added = true;
    return added;
}

void CTrayIcon::RefreshMenu()
{
    if (m_added)
        RefreshNotifyIconMenu(m_data.window, m_data.id);
}

void CTrayIcon::Remove()
{
    if (!m_added)
        return;
    m_added = false;
    ShellNotifyIcon(NotifyIconOp::Delete, m_data);
}
