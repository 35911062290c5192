#pragma once
// The extended style bits and the per-window transparency of a top-level window. The
// transparency operation is looked up on every call, so a desktop without it leaves windows
// opaque and reports nothing.

#include <cstdint>

#include "os/win_types.h"

class CWindow;

// One bit at a time; the style word is written only when the bit actually changes.
void AddExStyle(CWindow& window, std::uint32_t bit);
void RemoveExStyle(CWindow& window, std::uint32_t bit);
// No taskbar button: drops WS_EX_APPWINDOW, then adds WS_EX_TOOLWINDOW.
void SetToolWindowStyle(CWindow& window);
void SetLayeredStyle(CWindow& window, bool on);

// Each replaces the window's layered attributes as a whole: an opacity switches a colour key
// off, and a colour key makes the rest of the window fully opaque. Windows without
// WS_EX_LAYERED are left as they are.
void ApplyAlpha(CWindow& window, int alpha);  // 0 invisible .. 255 opaque; clamped
void ApplyColorKey(CWindow& window, Color key);
