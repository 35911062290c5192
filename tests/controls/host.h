#pragma once
// A small top-level window for the control tests: the icon picker's template with its area
// control hidden, a background of a known colour, and the program messages posted to it kept
// for the test to read. Pixels are read in client coordinates.

#include <memory>
#include <vector>

#include "controls/dlg_base.h"
#include "platform/draw_context.h"
#include "platform/layered_qt.h"

class CTestHost : public CDlgBase {
public:
    static constexpr Color kBack = 0x00E0C0A0;

    CTestHost() : CDlgBase(104, nullptr) {}

    // Creates the window with a client area of width x height.
    bool Open(int width = 240, int height = 120)
    {
        if (!Create())
            return false;
        if (CWindow* area = GetDlgItem(1037))
            area->ShowWindow(SW_HIDE);
        SetBackColor(kBack);
        Rect outer, client;
        GetWindowRect(outer);
        GetClientRect(client);
        MoveWindow(outer.left, outer.top, width + outer.Width() - client.Width(),
                   height + outer.Height() - client.Height());
        ShowWindow(SW_SHOWNA);
        return true;
    }

    // The whole window as on the screen, and the client origin inside that image.
    std::unique_ptr<CImageContext> Render()
    {
        Point origin{0, 0};
        ClientToScreen(origin);
        Rect outer;
        GetWindowRect(outer);
        m_clientOffset = {origin.x - outer.left, origin.y - outer.top};
        return RenderWindow(*this);
    }
    Color PixelAt(const CImageContext& image, int x, int y) const
    {
        return image.PixelAt(x + m_clientOffset.x, y + m_clientOffset.y);
    }

    bool PreTranslateMessage(const Message& msg) override
    {
        if (msg.message >= WM_APP) {
            posted.push_back(msg);
            return true;
        }
        return CDlgBase::PreTranslateMessage(msg);
    }

    std::vector<Message> posted;

private:
    Point m_clientOffset{};
};

// Helpers that reach the Qt widgets behind windows (input_qt.cpp: Qt's headers cannot be
// compiled with code page 932 literals).

void PumpEvents();  // runs posted messages and pending paints

enum class Mouse { Move, Press, Release, DragMove };
// A mouse event at client point (x, y) of window; Press and Release use the left button, and
// DragMove moves with it held.
void SendMouse(CWindow& window, Mouse kind, int x, int y);
void SendLeave(CWindow& window);  // the pointer left the window; runs the notice it posts
inline void Click(CWindow& window, int x, int y)
{
    SendMouse(window, Mouse::Press, x, y);
    SendMouse(window, Mouse::Release, x, y);
}

const void* NativeIdentity(const CWindow& window);  // the widget behind it, or null
int NativeChildCount(const CWindow& window);        // direct child widgets
LayeredState AppliedLayered(const CWindow& window);
