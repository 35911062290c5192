#include "calendar/user_message.h"

#include "platform/std_dialogs.h"

namespace {

std::function<void(std::string_view)>& Sink()
{
    static std::function<void(std::string_view)> sink;
    return sink;
}

}  // namespace

void ShowUserMessage(std::string_view textCp932)
{
    if (Sink()) {
        const auto sink = Sink();  // a sink may replace itself while it runs
        sink(textCp932);
        return;
    }
    MessageBox(nullptr, textCp932, MB_OK);
}

void SetUserMessageSink(std::function<void(std::string_view)> sink)
{
    Sink() = std::move(sink);
}
