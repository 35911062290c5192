#pragma once
// A small modeless window (the icon picker's template) that keeps the commands and program
// messages it receives, for the tests of menus and notification-area clicks.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <vector>

#include "platform/dialog.h"

class CRecorder : public CDialog {
public:
    CRecorder() : CDialog(104, nullptr) {}

    LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override
    {
        if (message == WM_COMMAND || message >= WM_APP)
            seen.push_back({message, wParam, lParam});
        return CDialog::WindowProc(message, wParam, lParam);
    }

    std::vector<Message> seen;
};

// Lets the event loop run until done() holds or the time is up (five seconds: generous, for a
// loaded machine running sanitised builds side by side; a passing wait returns at once).
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}
