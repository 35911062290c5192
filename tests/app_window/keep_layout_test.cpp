// DISP/KEEPLAYOUT: the main window writes its own state (position, the six window flags, SIZE and
// ALPHA) as it changes and at the end, and nothing else; without the key it writes nothing.

#include <filesystem>
#include <functional>
#include <string>

#include "platform/controls.h"
#include "platform/std_dialogs.h"
#include "window_fixture.h"
#include "windows/dlg_status.h"

namespace {

using KeepLayoutTest = MainWindowTest;

// A file written by hand: a remark, a lower-case section name, a key of nobody, a section of
// somebody else's with a bare LF, and values of keys the window does not own that differ from
// what the program would write.
const std::string kHandWritten =
    "; my gadget\r\n"
    "[disp]\r\n"
    "Unknown=keep me\r\n"
    "X=40\r\n"
    "Y=30\r\n"
    "TODAYMARK=1\r\n"
    "%KEEP%"
    "\r\n"
    "[MINE]\r\n"
    "a=b\n"
    "[COLOR]\r\n"
    "BACK=255\r\n"
    "[FONT_CPU]\r\n"
    "HEIGHT=99\r\n";

std::string HandWritten(const char* keepLine)
{
    std::string text = kHandWritten;
    text.replace(text.find("%KEEP%"), 6, keepLine);
    return text;
}

// The file without the lines of the keys the window writes.
std::string WithoutWindowKeys(const std::string& file)
{
    static const char* const kKeys[] = {"X=", "Y=", "FOREGROUND=", "BACKTRPRCY=", "ZOOMTOP=", "ZOOMBTM=",
                                        "ZOOMRIGHT=", "FIX=", "SIZE=", "ALPHA="};
    std::string kept;
    std::size_t start = 0;
    while (start < file.size()) {
        std::size_t end = file.find('\n', start);
        end = end == std::string::npos ? file.size() : end + 1;
        const std::string line = file.substr(start, end - start);
        bool windowKey = false;
        for (const char* key : kKeys)
            windowKey = windowKey || line.rfind(key, 0) == 0;
        if (!windowKey)
            kept += line;
        start = end;
    }
    return kept;
}

std::string StoredValue(const std::string& file, const std::string& key)
{
    const std::size_t at = file.find("\r\n" + key + "=");
    if (at == std::string::npos)
        return "(missing)";
    const std::size_t value = at + key.size() + 3;
    return file.substr(value, file.find("\r\n", value) - value);
}

struct Change {
    const char* name;
    std::function<void(CDlgCalendar&)> make;
    const char* key;
    const char* value;  // what the file holds afterwards
};

void SendScroll(CDlgCalendar& w, unsigned code, int position)
{
    auto* slider = dynamic_cast<CTrackbar*>(w.GetDlgItem(CDlgCalendar::kIdAlpha));
    ASSERT_NE(slider, nullptr);
    slider->SetPos(position);
    w.SendMessage(WM_HSCROLL, code | (static_cast<WParam>(position) << 16), reinterpret_cast<LParam>(slider));
}

}  // namespace

TEST_F(KeepLayoutTest, EachChangeOfTheWindowsOwnStateIsWrittenAndNothingElse)
{
    const Change changes[] = {
        {"stay on top", [this](CDlgCalendar&) { Command(CDlgCalendar::kIdTopmost); }, "FOREGROUND", "1"},
        {"transparent background", [this](CDlgCalendar&) { Command(CDlgCalendar::kIdBackTransparent); },
         "BACKTRPRCY", "1"},
        {"top zoom", [this](CDlgCalendar&) { Command(CDlgCalendar::kIdZoomTop); }, "ZOOMTOP", "0"},
        {"bottom zoom", [this](CDlgCalendar&) { Command(CDlgCalendar::kIdZoomBottom); }, "ZOOMBTM", "0"},
        {"right zoom", [this](CDlgCalendar&) { Command(CDlgCalendar::kIdZoomRight); }, "ZOOMRIGHT", "0"},
        {"fixed", [this](CDlgCalendar&) { Command(CDlgCalendar::kCmdFix); }, "FIX", "1"},
        {"larger", [this](CDlgCalendar&) { Command(CDlgCalendar::kIdSizeUp); }, "SIZE", "1.200000"},
        {"opacity let go", [](CDlgCalendar& w) { SendScroll(w, TB_THUMBPOSITION, 200); }, "ALPHA", "200"},
        {"opacity paged", [](CDlgCalendar& w) { SendScroll(w, TB_PAGEDOWN, 168); }, "ALPHA", "168"},
        {"a drag ends",
         [this](CDlgCalendar& w) {
             w.MoveWindow(120, 80, WindowRect().Width(), WindowRect().Height());
             w.SendMessage(WM_EXITSIZEMOVE);
         },
         "X", "120"},
        {"the end",
         [this](CDlgCalendar& w) {
             w.MoveWindow(150, 90, WindowRect().Width(), WindowRect().Height());
             w.SendMessage(WM_CLOSE);
         },
         "Y", "90"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        const std::string before = HandWritten("KEEPLAYOUT=1\r\n");
        WriteSettings(before);
        CDlgCalendar& w = Open();
        // A colour applied but not saved must stay out of the file.
        CDlgStatus& status = *w.StatusDialog();
        status.m_workSettings.CopyFrom(w.Settings());
        status.m_workSettings.m_colorBack = 0x00123456;
        w.ApplyFromStatusDialog();
        c.make(w);
        const std::string after = ReadFile("tessaly.ini");
        EXPECT_EQ(StoredValue(after, c.key), c.value);
        EXPECT_EQ(WithoutWindowKeys(after), WithoutWindowKeys(before));
        CloseWindow();
    }
}

// A window nobody moved or changed leaves the file as it was at the end: a corner beyond the
// screen stays "the right edge", a SIZE the window cannot be shown at stays as stored.
TEST_F(KeepLayoutTest, AnUntouchedWindowLeavesTheFileAsItWas)
{
    for (const char* disp : {"X=99999\r\nY=-50\r\n", "SIZE=50\r\n", "SIZE=1\r\nALPHA=300\r\n"}) {
        SCOPED_TRACE(disp);
        const std::string before = std::string("[DISP]\r\nKEEPLAYOUT=1\r\n") + disp;
        WriteSettings(before);
        CDlgCalendar& w = Open();
        w.SendMessage(WM_EXITSIZEMOVE);  // a press on the background that moved nothing
        w.SendMessage(WM_CLOSE);
        EXPECT_EQ(ReadFile("tessaly.ini"), before);
        CloseWindow();
    }
}

// While the thumb is dragged the opacity follows it without a write per step.
TEST_F(KeepLayoutTest, TheOpacityIsWrittenWhereTheThumbIsLetGo)
{
    WriteSettings(HandWritten("KEEPLAYOUT=1\r\n"));
    CDlgCalendar& w = Open();
    SendScroll(w, TB_THUMBTRACK, 100);
    EXPECT_EQ(w.Settings().m_alpha, 100);
    EXPECT_EQ(StoredValue(ReadFile("tessaly.ini"), "ALPHA"), "(missing)");
    SendScroll(w, TB_THUMBPOSITION, 100);
    EXPECT_EQ(StoredValue(ReadFile("tessaly.ini"), "ALPHA"), "100");
}

// Without the key (a file of the original program) or with it off, only "設定を保存" writes.
TEST_F(KeepLayoutTest, WithoutTheKeyOrWithItOffNothingIsWritten)
{
    for (const char* keep : {"", "KEEPLAYOUT=0\r\n"}) {
        SCOPED_TRACE(keep);
        const std::string before = HandWritten(keep);
        WriteSettings(before);
        CDlgCalendar& w = Open();
        for (int id : {CDlgCalendar::kIdTopmost, CDlgCalendar::kIdZoomRight, CDlgCalendar::kIdSizeUp})
            Command(id);
        w.MoveWindow(120, 80, WindowRect().Width(), WindowRect().Height());
        w.SendMessage(WM_EXITSIZEMOVE);
        w.SendMessage(WM_CLOSE);
        EXPECT_EQ(ReadFile("tessaly.ini"), before);
        CloseWindow();
    }
}

// A write that fails is told once, not after every change, as a failed "設定を保存" is told (a box
// and a line on standard error); a write that works again makes the next failure worth telling.
// "設定を保存" tells each failure.
TEST_F(KeepLayoutTest, AFailedWriteIsToldOnceUntilAWriteWorksAgain)
{
    CDlgCalendar& w = Open();
    w.Settings().m_keepLayout = true;
    std::vector<std::string> boxes;
    const auto expectBox = [&] {
        modal_answers::AnswerKind(modal_test::Kind::MessageBox, [&](modal_test::Request& r) {
            boxes.push_back(r.textCp932);
            return IDOK;
        });
    };
    expectBox();
    std::filesystem::create_directory(Path("tessaly.ini"));  // no file can replace a directory
    testing::internal::CaptureStderr();
    Command(CDlgCalendar::kIdZoomRight);
    Command(CDlgCalendar::kIdZoomRight);
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "設定を保存できません。設定ファイル[" + Path("tessaly.ini") + "]に書き込めません。");
    EXPECT_NE(errors.find("tessaly: " + Path("tessaly.ini") +
                          " cannot be written (Is a directory): the window's position and state were not saved"),
              std::string::npos)
        << errors;
    expectBox();
    w.SaveSettingsWithPosition();
    EXPECT_EQ(boxes.size(), 2u);

    std::filesystem::remove(Path("tessaly.ini"));
    Command(CDlgCalendar::kIdZoomRight);
    EXPECT_EQ(StoredValue(ReadFile("tessaly.ini"), "ZOOMRIGHT"), "0");
    EXPECT_EQ(boxes.size(), 2u);

    std::filesystem::remove(Path("tessaly.ini"));
    std::filesystem::create_directory(Path("tessaly.ini"));
    expectBox();
    Command(CDlgCalendar::kIdZoomRight);
    EXPECT_EQ(boxes.size(), 3u);
    modal_answers::ExpectAllUsed("the failed writes");
    EXPECT_TRUE(m_messages.empty());
    std::filesystem::remove(Path("tessaly.ini"));
}
