// The standard dialogs and the popup menu, answered by the modal test hook from inside their
// nested loops while the program's timers keep firing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <cstring>
#include <optional>
#include <string>

#include "os/cp932.h"
#include "platform/font_chooser.h"
#include "platform/popup_menu.h"
#include "platform/std_dialogs.h"
#include "recorder.h"

namespace {

// The sources hold UTF-8 while the dialogs take code page 932. EXPECT is used because a function
// that returns a value cannot contain an ASSERT; a failed conversion is reported and the test goes
// on.
std::string Cp932(const char* utf8)
{
    std::string out;
    EXPECT_TRUE(Utf8ToCp932(utf8, out)) << utf8;
    return out;
}

// The order of the list is kept, so comparing the texts also checks the order of the buttons.
QStringList ButtonTexts(const QList<QAbstractButton*>& buttons)
{
    QStringList texts;
    for (const QAbstractButton* b : buttons)
        texts << b->text();
    return texts;
}

// Counts ticks of a 5 ms timer, the stand-in for the program's clock and processor timers.
class Ticker {
public:
    Ticker()
    {
        // The lambda captures this, which holds because the timer is a member: it ends with the
        // object, and the connection ends with the timer.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ++ticks; });
        m_timer.start(5);
    }
    // Waits, inside whatever loop runs now, until the timer has fired three more times.
    bool KeepsFiring()
    {
        // Counts from the moment of the call, so ticks from before the dialog opened prove
        // nothing: with 7 ticks so far, it takes the tenth to return true.
        const int start = ticks;
        return PumpUntil([&] { return ticks >= start + 3; });
    }
    int ticks = 0;

private:
    QTimer m_timer;
};

// Starts each test with an empty queue of answers and a run count of zero, so the counts checked
// at the end of a test are its own. An answer still waiting in TearDown means that an expected
// dialog never ran.
class StandardDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        modal_test::ClearAnswers();
        modal_test::ResetRunsSeen();
    }
    void TearDown() override { EXPECT_EQ(modal_test::PendingAnswers(), 0) << "every answer was used"; }
    Ticker ticker;
};

TEST_F(StandardDialogs, MessageBoxAsksInJapaneseWhileTimersKeepFiring)
{
    const std::string text = Cp932("予定を削除します。よろしいですか？");
    // Answers are queued and used in order, one for each dialog that opens, so the three set up
    // here belong to the three MessageBox calls below. The lambda runs inside such a call, while
    // the locals it captures by reference are still alive.
    modal_test::AnswerNext([&](modal_test::Request& r) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        EXPECT_NE(box, nullptr);
        // EXPECT does not leave the lambda, and ASSERT cannot be used in one that returns a value,
        // so the pointer is tested again before it is used.
        if (box) {
            EXPECT_TRUE(box->isVisible());
            EXPECT_EQ(box->text(), QString::fromUtf8("予定を削除します。よろしいですか？"));
            EXPECT_EQ(ButtonTexts(box->buttons()), (QStringList{"はい", "いいえ"}));
            // The type carries no flag for another default button, so the first one, Yes, is
            // expected.
            EXPECT_EQ(box->defaultButton() ? box->defaultButton()->text() : QString(), QString::fromUtf8("はい"));
            EXPECT_FALSE(box->windowTitle().isEmpty()) << "the program's title";
        }
        EXPECT_EQ(r.kind, modal_test::Kind::MessageBox);
        EXPECT_EQ(r.textCp932, text);
        EXPECT_EQ(r.type, MB_YESNO | MB_ICONQUESTION);
        EXPECT_TRUE(ticker.KeepsFiring()) << "timers fire while the box is open";
        // The value returned by an answer becomes the result of the dialog, as if that button had
        // been pressed.
        return IDNO;
    });
    // An answer that works the box itself: Enter on the default button means Yes.
    modal_test::AnswerNext([](modal_test::Request&) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->defaultButton())
            box->defaultButton()->click();
        // -1 leaves the result to the dialog. The click has already closed it with Yes, so the
        // call returns IDYES.
        return -1;
    });
    modal_test::AnswerNext([](modal_test::Request&) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        EXPECT_EQ(box ? ButtonTexts(box->buttons()) : QStringList(), QStringList{"OK"});
        // The box offers no Yes, so this answer must come out as IDOK in the third call.
        return IDYES;  // an OK box can only say OK
    });
    EXPECT_EQ(MessageBox(nullptr, text, MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBox(nullptr, text, MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(MessageBox(nullptr, Cp932("既にスケジューラは起動しています。"), MB_OK), IDOK);
    EXPECT_EQ(modal_test::RunsSeen(modal_test::Kind::MessageBox), 3);
}

TEST_F(StandardDialogs, ColourChooserStartsAtTheColourAndReturnsOnlyAConfirmedChoice)
{
    Color color = Rgb(0x12, 0x34, 0x56);
    modal_test::AnswerNext([&](modal_test::Request& r) {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        EXPECT_NE(dialog, nullptr);
        // The modal widget is looked up from inside the nested loop, where the dialog is already
        // open and shows the state the user would see first.
        if (dialog) {
            EXPECT_EQ(dialog->currentColor(), QColor(0x12, 0x34, 0x56));
            const auto* box = dialog->findChild<QDialogButtonBox*>();
            EXPECT_EQ(box ? ButtonTexts(box->buttons()) : QStringList(), (QStringList{"OK", "キャンセル"}));
            // Qt's own labels come from its Japanese translation.
            bool japaneseLabel = false;
            // The label is looked for by part of its text, which tolerates a mnemonic or
            // punctuation around the words.
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                japaneseLabel = japaneseLabel || label->text().contains(QString::fromUtf8("基本カラー"));
            EXPECT_TRUE(japaneseLabel) << "the basic colours' label in Japanese";
        }
        // The request points to the dialog's working colour. An answer reads the starting value
        // there and writes its choice to the same place, and returning 1 confirms it.
        EXPECT_EQ(*r.color, Rgb(0x12, 0x34, 0x56));
        EXPECT_TRUE(ticker.KeepsFiring());
        *r.color = Rgb(1, 2, 3);
        return 1;
    });
    EXPECT_TRUE(ChooseColor(nullptr, color));
    EXPECT_EQ(color, Rgb(1, 2, 3));

    modal_test::AnswerNext([](modal_test::Request& r) {
        *r.color = Rgb(9, 9, 9);
        // 0 stands for Cancel. The colour written just before must be dropped, so the caller's
        // variable may take the working colour only after a confirmed end.
        return 0;
    });
    EXPECT_FALSE(ChooseColor(nullptr, color));
    EXPECT_EQ(color, Rgb(1, 2, 3)) << "cancelled: unchanged";

    modal_test::AnswerNext([](modal_test::Request&) {
        if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
            // This answer touches neither the request nor the result: the colour and the
            // confirmation both have to come out of the dialog's own state.
            dialog->setCurrentColor(QColor(10, 20, 30));
            if (auto* box = dialog->findChild<QDialogButtonBox*>())
                box->button(QDialogButtonBox::Ok)->click();
        }
        return -1;
    });
    EXPECT_TRUE(ChooseColor(nullptr, color));
    EXPECT_EQ(color, Rgb(10, 20, 30)) << "the colour picked in the dialog itself";
    // The cancelled run counts as well.
    EXPECT_EQ(modal_test::RunsSeen(modal_test::Kind::ColorChooser), 3);
}

// A record in which each part the dialog may change, or must leave alone, differs from zero, so
// that a lost field shows up in the comparisons.
LOGFONTA GothicBoldUnderlined()
{
    LOGFONTA lf{};
    lf.lfHeight = -12;
    lf.lfWeight = kWeightBold;
    lf.lfUnderline = 1;
    lf.lfCharSet = 128;
    lf.lfQuality = kQualityNonAntialiased;
    const std::string face = Cp932("ＭＳ ゴシック");
    // No terminator is copied. The name takes 13 bytes in code page 932 (two wide letters, a
    // space, four katakana), and the zeroed record supplies the rest of the 32.
    std::memcpy(lf.lfFaceName, face.data(), face.size());
    return lf;
}

TEST_F(StandardDialogs, FontChooserShowsTheRecordAndWritesBackFaceStyleEffectsAndColour)
{
    constexpr unsigned kSettingsFlags = 0x01210101;  // screen fonts, effects, existing only, no size, no vertical
    // The untouched copy stays available for comparison after the dialog has written to lf.
    const LOGFONTA original = GothicBoldUnderlined();
    LOGFONTA lf = original;
    Color color = Rgb(0x80, 0, 0);
    modal_test::AnswerNext([&](modal_test::Request& r) {
        QWidget* dialog = QApplication::activeModalWidget();
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            EXPECT_TRUE(dialog->findChildren<QSpinBox*>().isEmpty()) << "no size choice";
            EXPECT_EQ(dialog->findChildren<QCheckBox*>().size(), 2) << "strike-out and underline";
            const auto* faces = dialog->findChild<QListWidget*>();
            EXPECT_EQ(faces && faces->currentItem() ? faces->currentItem()->text() : QString(),
                      QString::fromUtf8("ＭＳ ゴシック"));
        }
        // The request also points to the working font record, filled from the caller's. Changes
        // made through it below take effect because the answer returns 1.
        EXPECT_STREQ(r.logFont->lfFaceName, original.lfFaceName);
        EXPECT_EQ(r.logFont->lfWeight, kWeightBold);
        EXPECT_EQ(r.logFont->lfUnderline, 1);
        EXPECT_EQ(r.logFont->lfStrikeOut, 0);
        EXPECT_EQ(*r.color, Rgb(0x80, 0, 0));
        EXPECT_TRUE(ticker.KeepsFiring());
        r.logFont->lfUnderline = 0;
        r.logFont->lfStrikeOut = 1;
        *r.color = Rgb(0, 0, 0xFF);
        return 1;
    });
    ASSERT_TRUE(ChooseFont(nullptr, lf, color, kSettingsFlags));
    EXPECT_STREQ(lf.lfFaceName, original.lfFaceName);
    EXPECT_EQ(lf.lfUnderline, 0);
    EXPECT_EQ(lf.lfStrikeOut, 1);
    EXPECT_EQ(lf.lfHeight, -12) << "no size choice keeps the height";
    // The dialog has no control for the quality, so the value must pass through unchanged.
    EXPECT_EQ(lf.lfQuality, kQualityNonAntialiased);
    EXPECT_EQ(color, Rgb(0, 0, 0xFF));

    // Worked through the dialog's own controls: another face, regular style, strike-out off.
    modal_test::AnswerNext([](modal_test::Request&) {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return 0;
        auto* faces = dialog->findChild<QListWidget*>();
        // An exact match is asked for because the name of one installed face can be contained in
        // that of another.
        const auto found = faces->findItems("IPAPGothic", Qt::MatchExactly);
        EXPECT_FALSE(found.isEmpty()) << "the installed faces are listed";
        if (!found.isEmpty())
            faces->setCurrentItem(found.front());
        // The first entry is the regular style, which must undo the bold of the record; the weight
        // and italic checks below depend on it.
        dialog->findChild<QComboBox*>()->setCurrentIndex(0);
        // Strike-out is still on from the first answer, so clearing both boxes has a visible
        // effect.
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
            box->setChecked(false);
        for (QAbstractButton* b : dialog->findChild<QDialogButtonBox*>()->buttons())
            if (b->text() == "OK")
                b->click();
        return -1;
    });
    ASSERT_TRUE(ChooseFont(nullptr, lf, color, kSettingsFlags));
    EXPECT_STREQ(lf.lfFaceName, "IPAPGothic");
    EXPECT_EQ(lf.lfWeight, kWeightNormal);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_EQ(color, Rgb(0, 0, 0xFF)) << "the colour stays when not changed";

    const LOGFONTA before = lf;
    modal_test::AnswerNext([](modal_test::Request& r) {
        // Changes the working record and then cancels, so a dialog that wrote straight into the
        // caller's record would be caught.
        r.logFont->lfWeight = 100;
        return 0;
    });
    EXPECT_FALSE(ChooseFont(nullptr, lf, color, kSettingsFlags));
    // Compares the whole record byte for byte, including the unused end of the face name, which
    // comparing it as a string would miss.
    EXPECT_EQ(std::memcmp(&lf, &before, sizeof lf), 0) << "cancelled: unchanged";

    // Without effects there is a size, no strike-out, underline or colour; 12 points are 16 pixels.
    modal_test::AnswerNext([](modal_test::Request&) {
        QWidget* dialog = QApplication::activeModalWidget();
        EXPECT_TRUE(dialog && dialog->findChildren<QCheckBox*>().isEmpty());
        // In the false branch dialog may be null as well, which is why the button loop further
        // down tests it once more.
        if (auto* size = dialog ? dialog->findChild<QSpinBox*>() : nullptr)
            size->setValue(12);
        else
            ADD_FAILURE() << "a size choice";
        if (dialog)
            for (QAbstractButton* b : dialog->findChild<QDialogButtonBox*>()->buttons())
                if (b->text() == "OK")
                    b->click();
        return -1;
    });
    // This flag alone asks for neither effects nor the missing size choice, so the dialog must
    // swap its check boxes for a size box.
    ASSERT_TRUE(ChooseFont(nullptr, lf, color, CF_SCREENFONTS));
    // 12 points at 96 dots per inch are 12 * 96 / 72 = 16 pixels. The minus sign marks a character
    // height, as against the height of a whole line.
    EXPECT_EQ(lf.lfHeight, -16);
    EXPECT_STREQ(lf.lfFaceName, "IPAPGothic");
    EXPECT_EQ(color, Rgb(0, 0, 0xFF));
    // Three confirmed runs and one cancelled.
    EXPECT_EQ(modal_test::RunsSeen(modal_test::Kind::FontChooser), 4);
}

// The sample of the font is shown where the font will be seen: on the background it is given,
// in the chosen colour where that reads there and in black or white where it does not; without
// a background, on the dialog's own.
TEST_F(StandardDialogs, FontChooserShowsItsSampleOnTheBackgroundTheFontWillBeSeenOn)
{
    constexpr unsigned kSettingsFlags = 0x01210101;
    constexpr Color kIndigo = Rgb(20, 10, 64);
    struct Case {
        const char* what;
        std::optional<Color> back;
        Color color;
        Color text;       // the colour of the sample's full text pixels
        bool backIsGiven;  // the sample's background is the given one
    };
    // The second colour lies within 10 of the page in each channel and would vanish on it. The
    // third is as light as the first but meets the light dialog grey, so black replaces it there.
    const Case cases[] = {
        {"a light colour on the indigo page keeps its colour", kIndigo, Rgb(236, 236, 254), Rgb(236, 236, 254), true},
        {"a dark colour on the indigo page is shown white", kIndigo, Rgb(30, 20, 70), Rgb(255, 255, 255), true},
        {"without a background, a light colour on the dialog grey is black", std::nullopt, Rgb(236, 236, 254), Rgb(0, 0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LOGFONTA lf = GothicBoldUnderlined();
        Color color = c.color;
        // -1 remains when the answer does not run or finds no sample, so the check for more than
        // 20 pixels fails in those cases too.
        int textPixels = -1;
        QColor corner;
        modal_test::AnswerNext([&](modal_test::Request&) {
            QWidget* dialog = QApplication::activeModalWidget();
            // Found by its object name, because the dialog may hold other labels.
            auto* sample = dialog ? dialog->findChild<QLabel*>(QStringLiteral("sample")) : nullptr;
            if (!sample)
                return 0;
            // The label is painted into an image of its own, so windows lying over the dialog
            // cannot change the pixels.
            const QImage image = sample->grab().toImage();
            corner = image.pixelColor(image.width() / 2, 3);  // inside the frame, above the text
            textPixels = 0;
            // Counts exact matches. The record asks for text without smoothing, so its strokes
            // have the full colour; blended pixels would not count.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    textPixels += image.pixelColor(x, y) == QColor(RedOf(c.text), GreenOf(c.text), BlueOf(c.text));
            return 0;
        });
        // The answers cancel, since this test is about what the open dialog shows and not about
        // what it returns.
        EXPECT_FALSE(ChooseFont(nullptr, lf, color, kSettingsFlags, c.back));
        EXPECT_GT(textPixels, 20) << "the sample text in the colour it reads in";
        // Without a given background the exact grey is not fixed here; it is enough that the page
        // colour of the other rows did not stay.
        if (c.backIsGiven)
            EXPECT_EQ(corner, QColor(RedOf(*c.back), GreenOf(*c.back), BlueOf(*c.back)));
        else
            EXPECT_NE(corner, QColor(RedOf(kIndigo), GreenOf(kIndigo), BlueOf(kIndigo)));
    }
}

TEST(FontChooser, FaceNamesAreCutToTheRecordWithoutSplittingACharacter)
{
    struct Case {
        std::string face;
        bool stored;
        std::string expected;  // UTF-8
    };
    // One such character takes two bytes in code page 932, so these are 32, 30 and 28 bytes long.
    // The field has 32 bytes, one of them for the terminator, which leaves 31 for the name.
    std::string go16, go15, go14;
    for (int i = 0; i < 16; ++i)
        go16 += "ゴ";
    for (int i = 0; i < 15; ++i)
        go15 += "ゴ";
    for (int i = 0; i < 14; ++i)
        go14 += "ゴ";
    // "AB" and fifteen characters make 32 bytes. A plain cut at 31 would keep the first half of
    // the last character, so the whole character goes and 30 bytes remain.
    const Case cases[] = {
        {"IPAGothic", true, "IPAGothic"},
        {std::string(40, 'A'), true, std::string(31, 'A')},
        {go16, true, go15},                      // 32 bytes: the sixteenth character does not fit
        {"A" + go15, true, "A" + go15},          // exactly 31 bytes
        {"AB" + go15, true, "AB" + go14},        // 32 bytes: cut before the last double-byte character
        {"表示", true, "表示"},                  // 0x5C as a second byte stays part of its character
        {"Font 😀", false, "ＭＳ ゴシック"},     // code page 932 cannot hold it: the record keeps its face
        {"", false, "ＭＳ ゴシック"},
    };
    for (const Case& c : cases) {
        // Each case starts from a record that already has a face, so a refused name can be seen to
        // leave it in place.
        LOGFONTA lf = GothicBoldUnderlined();
        EXPECT_EQ(StoreFaceName(lf, c.face), c.stored) << c.face;
        EXPECT_EQ(std::string(lf.lfFaceName), Cp932(c.expected.c_str())) << c.face;
        EXPECT_EQ(lf.lfFaceName[31], '\0');
    }
}

TEST(PopupMenu, ShowsItsItemsAtThePointAndSendsOnlyAnEnabledChoice)
{
    // This test does not use the fixture, so it clears the queue itself and checks at its end that
    // no answer is left.
    modal_test::ClearAnswers();
    CPopupMenu menu;
    EXPECT_FALSE(menu.LoadMenu(999));
    EXPECT_FALSE(menu.IsLoaded());
    ASSERT_TRUE(menu.LoadMenu(131));
    // Checks and greying are set before the menu is shown and are read back twice: from the menu
    // object here, and from the visible items in the first answer.
    menu.CheckMenuItem(32772, true);
    menu.EnableMenuItem(132, false);
    EXPECT_TRUE(menu.IsChecked(32772));
    EXPECT_FALSE(menu.IsEnabled(132));
    EXPECT_TRUE(menu.IsEnabled(32773));

    // Receives the command messages, so the test can tell what was sent from what TrackPopupMenu
    // returned.
    CRecorder owner;
    ASSERT_TRUE(owner.Create());
    modal_test::AnswerNext([&](modal_test::Request& r) {
        EXPECT_EQ(r.kind, modal_test::Kind::Menu);
        EXPECT_EQ(r.menu, &menu);
        EXPECT_EQ(r.menuPoint, (Point{40, 50}));
        // A menu is a popup and not a modal window, so it is looked up differently from the
        // dialogs.
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_NE(shown, nullptr);
        if (shown) {
            EXPECT_EQ(shown->pos(), QPoint(40, 50)) << "left-aligned at the point";
            QStringList texts;
            int separators = 0;
            for (QAction* a : shown->actions()) {
                // Separators are counted apart, because their empty text would otherwise stand in
                // the list of labels.
                if (a->isSeparator()) {
                    ++separators;
                    continue;
                }
                texts << a->text();
                if (a->text() == "固定(&F)") {
                    EXPECT_TRUE(a->isChecked());
                }
                if (a->text() == "終了(&C)") {
                    EXPECT_FALSE(a->isEnabled());
                }
            }
            EXPECT_EQ(texts, (QStringList{"固定(&F)", "設定...(&S)", "終了(&C)"}));
            EXPECT_EQ(separators, 2);
        }
        // A menu answer gives its choice in menuCommand and not by its return value. Command 132
        // was disabled above, so the call must return 0 and the owner must receive nothing.
        r.menuCommand = 132;  // greyed: a click on it chooses nothing
        return 0;
    });
    modal_test::AnswerNext([](modal_test::Request& r) {
        r.menuCommand = 32773;
        return 0;
    });
    EXPECT_EQ(menu.TrackPopupMenu({40, 50}, &owner), 0);
    EXPECT_TRUE(owner.seen.empty());
    EXPECT_EQ(menu.TrackPopupMenu({40, 50}, &owner), 32773);
    // Exactly one message after both calls: the greyed choice sent none and the enabled one was
    // sent once.
    ASSERT_EQ(owner.seen.size(), 1u);
    EXPECT_EQ(owner.seen[0].message, WM_COMMAND);
    // The whole wParam equals the command number, so its upper half is zero, which is how
    // WM_COMMAND marks a menu as the source.
    EXPECT_EQ(owner.seen[0].wParam, 32773u);
    EXPECT_EQ(modal_test::PendingAnswers(), 0);
}

}  // namespace
