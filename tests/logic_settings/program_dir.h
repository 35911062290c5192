#pragma once
// A temporary program directory for one test: the program file seems to lie in it, so the
// settings file is <dir>/<name>.ini. Removed with everything in it at the end of the test. They
// nest: the end of one puts the previous one back in force.

#include <string>
#include <vector>

class ProgramDir {
public:
    explicit ProgramDir(const std::string& programName = "tessaly");
    ~ProgramDir();
    ProgramDir(const ProgramDir&) = delete;
    ProgramDir& operator=(const ProgramDir&) = delete;

    const std::string& Dir() const { return m_dir; }  // ends with '/'
    std::string IniPath() const { return m_dir + m_name + ".ini"; }
    void WriteIni(const std::string& bytes) const;
    std::string ReadIni() const;               // empty when there is none
    std::vector<std::string> Entries() const;  // names in the directory, sorted

private:
    std::string m_dir;
    std::string m_name;
    const ProgramDir* m_previous;  // the directory in force before this one, put back at the end
};

// The bytes of a file in the source tree's test folder.
std::string ReadTestData(const std::string& name);
