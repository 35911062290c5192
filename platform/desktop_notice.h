#pragma once
// A word to the user from the desktop: one notification through the desktop's notification
// service on the session bus. The call never waits for the service; when there is none (no
// session bus, nobody owns the service, or it fails the call), one line on standard error says so,
// once per run, and nothing else happens.

#include <string>

// title and body in code page 932; the body's lines are joined by LF. iconId is the icon resource
// shown with it.
void SendDesktopNotice(const std::string& title, const std::string& body, int iconId);

// Tests: every notice goes to hook instead of the bus (null: the bus again).
using DesktopNoticeHook = void (*)(const std::string& title, const std::string& body);
void SetDesktopNoticeHook(DesktopNoticeHook hook);
