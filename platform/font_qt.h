#pragma once
// Qt side of the font objects of platform/gdi.h: the QFont behind a FontHandle, the conversions
// between the logical-font record and QFont, and the face substitutions that make the program's
// Japanese face names resolve to the IPA Gothic fonts. Platform-internal.

#include <QFont>

#include "os/win_types.h"

// The QFont of a font object, built on first use (that needs the GUI toolkit to be running;
// creating a FontHandle does not). Null gives the default GUI font.
const QFont& QFontOf(FontHandle font);

// The building rule itself: a positive lfHeight is the character cell height in pixels
// (ascent + descent), a negative one the em height; quality 3 renders without antialiasing.
QFont QFontFromLogFont(const LOGFONTA& logFont);

// The other way, for the font chooser: face (code page 932), em height as a negative lfHeight,
// weight, italic, underline, strike-out, Shift-JIS character set, pitch and family from the hints.
void LogFontFromQFont(const QFont& font, LOGFONTA& logFont);

// Maps "MS UI Gothic", "MS Shell Dlg" and "ＭＳ Ｐゴシック" to IPAPGothic and "ＭＳ ゴシック" /
// "ＭＳ　ゴシック" to IPAGothic. Call before any font resolves; calling it again changes nothing.
void RegisterFontSubstitutions();
