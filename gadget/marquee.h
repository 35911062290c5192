#pragma once
// The running text of the today-information line as plain byte-string steps in code page 932:
// the text is prepared once (line breaks become spaces, a label's width of spaces follows it)
// and each step shows one character more of it, never half of a double-byte character.

#include <string>
#include <string_view>

// How many spaces of spaceWidth pixels fill labelWidth pixels; 0 when a space has no width.
int MarqueeSpaceCount(int labelWidth, int spaceWidth);

// The note text followed by spaceCount spaces, with every CR LF (on character boundaries)
// replaced by one space. A lone CR or LF stays.
std::string PrepareMarqueeText(std::string_view noteText, int spaceCount);

// One step: the prefix to show now, with pos advanced past one more character and wrapped to 0
// once it reaches the end of text.
std::string_view StepMarqueeText(std::string_view text, int& pos);
