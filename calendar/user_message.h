#pragma once
// The one way logic code shows the user a message. The window layer sets how messages are shown
// (a modal box with an OK button); tests install a sink to see the messages instead. With
// neither, a message goes to the standard error stream, so that none is lost.

#include <functional>
#include <string_view>

void ShowUserMessage(std::string_view textCp932);

// Messages go to sink instead of the message box while one is set; an empty function restores
// the box.
void SetUserMessageSink(std::function<void(std::string_view)> sink);

// How messages are shown when no sink is set; an empty function leaves them to the error stream.
void SetUserMessagePresenter(std::function<void(std::string_view)> presenter);
