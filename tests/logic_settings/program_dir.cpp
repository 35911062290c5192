/*
 * Gives a test its own temporary program directory by redirecting the program path, and reads and
 * writes the ini file there byte for byte. Live objects form a stack through g_current and
 * m_previous, so they must end in the reverse order of their creation.
 */
#include "program_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "os/module_file.h"

namespace {

const ProgramDir* g_current = nullptr;

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

ProgramDir::ProgramDir(const std::string& programName) : m_name(programName), m_previous(g_current)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tessaly-settings-XXXXXX";
    // mkdtemp replaces the X characters in place. A failure throws before the path or g_current
    // changes, so the previous directory stays in force.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary directory");
    }
    m_dir = pattern + "/";
    OverrideProgramPath(m_dir + programName);
    g_current = this;
}

ProgramDir::~ProgramDir()
{
    g_current = m_previous;
    OverrideProgramPath(m_previous != nullptr ? m_previous->m_dir + m_previous->m_name : std::string());
    // With an error_code, a failed removal is not thrown out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

void ProgramDir::WriteIni(const std::string& bytes) const
{
    // The temporary stream closes at the end of this statement, so a read that follows finds the
    // bytes.
    std::ofstream(IniPath(), std::ios::binary) << bytes;
}

std::string ProgramDir::ReadIni() const
{
    return ReadBytes(IniPath());
}

std::vector<std::string> ProgramDir::Entries() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadTestData(const std::string& name)
{
    return ReadBytes(std::string(TESSALY_SOURCE_DIR) + "/tests/logic_settings/" + name);
}
