// The settings-file functions on any file. Reads never fail and a write of one key changes no
// other setting; the whole settings record written back and read again is the record that was
// read; and a key written reads back as written. Records are compared by what a save onto an
// empty file gives, which holds every setting in one fixed order.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_support.h"
#include "os/private_profile.h"
#include "os/text_file.h"
#include "settings/app_settings.h"

namespace {

const std::string& Dir(const char* sub)
{
    static std::string dirs[2];
    std::string& d = dirs[sub[0] == 'f' ? 0 : 1];
    if (d.empty()) {
        d = fuzz::ScratchDir() + sub + "/";
        mkdir(d.c_str(), 0700);
    }
    return d;
}
std::string IniIn(const std::string& dir) { return dir + "tessaly.ini"; }
void UseProgramDir(const std::string& dir) { OverrideProgramPath(dir + "tessaly"); }

// Every setting of a record in one canonical form.
std::string Canonical(AppSettings& record)
{
    const std::string& dir = Dir("canon");
    std::remove(IniIn(dir).c_str());
    UseProgramDir(dir);
    FUZZ_CHECK(record.Save());
    std::string bytes;
    FUZZ_CHECK(ReadWholeFile(IniIn(dir), bytes));
    return bytes;
}

void LoadFrom(const std::string& dir, AppSettings& record)
{
    UseProgramDir(dir);
    record.Load();
}

std::string Trim(std::string s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.erase(0, 1);
    while (!s.empty() && blank(s.back()))
        s.pop_back();
    return s;
}

// What a read gives for a value as written: blanks around it go, and one pair of quotes.
std::string AsRead(const std::string& value)
{
    std::string v = Trim(value);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

bool UpperEquals(std::string a, const char* b)
{
    for (char& c : a)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return a == b;
}

bool IsSettingsSection(const std::string& section)
{
    static const char* const kSections[] = {"DISP_TIME", "DISP", "COLOR", "FONT_TODAYTIME", "FONT_CPU",
                                            "FONT_TODAYINFO", "FONT_TODAYINFODISP", "FONT_MONTHOPERATOR",
                                            "FONT_MONTH"};
    for (const char* s : kSections)
        if (UpperEquals(Trim(section), s))
            return true;
    return false;
}

// A face name that a read and a write change (blanks or quotes at its ends) cannot come back
// the same; that is the file format's rule, not a fault.
bool FacesSurviveAWrite(const AppSettings& r)
{
    for (const FontSpec* f : {&r.m_fontTodayTime, &r.m_fontCpu, &r.m_fontTodayInfo, &r.m_fontTodayInfoDisp,
                              &r.m_fontMonthOperator, &r.m_fontMonth}) {
        const std::string face = f->m_logFont.lfFaceName;
        if (AsRead(face) != face)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const std::string section = in.ConsumeRandomLengthString(24);
    const std::string key = in.ConsumeRandomLengthString(24);
    const std::string value = in.ConsumeRandomLengthString(64);
    const std::string file = in.ConsumeRemainingBytesAsString();

    const std::string& dir = Dir("file");
    const std::string ini = IniIn(dir);
    fuzz::PutFile(ini, file);

    AppSettings read;
    LoadFrom(dir, read);
    const std::string canonical = Canonical(read);

    // Single-key reads of the fuzzed names.
    std::string text;
    GetPrivateProfileString(section.c_str(), key.c_str(), "default", text, 512, ini);
    FUZZ_CHECK(text.size() <= 511);
    GetPrivateProfileInt(section.c_str(), key.c_str(), -1, ini);

    // The whole record written over the file and read back.
    UseProgramDir(dir);
    FUZZ_CHECK(read.Save());
    if (FacesSurviveAWrite(read)) {
        AppSettings again;
        LoadFrom(dir, again);
        FUZZ_CHECK(Canonical(again) == canonical);
    }

    // One key written: it reads back as written, and no setting changes unless it lives in the
    // settings' own sections.
    fuzz::PutFile(ini, file);
    if (WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), ini)) {
        std::string back;
        GetPrivateProfileString(section.c_str(), key.c_str(), nullptr, back, 4096, ini);
        const std::string expected = AsRead(value.c_str());
        FUZZ_CHECK(back == expected.substr(0, Cp932PrefixLength(expected, 4095)));
        if (!IsSettingsSection(section.c_str())) {
            AppSettings after;
            LoadFrom(dir, after);
            FUZZ_CHECK(Canonical(after) == canonical);
        }
    } else {
        std::string bytes;
        FUZZ_CHECK(ReadWholeFile(ini, bytes) && bytes == file);
    }
    return 0;
}
