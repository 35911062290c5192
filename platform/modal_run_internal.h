#pragma once
// Inside platform/ only: every modal run of this layer (a dialog's run, a message box, a
// chooser, a menu) holds a ModalRunScope for as long as its nested loop runs, so that the
// program's end can end every run before any window goes (EndModalRuns in dialog.h).

#include <functional>

// True while the program ends: EndModalRuns is ending the open runs, or the application was asked
// to end. A run that would start now is refused.
bool ProgramEnding();

class ModalRunScope {
public:
    // end closes the run's dialog or menu as a cancel would; it is called at most once.
    explicit ModalRunScope(std::function<void()> end);
    ~ModalRunScope();
    ModalRunScope(const ModalRunScope&) = delete;
    ModalRunScope& operator=(const ModalRunScope&) = delete;

    // True when the program is ending: the run must not start its loop and answers as cancelled.
    bool Refused() const { return m_refused; }
    // Closes the run (the first call only).
    void End();

private:
    std::function<void()> m_end;
    bool m_refused = false;
};
