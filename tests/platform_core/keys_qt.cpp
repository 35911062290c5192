// Enter and Esc in dialogs: commands 1 and 2, except that Enter in a multi-line edit that wants
// it makes a line break; Esc ends a modal run with IDCANCEL; Alt+Space opens the system menu.

#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include <iterator>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/std_dialogs.h"
#include "support.h"

namespace {

// Sends key presses to the Qt widgets of a dialog and checks which commands and system commands
// come out. The logging dialog takes both kinds in its own message table and only records them, so
// it stays open from one key to the next. Where a key leads into a modal run or a menu, the answer
// is queued with AnswerNext before the call that needs it.
class CKeyLog : public CDialog {
public:
    CKeyLog() : CDialog(103) {}
    void OnCommand(int id) { commands.push_back(id); }
    void OnSysCommand(unsigned command, LParam) { sysCommands.push_back(command); }
    std::vector<int> commands;
    std::vector<unsigned> sysCommands;
    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }
};
// The range runs from 1 to 2. The handler does not call Default(), so Enter and Esc are logged and
// do not reach the base dialog's handling.
const MessageEntry CKeyLog::kEntries[] = {
    msg::CommandRange<&CKeyLog::OnCommand>(IDOK, IDCANCEL),
    msg::SysCommand<&CKeyLog::OnSysCommand>(),
};
const MessageTable CKeyLog::kMessageTable = {&CDialog::kMessageTable, kEntries, std::size(kEntries)};

TEST(DialogKeys, EnterAndEscSendCommandsOneAndTwo)
{
    CKeyLog dialog;
    ASSERT_TRUE(dialog.Create());
    CEdit plainEdit;  // multi-line, but without ES_WANTRETURN
    ASSERT_TRUE(plainEdit.CreateControl("EDIT", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, {0, 0, 40, 20}, &dialog, 600));
    CWindow* wantsReturn = dialog.GetDlgItem(1031);
    ASSERT_TRUE(wantsReturn);

    // The cases share one dialog and depend on their order: the note edit has one line until the
    // third case adds a break, and the later cases expect two.
    struct Case {
        const char* name;
        QWidget* target;
        int key;
        std::vector<int> commands;
        int lines;  // of the note edit afterwards
    } const cases[] = {
        {"Enter on the background", ClientWidget(&dialog), Qt::Key_Return, {IDOK}, 1},
        {"Esc on the background", ClientWidget(&dialog), Qt::Key_Escape, {IDCANCEL}, 1},
        {"Enter in an edit that wants it", NativeWidget(wantsReturn), Qt::Key_Return, {}, 2},
        {"Esc in that edit", NativeWidget(wantsReturn), Qt::Key_Escape, {IDCANCEL}, 2},
        {"Enter in an edit that does not", NativeWidget(&plainEdit), Qt::Key_Return, {IDOK}, 2},
    };
    for (const Case& c : cases) {
        dialog.commands.clear();
        SendKey(c.target, c.key, c.key == Qt::Key_Return ? QStringLiteral("\r") : QString());
        EXPECT_EQ(dialog.commands, c.commands) << c.name;
        EXPECT_EQ(static_cast<QPlainTextEdit*>(NativeWidget(wantsReturn))->blockCount(), c.lines) << c.name;
    }
    // Just one break was typed in the whole run, and it reads back as CR LF.
    EXPECT_EQ(wantsReturn->GetWindowText(), "\r\n");
}

TEST(DialogKeys, EscEndsAModalRunWithCancel)
{
    CDialog picker(104);
    // Queued first because DoModal returns only when the run is over; the callback presses Esc
    // from inside that run.
    modal_test::AnswerNext([&](modal_test::Request& request) {
        SendKey(ClientWidget(request.dialog), Qt::Key_Escape);
        return -1;  // the dialog ends itself
    });
    EXPECT_EQ(picker.DoModal(), IDCANCEL);
    EXPECT_FALSE(picker.IsWindow()) << "a modal run's window goes when the run ends";
}

TEST(DialogKeys, AltSpaceOpensTheSystemMenuWhoseChoiceIsASystemCommand)
{
    CKeyLog dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.AppendSystemMenuSeparator();
    // WM_SYSCOMMAND keeps the low four bits of a command for the system, so an item's number
    // should have them clear; 16 is 0x10.
    dialog.AppendSystemMenuItem(16, "about");
    modal_test::AnswerNext([](modal_test::Request& request) {
        EXPECT_EQ(request.kind, modal_test::Kind::Menu);
        request.menuCommand = 16;
        return 16;
    });
    SendKey(ClientWidget(&dialog), Qt::Key_Space, QStringLiteral(" "), Qt::AltModifier);
    EXPECT_EQ(dialog.sysCommands, std::vector<unsigned>{16});
    // Shows that the menu really opened and used up the queued answer, which would otherwise be
    // left for a later test.
    EXPECT_EQ(modal_test::PendingAnswers(), 0);
}

}  // namespace
