/*
 * Registers a presenter that shows each message in a box without an owner window.
 */
#include "windows/user_message_box.h"

#include "calendar/user_message.h"
#include "platform/std_dialogs.h"

void ShowUserMessagesInBoxes()
{
    SetUserMessagePresenter([](std::string_view textCp932) { MessageBox(nullptr, textCp932, MB_OK); });
}
