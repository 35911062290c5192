// A note of tens of thousands of lines in the input window: it goes into the field in groups of
// lines, and must still be shown, given back, edited at a byte offset and saved exactly as a
// note of one block per line would be.

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <string>

#include "notes_fixture.h"
#include "os/cp932.h"
#include "platform/controls.h"

namespace {

// Lines of different lengths: empty ones, double-byte text, bytes without a character, and
// every 997th line longer than a group of lines may hold. (This file hands text to Qt, so its
// literals are not code page 932: double-byte characters are written as their bytes.)
constexpr const char* kRoom = "\x89\xEF\x8B\x63";  // two double-byte characters
constexpr const char* kAdded = "\x92\xC7\x8B\x4C\r\n";
std::string LongNoteText(int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i) {
        if (i > 0)
            text += "\r\n";
        if (i % 7 == 3)
            continue;
        text += "line" + std::to_string(i) + " " + kRoom;
        if (i % 11 == 0)
            text += "\x80\xFD\xA0";
        if (i % 997 == 5)
            text += std::string(6000, 'w');
    }
    return text;
}

// Empty when the texts are equal, otherwise where they part and a little of each from there:
// texts of a megabyte are not printed whole.
std::string Difference(const std::string& got, const std::string& expected)
{
    if (got == expected)
        return "";
    std::size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at])
        ++at;
    const std::size_t from = at > 16 ? at - 16 : 0;
    return "byte " + std::to_string(at) + " of " + std::to_string(got.size()) + " (expected " +
           std::to_string(expected.size()) + "): " + testing::PrintToString(got.substr(from, 48)) + " instead of " +
           testing::PrintToString(expected.substr(from, 48));
}

class LongNoteTest : public NotesWindowTest {
protected:
    CEdit* Edit() const { return dynamic_cast<CEdit*>(m_input->GetDlgItem(CDlgInput::kIdEdit)); }

    // The note field of the day file, or "(no file)".
    std::string SavedText(int day) const
    {
        std::string bytes;
        if (!m_dir->ReadDayFile(2006, 2, day, bytes))
            return "(no file)";
        DaySchedule stored;
        stored.Parse(bytes);
        return stored.text;
    }

    QImage ShownField()
    {
        QWidget* widget = OuterWidgetOf(Edit());
        QApplication::processEvents();
        return widget ? widget->grab().toImage() : QImage();
    }
};

TEST_F(LongNoteTest, IsGivenBackEditedAndSavedLineForLine)
{
    const std::string text = LongNoteText(40'000);
    DaySchedule note;
    note.SetDate(2006, 2, 1);
    note.text = text;
    m_dir->WriteDayFile(2006, 2, 1, note.Serialize());
    OpenDay(2006, 2, 1);
    ASSERT_NE(Edit(), nullptr);
    EXPECT_EQ(Difference(EditText(), text), "");

    Register();
    EXPECT_EQ(Difference(SavedText(1), text), "");

    // Edits at byte offsets deep inside the note (start of a line, right after a long line,
    // middle of a line; the last first, so that each offset still holds) land where they would
    // in a note of one block per line.
    std::string expected = text;
    for (const std::size_t at : {expected.find("line30000 "), expected.find("\r\n", expected.find("line29916 ")) + 2,
                                 expected.find(kRoom, expected.find("line12345 "))}) {
        ASSERT_NE(at, std::string::npos);
        Edit()->SetSel(static_cast<int>(at), static_cast<int>(at));
        Edit()->ReplaceSel(kAdded);
        expected.insert(at, kAdded);
    }
    EXPECT_EQ(Difference(EditText(), expected), "");
    Register();
    EXPECT_EQ(Difference(SavedText(1), expected), "");
}

TEST_F(LongNoteTest, LooksAsANoteOfItsFirstLinesDoes)
{
    const std::string text = LongNoteText(40'000);
    const std::string head = text.substr(0, text.find("line40 "));
    DaySchedule note;
    note.text = text;
    note.SetDate(2006, 2, 1);
    m_dir->WriteDayFile(2006, 2, 1, note.Serialize());
    note.text = head;
    note.SetDate(2006, 2, 2);
    m_dir->WriteDayFile(2006, 2, 2, note.Serialize());

    OpenDay(2006, 2, 2);
    const QImage shortNote = ShownField();
    OpenDay(2006, 2, 1);
    const QImage longNote = ShownField();
    ASSERT_FALSE(shortNote.isNull());
    EXPECT_EQ(longNote, shortNote);
    // The text is really shown: not a blank field in both.
    OpenDay(2006, 2, 3);
    EXPECT_NE(ShownField(), shortNote);
}

}  // namespace
