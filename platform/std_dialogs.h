#pragma once
// The standard dialogs: message box (OK, or Yes/No with Yes as the default), colour chooser and
// font chooser, all with Japanese button texts, and the hook by which tests answer the next
// modal dialog without a person.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "os/win_types.h"

class CWindow;
class CDialog;
class CPopupMenu;

// Returns IDOK, IDYES or IDNO. The caption is the program's title.
int MessageBox(CWindow* owner, std::string_view textCp932, unsigned type = MB_OK);

// Runs the colour chooser with color preselected; true and the chosen colour on OK.
bool ChooseColor(CWindow* owner, Color& color);

// Font chooser options (bits as the font-choice dialog defines them).
constexpr unsigned CF_SCREENFONTS = 0x00000001;
constexpr unsigned CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr unsigned CF_EFFECTS = 0x00000100;
constexpr unsigned CF_NOSIZESEL = 0x00200000;
constexpr unsigned CF_FORCEFONTEXIST = 0x00010000;
constexpr unsigned CF_NOVERTFONTS = 0x01000000;
// Runs the font chooser on logFont and color; with CF_EFFECTS it offers underline, strike-out
// and colour; with CF_NOSIZESEL no size. True, and both written back, when the user confirms.
// The sample of the font is shown on sampleBack, the colour the text will be seen on (the
// dialog's own background when none is given), in the colour it will be drawn in there.
bool ChooseFont(CWindow* owner, LOGFONTA& logFont, Color& color, unsigned flags,
                std::optional<Color> sampleBack = std::nullopt);

namespace modal_test {

enum class Kind { MessageBox, ColorChooser, FontChooser, Dialog, Menu };

// What a test's answer sees and may change.
struct Request {
    Kind kind;
    std::string textCp932;       // message box text
    unsigned type = 0;           // message box type
    Color* color = nullptr;      // chooser in/out colour
    LOGFONTA* logFont = nullptr; // font chooser in/out description
    CDialog* dialog = nullptr;   // a dialog's modal run
    int menuCommand = 0;         // popup menus: the command to choose (0: none)
    const CPopupMenu* menu = nullptr;  // popup menus: the menu shown (its checks and greyed items)
    Point menuPoint{};                 // popup menus: where it was shown, in screen pixels
};

// Answers the next modal run: the function runs inside the nested loop once the dialog is up
// (timers and posted messages keep flowing) and returns the run's result (IDYES, IDNO, IDOK,
// 1/0 for choosers, or for Kind::Dialog the result to end it with; -1 leaves a dialog to end
// itself). Answers queue up in order. Choosers confirm with what the answer leaves in *color and
// *logFont (filled with the dialog's current choice first). A menu's answer sets menuCommand (or
// returns the command); a command that is greyed or not in the menu chooses nothing, as a click
// on it would. For every kind, -1 leaves the run to the answer, which may have worked the Qt
// widgets itself.
using Answer = std::function<int(Request&)>;
void AnswerNext(Answer answer);
int PendingAnswers();
void ClearAnswers();
// Every modal run the platform started, counted by kind, since the last reset (tests).
int RunsSeen(Kind kind);
void ResetRunsSeen();

}  // namespace modal_test
