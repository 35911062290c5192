// The application object: the Qt application with the pre-translation step in front of event
// delivery, the font substitutions, Qt's texts in Japanese, and the choice of the X11 platform.

#include <QApplication>
#include <QLibraryInfo>
#include <QSocketNotifier>
#include <QTranslator>

#include <csignal>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "os/file_name_text.h"
#include "os/module_file.h"
#include "platform/dialog.h"
#include "platform/display_check_x11.h"
#include "platform/font_qt.h"
#include "platform/window_internal_qt.h"

namespace {

CApplication* g_application = nullptr;

// Every event passes the pre-translation step once, before Qt delivers (and possibly
// propagates) it.
class ToolkitApplication : public QApplication {
public:
    ToolkitApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (PreTranslateEvent(receiver, event))
            return true;
        return QApplication::notify(receiver, event);
    }
};

void PrepareApplication(QApplication& app)
{
    // Closing the last window (a tool window) never ends the program by itself.
    app.setQuitOnLastWindowClosed(false);
    // Qt's own texts (the colour chooser's labels, an edit field's context menu) in Japanese
    // like the rest of the program; in English where Qt's translations are not installed.
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
    else
        delete translator;
    InstallWindowingHooks();
}

bool OnWaylandSession()
{
    const char* type = std::getenv("XDG_SESSION_TYPE");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (type && std::strcmp(type, "wayland") == 0);
}

// SIGTERM, SIGINT and SIGHUP write their number into a pipe; the event loop reads it and ends
// the program the way its own exit does. A signal handler may do no more than that write.
int g_signalPipe[2] = {-1, -1};

void OnTerminationSignal(int signal)
{
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

void EndOnSignal()
{
    char bytes[16];
    while (read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    EndProgramAsExit();
}

}  // namespace

void EndProgramAsExit()
{
    CApplication* app = CApplication::Instance();
    if (app)
        app->RequestEnd();
    CWindow* main = app ? app->MainWindow() : nullptr;
    if (main && main->IsWindow())
        main->SendMessage(WM_CLOSE);
    else
        EndModalRuns();
}

void InstallTerminationSignals()
{
    if (g_signalPipe[0] >= 0 || !QCoreApplication::instance())
        return;
    if (pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_signalPipe[0] = g_signalPipe[1] = -1;
        return;
    }
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { EndOnSignal(); });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool IsToolkitApplication() { return dynamic_cast<ToolkitApplication*>(QCoreApplication::instance()) != nullptr; }

CApplication::CApplication()
{
    if (!g_application)
        g_application = this;
}

CApplication::~CApplication()
{
    if (g_application == this)
        g_application = nullptr;
}

CApplication* CApplication::Instance() { return g_application; }

int CApplication::Run(int argc, char** argv)
{
    // Placing windows at screen positions, staying on top and shaped windows need X11: on a
    // Wayland session the program runs through XWayland unless the user chose a platform.
    if (OnWaylandSession() && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    RegisterFontSubstitutions();
    // A write to an X server that has gone away must fail, not kill the program with SIGPIPE
    // before the toolkit has seen the broken connection and ended it with a word on standard
    // error. The program writes to no pipe or socket whose reader it could lose otherwise.
    std::signal(SIGPIPE, SIG_IGN);
    // Without a display the toolkit would abort with its own advice; the user hears which display
    // could not be opened, and the program ends with status 1.
    std::string why;
    if (!X11DisplayAnswers(argc, argv, why)) {
        std::fprintf(stderr, "%s: cannot open the display %s\n", AppTitle().c_str(), why.c_str());
        return 1;
    }
    // The window's pictures go to the X server through the connection, not through shared memory:
    // the shared image must be waited for before each repaint (a round trip to the server and a
    // wake-up of the toolkit's reader thread at every tick), while the parts a tick changes are a
    // few kilobytes. What the window shows is the same. The setting is read while the toolkit
    // connects and is not handed on to programs started later.
    const bool ownShmChoice = std::getenv("QT_XCB_NO_MITSHM") == nullptr;
    if (ownShmChoice)
        setenv("QT_XCB_NO_MITSHM", "1", 1);
    ToolkitApplication app(argc, argv);
    if (ownShmChoice)
        unsetenv("QT_XCB_NO_MITSHM");
    PrepareApplication(app);
    InstallTerminationSignals();
    WatchMainWindowDestroyedFromOutside();
    // The main window's modal run inside InitInstance is the program's one event loop.
    InitInstance();
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, SIG_DFL);  // the program is ending anyway; nothing reads the pipe any more
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ExitCode();
}

std::string CApplication::AppTitle()
{
    std::string path;
    if (!QueryModuleFileName(nullptr, path))
        return "tessaly";
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return FileNameForDisplay(name);  // the title is text, the file name bytes of the file system
}

void EnsureToolkit(int argc, char** argv)
{
    RegisterFontSubstitutions();
    if (QCoreApplication::instance()) {
        InstallWindowingHooks();
        return;
    }
    // Tests run without a display of their own unless they ask for one.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int s_argc = 1;
    static char s_name[] = "tessaly";
    static char* s_argv[] = {s_name, nullptr};
    if (argc > 0 && argv) {
        s_argc = argc;
        // Qt keeps the pointers for the whole run; main's argv lives that long.
        static ToolkitApplication* app = new ToolkitApplication(s_argc, argv);
        PrepareApplication(*app);
        return;
    }
    static ToolkitApplication* app = new ToolkitApplication(s_argc, s_argv);
    PrepareApplication(*app);
}
