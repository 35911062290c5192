// Text reaches the note through the desktop's input method: what it composes is accepted, a
// character that code page 932 cannot hold is refused, and the day file holds exactly what the
// edit field showed.

#include <string>

#include "notes_fixture.h"
#include "platform/text_file.h"

class NoteTextInputTest : public NotesWindowTest {
protected:
    CWindow* Edit() const { return m_input->GetDlgItem(CDlgInput::kIdEdit); }

    // Registers and returns the note field of the day file (everything before the first comma).
    std::string RegisteredText(int day)
    {
        Register();
        std::string bytes;
        if (!m_dir->ReadDayFile(2006, 2, day, bytes))
            return "(no file)";
        return bytes.substr(0, bytes.find(','));
    }
};

TEST_F(NoteTextInputTest, ComposedTextIsAcceptedAndSavedAsShown)
{
    struct Case {
        std::u16string composed;
        std::string cp932;
    };
    const Case cases[] = {
        {u"明日は会議", "明日は会議"},
        {u"ｶﾀｶﾅと①", "ｶﾀｶﾅと①"},
    };
    int day = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cp932);
        OpenDay(2006, 2, ++day);  // each composition goes into an empty note
        ASSERT_NE(Edit(), nullptr);
        EXPECT_TRUE(AcceptsInputMethod(Edit()));
        CommitInputMethodText(Edit(), c.composed);
        EXPECT_EQ(EditText(), c.cp932);
        std::string shown;
        EXPECT_TRUE(ShownEditText(Edit(), shown));
        EXPECT_EQ(shown, c.cp932);
        EXPECT_EQ(RegisteredText(day), c.cp932);
    }
}

TEST_F(NoteTextInputTest, CharactersOutsideCodePage932AreRefused)
{
    // Hangul, an emoji (a surrogate pair) and a Latin letter with an accent have no code page 932
    // form. Whatever part of the composition the field keeps, it shows only what it can save.
    const std::u16string refused[] = {u"予定\uD55C", u"予定\U0001F600", u"caf\u00E9"};
    int day = 0;
    for (const std::u16string& composed : refused) {
        OpenDay(2006, 2, ++day);
        ASSERT_NE(Edit(), nullptr);
        CommitInputMethodText(Edit(), composed);
        std::string shown;
        EXPECT_TRUE(ShownEditText(Edit(), shown)) << "the field shows a character it cannot save";
        EXPECT_EQ(EditText(), shown);
        EXPECT_EQ(RegisteredText(day), shown);
    }
}
