#pragma once
// The one way logic code shows the user a message: a modal box with an OK button by default.
// Tests install a sink to see the messages instead.

#include <functional>
#include <string_view>

void ShowUserMessage(std::string_view textCp932);

// Messages go to sink instead of the message box while one is set; an empty function restores
// the box.
void SetUserMessageSink(std::function<void(std::string_view)> sink);
