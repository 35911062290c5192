/*
 * Keeps a chain of temporary program directories through g_current and m_previous. Construction
 * redirects the program's path into the new directory, and destruction points it back, so nested
 * objects must end in the reverse order of their creation.
 */
#include "support/program_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "os/module_file.h"
#include "os/text_file.h"
#include "support/temp_dir.h"

namespace {

const ProgramDir* g_current = nullptr;

}  // namespace

ProgramDir::ProgramDir(const std::string& programName) : m_name(programName), m_previous(g_current)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tessaly-program-XXXXXX";
    // mkdtemp fills in the X's in place, so pattern holds the real name afterwards. A throw here
    // leaves the previous directory in force, as nothing has been redirected yet.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary directory");
    m_dir = pattern + "/";
    OverrideProgramPath(m_dir + programName);
    g_current = this;
}

ProgramDir::~ProgramDir()
{
    g_current = m_previous;
    OverrideProgramPath(m_previous != nullptr ? m_previous->m_dir + m_previous->m_name : std::string());
    std::error_code ignored;
    // The error_code overload reports failure without throwing a filesystem error out of the
    // destructor.
    std::filesystem::remove_all(m_dir, ignored);
}

void ProgramDir::WriteFile(const std::string& name, const std::string& bytes) const
{
    WriteBytes(Path(name), bytes);
}

std::string ProgramDir::ReadFile(const std::string& name) const
{
    return ReadBytes(Path(name));
}

void ProgramDir::WriteIni(const std::string& bytes) const
{
    WriteBytes(IniPath(), bytes);
}

std::string ProgramDir::ReadIni() const
{
    return ReadBytes(IniPath());
}

std::vector<std::string> ProgramDir::Entries() const
{
    // The :: is needed: inside the class, plain Entries would find this member instead of the
    // helper.
    const auto names = ::Entries(m_dir);
    return std::vector<std::string>(names.begin(), names.end());
}

std::string ProgramDir::DayFile(int year, int month, int day) const
{
    char name[32];
    // Zero padding keeps the name at eight digits: 18 February 2006 gives 20060218.dat, and 1
    // January 999 gives 09990101.dat.
    std::snprintf(name, sizeof name, "%04d%02d%02d.dat", year, month, day);
    return m_dir + "data/" + name;
}

bool ProgramDir::ReadDayFile(int year, int month, int day, std::string& bytes) const
{
    return ReadWholeFile(DayFile(year, month, day), bytes);
}

void ProgramDir::WriteDayFile(int year, int month, int day, const std::string& bytes) const
{
    ASSERT_TRUE(WriteFileAtomic(DayFile(year, month, day), bytes));
}
