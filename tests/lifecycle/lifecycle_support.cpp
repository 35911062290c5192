#include "lifecycle_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "calendar/user_message.h"
#include "platform/gdi.h"
#include "os/module_file.h"
#include "platform/std_dialogs.h"

LiveObjects LiveObjects::Now()
{
    return {LiveFontCount(), CBrush::LiveCount(), TopLevelWindowCount()};
}

std::ostream& operator<<(std::ostream& out, const LiveObjects& live)
{
    return out << live.fonts << " fonts, " << live.brushes << " brushes, " << live.topLevels << " top-level windows";
}

void ProgramDirTest::SetUp()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tessaly-life-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    OverrideProgramPath(m_dir + "/tessaly");
    WriteFile("holiday.csv", "元日,D,1,1\r\n成人の日,W,1,MO,2\r\n");
    SetUserMessageSink([this](std::string_view text) { m_messages.emplace_back(text); });
    modal_test::ClearAnswers();
}

void ProgramDirTest::TearDown()
{
    EXPECT_EQ(modal_test::PendingAnswers(), 0) << "an expected modal run never came";
    modal_test::ClearAnswers();
    SetUserMessageSink({});
    OverrideProgramPath("");
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

void ProgramDirTest::WriteFile(const std::string& name, const std::string& bytes) const
{
    std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ProgramDirTest::ReadFile(const std::string& name) const
{
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ProgramDirTest::DayFile(int year, int month, int day) const
{
    char name[32];
    std::snprintf(name, sizeof name, "data/%04d%02d%02d.dat", year, month, day);
    return name;
}
