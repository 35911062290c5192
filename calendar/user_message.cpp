/*
 * Keeps the two receivers in function-local statics; ShowUserMessage tries them in a fixed order
 * and returns after the first one that is set.
 */
#include "calendar/user_message.h"

#include <cstdio>

namespace {

// Built on first use, so a message shown during static initialisation finds a valid, empty
// function.
std::function<void(std::string_view)>& Sink()
{
    static std::function<void(std::string_view)> sink;
    return sink;
}

std::function<void(std::string_view)>& Presenter()
{
    static std::function<void(std::string_view)> presenter;
    return presenter;
}

}  // namespace

void ShowUserMessage(std::string_view textCp932)
{
    if (Sink()) {
        const auto sink = Sink();  // a sink may replace itself while it runs
        sink(textCp932);
        return;
    }
    if (Presenter()) {
        const auto presenter = Presenter();
        presenter(textCp932);
        return;
    }
    // The precision bounds the output because a string_view need not end in a null character.
    std::fprintf(stderr, "tessaly: %.*s\n", static_cast<int>(textCp932.size()), textCp932.data());
}

void SetUserMessageSink(std::function<void(std::string_view)> sink)
{
    Sink() = std::move(sink);
}

void SetUserMessagePresenter(std::function<void(std::string_view)> presenter)
{
    Presenter() = std::move(presenter);
}
