#pragma once
// A window built from a dialog template: modal runs (nested loops that keep timers and posted
// messages flowing, with an idle turn each time the queue runs empty after real work), modeless
// windows owned by another window, data exchange that binds control numbers to member objects,
// Enter and Esc as commands 1 and 2, and the command-state updates of its controls.

#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

class CDialog : public CWindow {
public:
    CDialog(int templateId, CWindow* parent = nullptr);
    ~CDialog() override;

    int TemplateId() const { return m_templateId; }

    // Creates the window from the template, shows it and runs a nested loop until EndDialog;
    // returns EndDialog's result, or -1 when the window cannot be created.
    int DoModal();
    // Creates the window modeless, owned by owner (null: the parent given at construction);
    // it is visible only when the template says so. Runs OnInitDialog before returning.
    bool Create(CWindow* owner = nullptr);
    // Ends the modal run with a result; a modeless window is hidden.
    void EndDialog(int result);
    bool InModalRun() const { return m_inModal; }

    // Called once the window and all template controls exist, before the first paint. The
    // default runs DoDataExchange and returns true.
    virtual bool OnInitDialog();
    // Binds template controls to member objects with BindControl; the default binds nothing.
    virtual void DoDataExchange();
    // Makes member the window of template control id: from then on its class's message table,
    // drawing and reflected notifications serve that control. False when there is no such control.
    bool BindControl(int id, CWindow& member);

    // Default handlers of commands 1 and 2 (Enter and Esc): EndDialog(IDOK / IDCANCEL).
    virtual void OnOK();
    virtual void OnCancel();

    // Runs the update handlers (msg::Update entries of target's table) for every child control
    // that has a number; controls without a handler keep their state unless disableIfNoHandler.
    void UpdateDialogControls(CWindow* target, bool disableIfNoHandler);

    // Dialog units of this window's template font to pixels.
    Rect MapDialogRect(const Rect& dialogUnits) const;
    static Size DialogBaseUnits(const char* faceUtf8, int pointSize);  // average char width, height

    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }

    LResult DefWindowProc(std::uint32_t msg, WParam wParam, LParam lParam) override;

private:
    bool CreateFromTemplate(CWindow* owner);
    int m_templateId;
    CWindow* m_parentAtConstruction;
    bool m_inModal = false;
    int m_modalResult = 0;
    std::vector<std::unique_ptr<CWindow>> m_defaultControls;  // objects of template controls nobody bound
};

// The application: creates the toolkit's application object, registers the font substitutions
// and runs InitInstance. A program's main is: CMyApp app; return app.Run(argc, argv);
class CApplication {
public:
    CApplication();
    virtual ~CApplication();
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;
    int Run(int argc, char** argv);  // returns the process exit code
    virtual bool InitInstance() = 0;
    // The process exit code: 0 unless SetExitCode said otherwise.
    virtual int ExitCode() const { return m_exitCode; }
    void SetExitCode(int code) { m_exitCode = code; }
    static CApplication* Instance();
    // The program's file name without its extension, as code page 932 text: the title of
    // message boxes and the tip of the notification-area icon.
    static std::string AppTitle();
    void SetMainWindow(CWindow* window) { m_mainWindow = window; }
    CWindow* MainWindow() const { return m_mainWindow; }
    // The program was asked to end (a termination signal): from now on every modal run, the
    // main window's own included, ends at once as cancelled, also one that has not started yet.
    void RequestEnd() { m_endRequested = true; }
    bool EndRequested() const { return m_endRequested; }

private:
    CWindow* m_mainWindow = nullptr;
    int m_exitCode = 0;
    bool m_endRequested = false;
};

// Modal runs of every kind (dialog runs, message boxes, choosers, menus) that are open now,
// the main window's own run included.
int OpenModalRuns();
// The program's end: ends every open modal run, innermost first, each as a cancel would (a
// dialog with IDCANCEL, a message box with its escape answer, a chooser and a menu with no
// choice). Until the last of them has returned, a run that starts ends at once the same way.
// A window is destroyed only after the run it was made in has returned, so no window goes while
// one of its handlers or a run it started is still on the stack.
void EndModalRuns();

// Ends the program as its own exit does when SIGTERM, SIGINT or SIGHUP arrives: the application
// is marked as ending, so that no later run starts (a message box of the start-up before the
// main window runs), and the main window gets WM_CLOSE from the event loop (without one, every
// modal run ends). Installed by Run.
void InstallTerminationSignals();

// Creates the toolkit application object if none exists yet (tests call it before they create
// windows); registers the face-name substitutions for the fonts of the templates.
void EnsureToolkit(int argc = 0, char** argv = nullptr);
