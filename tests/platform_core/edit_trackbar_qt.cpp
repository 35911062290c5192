// The multi-line edit keeps CR LF text in code page 932 and refuses, as they are typed, pasted or
// composed, the characters code page 932 cannot hold. The trackbar tells its parent of every
// change with WM_HSCROLL, also while the thumb is dragged, and not of changes the program makes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QSlider>

#include <iterator>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "os/cp932.h"
#include "platform/dialog.h"
#include "support.h"

namespace {

// Feeds keys, composed text, clipboard text and slider moves to the Qt widgets behind two controls
// and checks what the platform classes report. The edit tests share a fixture that finds control
// 1031 in dialog 103; input goes in through the widget or the control's own calls, and the result
// is read back through GetWindowText as code page 932 bytes. UTF-8 literals therefore pass through
// the conversion helper before they are compared. The trackbar test uses a dialog that logs each
// scroll notice together with the position the control holds at that moment.
std::string Cp932(const char* utf8)
{
    std::string out;
    Utf8ToCp932(utf8, out);
    return out;
}

class EditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp keeps the test body from running, so the tests use both
        // pointers without checking them again.
        ASSERT_TRUE(m_dialog.Create());
        m_edit = m_dialog.GetDlgItem(1031);
        ASSERT_TRUE(m_edit);
        // The cast is unchecked: control 1031 has to stay a multi-line edit backed by a
        // QPlainTextEdit.
        m_widget = static_cast<QPlainTextEdit*>(NativeWidget(m_edit));
        m_widget->setFocus();
    }
    CDialog m_dialog{103};
    CWindow* m_edit = nullptr;
    QPlainTextEdit* m_widget = nullptr;
};

TEST_F(EditTest, TextKeepsItsCrLfLineBreaksInCodePage932)
{
    // The second byte of both ソ and 表 in code page 932 is 0x5C, the same as a backslash, so code
    // that walks the text by single bytes would trip here.
    const std::string text = Cp932("一行目,\r\n二行目 \\ ソ表\r\n");
    m_edit->SetWindowText(text);
    // Two line breaks make three blocks; the last one is empty because the text ends in a break.
    EXPECT_EQ(m_widget->blockCount(), 3);
    EXPECT_EQ(m_edit->GetWindowText(), text);
}

TEST_F(EditTest, TypedPastedAndComposedCharactersCodePage932CannotHoldAreRefused)
{
    struct Case {
        const char* name;
        void (*input)(QPlainTextEdit*, const QString&);
        QString text;
        const char* kept;  // UTF-8
    } const cases[] = {
        {"typed kana", [](QPlainTextEdit* w, const QString& t) { SendKey(w, 0, t); }, QStringLiteral("あ"), "あ"},
        {"typed accented letter", [](QPlainTextEdit* w, const QString& t) { SendKey(w, 0, t); }, QStringLiteral("é"), ""},
        {"typed emoji", [](QPlainTextEdit* w, const QString& t) { SendKey(w, 0, t); }, QStringLiteral("😀"), ""},
        {"composed text",
         [](QPlainTextEdit* w, const QString& t) {
             // An input method delivers finished text as a commit string and not as key presses,
             // so this path needs its own check.
             QInputMethodEvent event;
             event.setCommitString(t);
             QCoreApplication::sendEvent(w, &event);
         },
         QStringLiteral("日本€語"), "日本語"},
        {"pasted text",
         [](QPlainTextEdit* w, const QString& t) {
             QGuiApplication::clipboard()->setText(t);
             w->paste();
         },
         QStringLiteral("予定😀\r\nです"), "予定\r\nです"},
    };
    // The events below are sent straight to the widget, which works even without this attribute;
    // real composition depends on it, hence the separate check.
    EXPECT_TRUE(m_widget->testAttribute(Qt::WA_InputMethodEnabled));
    for (const Case& c : cases) {
        // Each case starts from an empty edit, so the text read back comes from that case alone.
        m_edit->SetWindowText("");
        c.input(m_widget, c.text);
        EXPECT_EQ(m_edit->GetWindowText(), Cp932(c.kept)) << c.name;
    }
}

TEST_F(EditTest, ReplaceSelInsertsAtTheSelectionAsTypingWould)
{
    CEdit* edit = dynamic_cast<CEdit*>(m_edit);
    ASSERT_TRUE(edit);
    edit->SetWindowText(Cp932("予定\r\nあり"));
    // 予定 takes four bytes in code page 932, so CR and LF are bytes 4 and 5 and the end offset 6 is
    // exclusive. Replacing them joins the two lines.
    edit->SetSel(4, 6);  // byte offsets: the line break
    edit->ReplaceSel(Cp932("・"));
    EXPECT_EQ(edit->GetWindowText(), Cp932("予定・あり"));
}

class CScrollLog : public CDialog {
public:
    CScrollLog() : CDialog(102) {}
    bool OnInitDialog() override
    {
        // The base class runs first, then the member is bound to control 1030; range and position
        // are set only after that, when there is a control to receive them.
        CDialog::OnInitDialog();
        BindControl(1030, m_slider);
        m_slider.SetRange(40, 255);
        m_slider.SetPos(200);
        m_slider.SetPageSize(40);
        m_slider.SetLineSize(40);
        return true;
    }
    void OnHScroll(unsigned code, int position, CWindow* source)
    {
        // GetPos is read inside the handler, which shows that the control already holds the new
        // position when the notice arrives.
        if (source == &m_slider)
            log.push_back({code, position, m_slider.GetPos()});
    }
    struct Entry {
        unsigned code;
        int position;
        int readBack;
        // Lets a test compare the whole log with one expected vector, order included.
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    std::vector<Entry> log;
    CTrackbar m_slider;
    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }
};
const MessageEntry CScrollLog::kEntries[] = {msg::HScroll<&CScrollLog::OnHScroll>()};
const MessageTable CScrollLog::kMessageTable = {&CDialog::kMessageTable, kEntries, std::size(kEntries)};

using E = CScrollLog::Entry;

TEST(Trackbar, EveryChangeReachesTheParentWithThePositionItKeeps)
{
    CScrollLog dialog;
    ASSERT_TRUE(dialog.Create());
    auto* slider = static_cast<QSlider*>(NativeWidget(&dialog.m_slider));
    EXPECT_TRUE(dialog.log.empty()) << "changes made by the program are not reported";
    EXPECT_EQ(dialog.m_slider.GetPos(), 200);
    EXPECT_EQ(dialog.m_slider.GetRangeMin(), 40);
    EXPECT_EQ(dialog.m_slider.GetRangeMax(), 255);

    SendKey(slider, Qt::Key_Right);
    SendKey(slider, Qt::Key_PageDown);  // the keys are Qt's; the codes say which way it went
    SendKey(slider, Qt::Key_Home);
    // From 200, a line of 40 gives 240, Page Down takes 40 off again, and Home goes to the
    // minimum, 40. Each key adds a closing TB_ENDTRACK at the same position.
    EXPECT_EQ(dialog.log, (std::vector<E>{{TB_LINEDOWN, 240, 240}, {TB_ENDTRACK, 240, 240},
                                          {TB_PAGEUP, 200, 200}, {TB_ENDTRACK, 200, 200},
                                          {TB_TOP, 40, 40}, {TB_ENDTRACK, 40, 40}}));

    // A drag of the thumb reports each step while it moves, then where it came to rest.
    dialog.log.clear();
    // While the slider counts as held down, setSliderPosition acts as a thumb move; releasing it
    // gives the final notice.
    slider->setSliderDown(true);
    slider->setSliderPosition(90);
    slider->setSliderPosition(130);
    slider->setSliderDown(false);
    EXPECT_EQ(dialog.log, (std::vector<E>{{TB_THUMBTRACK, 90, 90}, {TB_THUMBTRACK, 130, 130}, {TB_THUMBPOSITION, 130, 130}}));
}

}  // namespace
