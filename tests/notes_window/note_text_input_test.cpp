// Text reaches the note through the desktop's input method: what it composes is accepted, a
// character that code page 932 cannot hold is refused, and the day file holds exactly what the
// edit field showed.

#include <string>

#include "notes_fixture.h"
#include "os/cp932.h"
#include "os/text_file.h"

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

TEST_F(NoteTextInputTest, NotesRegisteredUnchangedKeepEveryByteOfTheirFile)
{
    // Hand-edited day files whose notes hold bytes without a code page 932 character, CRs that
    // end no line, control bytes and characters with two byte forms. Opening the day and
    // registering it as it is leaves the file byte for byte as it was.
    // Most of them the field itself gives back unchanged; a character with two byte forms it
    // gives back in the form code page 932 writes it in, so there only the unedited note keeps
    // its bytes.
    struct Case {
        const char* name;
        std::string file;
        bool fieldKeepsBytes;
    };
    const Case cases[] = {
        {"unassigned pair, lone bytes, lead before a space", "A\x85\x40" "B\x80" "C\xFD" "D\x81 E,16777215,1,129", true},
        {"bytes no character starts with", "\xA0\xFE\xFF,255,1,134", true},
        {"lead byte before the comma", "abc\x81,16777215,1,129", true},
        {"lead byte before a line break", "a\x81\r\nb,16777215,1,129", true},
        {"unassigned pair with a backslash second byte", "\x85\\x,16777215,1,129", true},
        {"lone CRs around a line break", "\rx\r\r\ny\r,65280,1,140", true},
        {"control bytes and a NUL", std::string("a\x01\x1B\x7F\tb\x0B\x0C", 9) + std::string("\0c", 2) + ",0,1,129", true},
        {"user-defined characters", "\xF0\x40\xF9\xFC,16777215,1,129", true},
        {"path icon after odd bytes", "\x80memo,1,0,C:\\\x85\x40.ico", true},
        {"NEC-selected IBM character (also held at 0xFA5C)", "\xED\x40,16777215,1,129", false},
        {"IBM roman numeral (also held at 0x8754)", "\xFA\x4A,16777215,1,129", false},
    };
    int day = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++day;
        m_dir->WriteDayFile(2006, 2, day, c.file);
        OpenDay(2006, 2, day);
        DaySchedule stored;
        stored.Parse(c.file);
        if (c.fieldKeepsBytes) {
            EXPECT_EQ(EditText(), stored.text);
        }
        // What registering an edited note compares with, without reading the field.
        EXPECT_EQ(EditText(), EditedFormOf(stored.text));
        Register();
        std::string bytes;
        ASSERT_TRUE(m_dir->ReadDayFile(2006, 2, day, bytes));
        EXPECT_EQ(bytes, c.file);
    }
}

TEST_F(NoteTextInputTest, ANoteEditedBackToItsTextKeepsItsBytesAndAnEditedNoteIsSavedAsShown)
{
    // 0xED40 is shown as the character code page 932 writes as 0xFA5C.
    const std::string file = "\xED\x40x\r\ny,16777215,1,129";
    struct Case {
        const char* name;
        bool typed, deleted;
        std::string saved;
    };
    const Case cases[] = {
        {"not edited", false, false, "\xED\x40x\r\ny"},
        {"typed and deleted again", true, true, "\xED\x40x\r\ny"},
        {"typed", true, false, "a\xFA\x5Cx\r\ny"},
    };
    int day = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++day;
        m_dir->WriteDayFile(2006, 2, day, file);
        OpenDay(2006, 2, day);
        auto* edit = dynamic_cast<CEdit*>(Edit());
        ASSERT_NE(edit, nullptr);
        const unsigned shown = edit->GetChangeCount();
        if (c.typed) {
            edit->SetSel(0, 0);
            edit->ReplaceSel("a");
            EXPECT_NE(edit->GetChangeCount(), shown);
        }
        if (c.deleted) {
            edit->SetSel(0, 0);
            PressKey(edit, Key::Delete);
        }
        EXPECT_EQ(RegisteredText(day), c.saved);
    }
}

TEST_F(NoteTextInputTest, BytesWithoutACharacterStayWhenOtherTextIsEdited)
{
    // The field carries such bytes through, so an edit elsewhere in the note keeps them.
    m_dir->WriteDayFile(2006, 2, 1, "A\x85\x40" "B\rC\xFD,16777215,1,129");
    OpenDay(2006, 2, 1);
    ASSERT_NE(Edit(), nullptr);
    CommitInputMethodText(Edit(), u"予定");  // typed at the start of the note
    EXPECT_EQ(RegisteredText(1), "予定A\x85\x40" "B\rC\xFD");
}

TEST_F(NoteTextInputTest, WhatStandsForAByteCannotBeTyped)
{
    // The code points that carry bytes have no code page 932 form: typed or pasted, they are
    // refused like any other such character.
    OpenDay(2006, 2, 1);
    ASSERT_NE(Edit(), nullptr);
    CommitInputMethodText(Edit(), u"a\uF785\uF740b");
    EXPECT_EQ(RegisteredText(1), "ab");
}
