// Where the logic's messages to the user go: the test sink first, then the windows' presenter,
// else the error stream, so that none is lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/user_message.h"

namespace {

TEST(UserMessage, GoesToTheSinkThenThePresenterThenTheErrorStream)
{
    std::vector<std::string> sunk, presented;
    SetUserMessagePresenter([&presented](std::string_view text) { presented.emplace_back(text); });
    SetUserMessageSink([&sunk](std::string_view text) { sunk.emplace_back(text); });
    ShowUserMessage("to the sink");
    SetUserMessageSink({});
    ShowUserMessage("to the presenter");
    SetUserMessagePresenter({});
    testing::internal::CaptureStderr();
    ShowUserMessage("to the error stream");
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(sunk, std::vector<std::string>{"to the sink"});
    EXPECT_EQ(presented, std::vector<std::string>{"to the presenter"});
    EXPECT_NE(err.find("to the error stream"), std::string::npos) << err;
}

}  // namespace
