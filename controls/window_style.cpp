/*
 * Switches single extended style bits by reading the style word and writing it back, and sets
 * opacity or a colour key through a function looked up at run time. SetLayeredStyle has to come
 * before either of these, which need the layered bit.
 */
#include "controls/window_style.h"

#include <algorithm>

#include "platform/layered.h"
#include "platform/window.h"

void AddExStyle(CWindow& window, std::uint32_t bit)
{
    const std::uint32_t style = window.GetWindowLong(GWL_EXSTYLE);
    if ((style & bit) == 0)
        window.SetWindowLong(GWL_EXSTYLE, style | bit);
}

void RemoveExStyle(CWindow& window, std::uint32_t bit)
{
    const std::uint32_t style = window.GetWindowLong(GWL_EXSTYLE);
    if (style & bit)
        window.SetWindowLong(GWL_EXSTYLE, style & ~bit);
}

void SetToolWindowStyle(CWindow& window)
{
    // WS_EX_APPWINDOW forces a taskbar button, so adding the tool window bit alone would not be
    // enough.
    RemoveExStyle(window, WS_EX_APPWINDOW);
    AddExStyle(window, WS_EX_TOOLWINDOW);
}

void SetLayeredStyle(CWindow& window, bool on)
{
    if (on)
        AddExStyle(window, WS_EX_LAYERED);
    else
        RemoveExStyle(window, WS_EX_LAYERED);
}

// The clamp comes before the narrowing to a byte; without it 256 would wrap to 0 and make the
// window invisible.
void ApplyAlpha(CWindow& window, int alpha)
{
    // Looked up on every call: a desktop that cannot make windows transparent leaves them opaque.
    if (LayeredAttributesFn setAttributes = LookupLayeredAttributes())
        setAttributes(&window, 0, static_cast<std::uint8_t>(std::clamp(alpha, 0, 255)), LWA_ALPHA);
}

void ApplyColorKey(CWindow& window, Color key)
{
    // LWA_COLORKEY selects only the key, so the 0 passed for alpha does not hide the window.
    if (LayeredAttributesFn setAttributes = LookupLayeredAttributes())
        setAttributes(&window, key, 0, LWA_COLORKEY);
}
