#pragma once
// Code page 932 (Shift-JIS) text helpers: conversion to and from UTF-8, the double-byte
// character structure, and searching and replacing that never matches inside a character.
// Only conversions need iconv; the rest is plain byte arithmetic.

#include <cstddef>
#include <string>
#include <string_view>

// Converts the whole input. On a byte sequence or character the other side cannot hold, returns
// false and leaves the output empty.
bool Cp932ToUtf8(std::string_view cp932, std::string& utf8);
bool Utf8ToCp932(std::string_view utf8, std::string& cp932);

// True when every character of the UTF-8 text has a code page 932 form (false for broken UTF-8).
// A few characters convert one way only and read back as their code page 932 twin (U+301C wave
// dash becomes U+FF5E, U+00A5 yen sign becomes '\\'); they count as encodable, so that the
// usual input of those characters is not refused.
bool CanEncodeCp932(std::string_view utf8);
// True when one Unicode code point has a code page 932 form.
bool CanEncodeCp932Char(char32_t codePoint);

// Text for an editor that must give back every byte it was given. A CR LF pair becomes the
// editor's line break (LF) and comes back as CR LF, as does a lone LF. A byte that is not part
// of a code page 932 character, and a CR that does not begin a CR LF pair, travel as the
// code point kCarriedByteBase + byte: private-use code points that code page 932 has no form
// for, so that nothing a user types or pastes is taken for one (such input is refused).
constexpr char32_t kCarriedByteBase = 0xF700;
std::string Cp932ToEditText(std::string_view cp932);
// The reverse: carried bytes become their bytes again, LF becomes CR LF, and a character that
// code page 932 cannot hold is left out.
std::string EditTextToCp932(std::string_view utf8);
// What an edit field shown Cp932ToEditText(cp932) gives back through EditTextToCp932 while its
// text is as it was put there: the same bytes, except that a character with two byte forms
// comes back in the form code page 932 writes it in.
std::string EditedFormOf(std::string_view cp932);

// Text that fits in maxBytes bytes, returned whole; longer text cut on a character boundary and
// closed by an ellipsis (0x81 0x63), at most maxBytes bytes in all (maxBytes is at least 2).
std::string EllipsizeCp932(std::string_view text, std::size_t maxBytes);

// Lead bytes of double-byte characters: 0x81-0x9F and 0xE0-0xFC.
bool IsLeadByte(unsigned char b);
// Second bytes of double-byte characters: 0x40-0x7E and 0x80-0xFC (they include '@' and '\\').
bool IsTrailByte(unsigned char b);
// Bytes of the character that starts at index: 2 for a lead byte followed by a trail byte,
// otherwise 1 (a lead byte at the end or before a non-trail byte stands alone).
std::size_t CharLengthAt(std::string_view s, std::size_t index);
// True when, reading s from its start, the byte at index is the lead byte of a double-byte
// character.
bool IsLeadByteAt(std::string_view s, std::size_t index);
// True when index starts a character (or equals the length), reading s from its start.
bool IsCharBoundary(std::string_view s, std::size_t index);

// First match of needle at or after from that starts on a character boundary; npos when there
// is none or the needle is empty.
std::size_t FindCp932(std::string_view haystack, std::string_view needle, std::size_t from = 0);
// Replaces every match of from, left to right and without overlap, on character boundaries.
// Returns the number of replacements; an empty from replaces nothing.
int ReplaceAllCp932(std::string& s, std::string_view from, std::string_view to);
