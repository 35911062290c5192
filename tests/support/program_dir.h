#pragma once
// A temporary program directory for one test: the program file seems to lie in it, so the
// settings file is <dir>/<name>.ini, the holiday list <dir>/holiday.csv and the notes <dir>/data/.
// Removed with everything in it at the end of the test. They nest: the end of one puts the
// previous one back in force.

#include <string>
#include <vector>

class ProgramDir {
public:
    // Throws std::runtime_error when no directory can be made.
    explicit ProgramDir(const std::string& programName = "tessaly");
    ~ProgramDir();
    ProgramDir(const ProgramDir&) = delete;
    ProgramDir& operator=(const ProgramDir&) = delete;

    const std::string& Dir() const { return m_dir; }  // ends with '/'
    std::string Path(const std::string& name) const { return m_dir + name; }
    void WriteFile(const std::string& name, const std::string& bytes) const;
    std::string ReadFile(const std::string& name) const;  // empty when there is none

    std::string IniPath() const { return m_dir + m_name + ".ini"; }
    void WriteIni(const std::string& bytes) const;
    std::string ReadIni() const;               // empty when there is none
    std::vector<std::string> Entries() const;  // names in the directory, sorted

    // The day file of a date in the data directory, and its bytes (false when it cannot be read).
    std::string DayFile(int year, int month, int day) const;
    bool ReadDayFile(int year, int month, int day, std::string& bytes) const;
    void WriteDayFile(int year, int month, int day, const std::string& bytes) const;  // a failure fails the test

private:
    std::string m_dir;
    std::string m_name;
    const ProgramDir* m_previous;  // the directory in force before this one, put back at the end
};
