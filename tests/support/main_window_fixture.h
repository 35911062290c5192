#pragma once
// The real main window over a program directory of its own: a fresh temporary directory with a
// holiday list, the settings file when a test writes one, and data/, with the program's path
// pointed into it. Messages the program would show are collected instead; modal runs are
// answered through the modal hook, and an answer a test queued but no run used fails it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "windows/dlg_calendar.h"
#include "support/modal_answers.h"
#include "support/program_dir.h"

class MainWindowFixture : public testing::Test {
protected:
    // A holiday list with New Year's Day (a Sunday in 2006) and the second Monday of January.
    static constexpr const char* kHolidays = "元日,D,1,1\r\n成人の日,W,1,MO,2\r\n";

    void SetUp() override;
    void TearDown() override;

    std::string Path(const std::string& name) const { return m_program->Path(name); }
    void WriteFile(const std::string& name, const std::string& bytes) const { m_program->WriteFile(name, bytes); }
    std::string ReadFile(const std::string& name) const { return m_program->ReadFile(name); }
    void WriteSettings(const std::string& ini) const { m_program->WriteIni(ini); }

    // Creates the main window (modeless, so the test drives it) with the files written so far.
    CDlgCalendar& Open();
    // Closes and destroys the window Open made, if it is still there.
    void CloseWindow();

    std::unique_ptr<ProgramDir> m_program;
    std::vector<std::string> m_messages;
    std::unique_ptr<CDlgCalendar> m_window;
    // Whether the end of a test checks that every queued modal answer was used.
    bool m_expectAnswersUsed = true;
};
