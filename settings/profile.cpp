/*
 * Finds the settings file from the program's own path and converts typed values to and from the
 * text stored there. The typed writes all end in WriteString, and the reads in ReadIntRaw or
 * ReadString; these three choose between the open batch's in-memory copy and direct access to the
 * file. A batch must be committed for its writes to reach the disk, which the destructor does if
 * the caller has not.
 */
#include "settings/profile.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <string_view>
#include <locale.h>

#include "calendar/program_paths.h"
#include "os/private_profile.h"

namespace {

// Numbers in the file always use a decimal point, whatever locale the toolkit has set.
locale_t CLocale()
{
    // Created on first use and kept for the life of the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

std::string FormatInt(long long value)
{
    // Large enough for any 64-bit value with its sign. to_chars adds no terminating zero, so the
    // string's length comes from result.ptr.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool IsExeName(std::string_view name)
{
    constexpr std::string_view kExe = ".exe";
    // A name that is just ".exe" does not count, since dropping the extension would leave no base
    // name.
    if (name.size() <= kExe.size()) {
        return false;
    }
    const std::string_view ext = name.substr(name.size() - kExe.size());
    for (std::size_t i = 0; i < kExe.size(); ++i) {
        // Folds ASCII capitals by hand, so "Clock.EXE" matches whatever the locale.
        const char c = ext[i] >= 'A' && ext[i] <= 'Z' ? static_cast<char>(ext[i] - 'A' + 'a') : ext[i];
        if (c != kExe[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

// When any part of the path cannot be found, m_path stays empty, and from then on WriteString and
// CommitBatch return false.
CProfile::CProfile(ModuleHandle module) : m_module(ResolveModule(module))
{
    std::string dir;
    std::string nameExt;
    if (!GetModuleDir(dir, m_module) || dir.empty() || !GetModuleNameExt(nameExt, m_module) || nameExt.empty()) {
        return;
    }
    // A program file here has no extension of its own, so its whole name is the base name (a.b
    // gives a.b.ini); only the ".exe" of a program named as on the other desktop is dropped.
    std::string title = nameExt;
    if (IsExeName(nameExt) && (!GetPathTitle(nameExt, title) || title.empty())) {
        return;
    }
    m_path = dir + title + ".ini";
}

CProfile::~CProfile()
{
    // The result is lost here; a caller that must know whether the file was written has to commit
    // the batch itself.
    if (m_batch) {
        CommitBatch();
    }
}

void CProfile::BeginBatch()
{
    // Batches do not nest: a second call keeps the current copy with its pending writes, and the
    // first commit ends the batch for everyone.
    if (m_batch) {
        return;
    }
    m_batch = std::make_unique<ProfileText>();
    m_batch->ReadFrom(m_path);
}

bool CProfile::CommitBatch()
{
    if (!m_batch) {
        return !m_path.empty();
    }
    // Moving the copy out first ends the batch on every path below, so a failed write also leaves
    // the profile outside a batch.
    const std::unique_ptr<ProfileText> batch = std::move(m_batch);
    if (m_path.empty()) {
        return false;
    }
    // An unchanged copy counts as success without touching the file.
    return !batch->Changed() || batch->WriteTo(m_path);
}

bool CProfile::WriteString(const char* section, const char* key, const char* text)
{
    if (m_path.empty() || section == nullptr || key == nullptr || text == nullptr) {
        return false;  // a null text would remove the key: not a write of a value
    }
    if (m_batch) {
        return m_batch->Set(section, key, text);
    }
    return WritePrivateProfileString(section, key, text, m_path);
}

bool CProfile::WriteInt(const char* section, const char* key, int value)
{
    return WriteString(section, key, FormatInt(value).c_str());
}

bool CProfile::WriteColor(const char* section, const char* key, Color color)
{
    // Stored as a plain decimal number: 0x00FF8040 becomes 16744512.
    return WriteInt(section, key, static_cast<int>(color));
}

bool CProfile::WriteByte(const char* section, const char* key, std::uint8_t value)
{
    return WriteString(section, key, FormatInt(value).c_str());
}

bool CProfile::WriteBool(const char* section, const char* key, bool value)
{
    return WriteInt(section, key, value ? 1 : 0);
}

bool CProfile::WriteDouble(const char* section, const char* key, double value)
{
    // Fixed notation with six decimals, as "%f" gives in the C locale.
    char buffer[400];
    // The largest double needs 309 digits before the point, so 400 bytes hold any finite value
    // with its sign and decimals. 1.0 is stored as 1.000000.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc()) {
        return false;
    }
    return WriteString(section, key, std::string(buffer, result.ptr).c_str());
}

int CProfile::ReadIntRaw(const char* section, const char* key, int defaultValue)
{
    if (m_batch) {
        return m_batch->GetInt(section, key, defaultValue);
    }
    return GetPrivateProfileInt(section, key, defaultValue, m_path);
}

void CProfile::GetInt(const char* section, const char* key, int& out, int defaultValue)
{
    out = ReadIntRaw(section, key, defaultValue);
}

void CProfile::ReadInt(const char* section, const char* key, int& out, int defaultValue)
{
    // -1 stands for a missing key, so a stored -1 cannot be told from none. Values that may be -1
    // need GetInt or ReadIntText.
    const int value = ReadIntRaw(section, key, -1);
    out = value == -1 ? defaultValue : value;
}

void CProfile::ReadInt(const char* section, const char* key, Color& out, Color defaultValue)
{
    const int value = ReadIntRaw(section, key, -1);
    out = value == -1 ? defaultValue : static_cast<Color>(value);
}

void CProfile::ReadBool(const char* section, const char* key, bool& out, bool defaultValue)
{
    const int value = ReadIntRaw(section, key, -1);
    out = value == -1 ? defaultValue : value == 1;
}

void CProfile::ReadString(const char* section, const char* key, std::string& out, const char* defaultText)
{
    if (m_batch) {
        m_batch->GetString(section, key, defaultText, out, kTextBufferSize);
        return;
    }
    GetPrivateProfileString(section, key, defaultText, out, kTextBufferSize, m_path);
}

void CProfile::ReadIntText(const char* section, const char* key, int& out, int defaultValue)
{
    std::string text;
    // The empty default makes a missing key look like an empty value. Text without a number is not
    // empty, so "abc" gives 0 and not the default.
    ReadString(section, key, text, "");
    out = text.empty() ? defaultValue : ParseProfileInt(text);
}

void CProfile::ReadByteText(const char* section, const char* key, std::uint8_t& out, std::uint8_t defaultValue)
{
    int value = 0;
    ReadIntText(section, key, value, defaultValue);
    // Wraps instead of limiting: 300 becomes 44 and -1 becomes 255.
    out = static_cast<std::uint8_t>(static_cast<unsigned>(value) & 0xFFU);
}

void CProfile::ReadDouble(const char* section, const char* key, double& out, double defaultValue)
{
    std::string text;
    ReadString(section, key, text, "");
    if (text.empty()) {
        out = defaultValue;
        return;
    }
    const locale_t c = CLocale();
    // In a locale with a decimal comma, plain strtod would stop at the point and read "1.5" as 1;
    // it is used only if the C locale could not be created. Both accept "inf" and "nan", so the
    // caller has to check the range.
    out = c != static_cast<locale_t>(nullptr) ? strtod_l(text.c_str(), nullptr, c) : std::strtod(text.c_str(), nullptr);
}
