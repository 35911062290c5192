/*
 * Moves the settings between the record's fields and the keys of the settings file. Tables pair
 * each flag, colour and font with its field, and Load, Save and CopyFrom walk the same tables; the
 * remaining keys are spelled out in each of the three. Each load or save runs inside one batch of
 * the profile, opened here unless the caller already has one open. SaveWindowState is a narrower
 * path that writes only the main window's own keys, and of those only the ones that changed.
 * Foreground and below exclude each other, which Load and the two setters enforce.
 */
#include "settings/app_settings.h"

#include <cmath>

#include "settings/profile.h"

namespace {

// The keys in the order the file holds them: the clock fields and window flags, then the rest of
// DISP, the colours, and the six font sections.
struct FlagKey {
    const char* section;
    const char* key;
    // A pointer to member, not an address: the same row serves whichever record it is applied to,
    // so CopyFrom can use it on two records at once.
    bool AppSettings::*field;
    bool defaultValue;
};
// A row added here is loaded, saved and copied with no further code. The rows from FOREGROUND to
// FIX have a second list in SaveWindowState, whose key names must stay the same as these.
constexpr FlagKey kFlagKeys[] = {
    {"DISP_TIME", "YEAR", &AppSettings::m_showYear, true},
    {"DISP_TIME", "MONTH", &AppSettings::m_showMonth, true},
    {"DISP_TIME", "DAY", &AppSettings::m_showDay, true},
    {"DISP_TIME", "YOUBI", &AppSettings::m_showWeekday, false},
    {"DISP_TIME", "HH", &AppSettings::m_showHour, true},
    {"DISP_TIME", "MM", &AppSettings::m_showMinute, true},
    {"DISP_TIME", "SS", &AppSettings::m_showSecond, true},
    {"DISP", "FOREGROUND", &AppSettings::m_foreground, false},
    {"DISP", "BACKTRPRCY", &AppSettings::m_backTransparent, false},
    {"DISP", "ZOOMTOP", &AppSettings::m_zoomTop, true},
    {"DISP", "ZOOMBTM", &AppSettings::m_zoomBottom, true},
    {"DISP", "ZOOMRIGHT", &AppSettings::m_zoomRight, true},
    {"DISP", "FIX", &AppSettings::m_fixed, false},
};

// Carries no section name, since all colours lie under kColor.
struct ColorKey {
    const char* key;
    Color AppSettings::*field;
    Color defaultValue;
};
constexpr ColorKey kColorKeys[] = {
    {"BACK", &AppSettings::m_colorBack, AppSettings::kDefaultColorBack},
    {"CPU", &AppSettings::m_colorCpu, AppSettings::kDefaultColorCpu},
    {"CPUBACK", &AppSettings::m_colorCpuBack, AppSettings::kDefaultColorCpuBack},
    {"ZOOMON", &AppSettings::m_colorZoomOn, AppSettings::kDefaultColorOn},
    {"ZOOMLEAVE", &AppSettings::m_colorZoomLeave, AppSettings::kDefaultColorLeave},
    {"ZOOMCLICK", &AppSettings::m_colorZoomClick, AppSettings::kDefaultColorClick},
    {"ZOOMAROUND", &AppSettings::m_colorZoomAround, AppSettings::kDefaultColorAround},
    {"CTRLON", &AppSettings::m_colorCtrlOn, AppSettings::kDefaultColorOn},
    {"CTRLLEAVE", &AppSettings::m_colorCtrlLeave, AppSettings::kDefaultColorLeave},
    {"CTRLCLICK", &AppSettings::m_colorCtrlClick, AppSettings::kDefaultColorClick},
    {"CTRLAROUND", &AppSettings::m_colorCtrlAround, AppSettings::kDefaultColorAround},
    {"DAY", &AppSettings::m_colorWeekday, AppSettings::kDefaultColorWeekday},
    {"SATURDAY", &AppSettings::m_colorSaturday, AppSettings::kDefaultColorSaturday},
    {"SUNDAY", &AppSettings::m_colorSunday, AppSettings::kDefaultColorSunday},
    {"HOLIDAY", &AppSettings::m_colorHoliday, AppSettings::kDefaultColorHoliday},
};

// Each font has a whole section to itself; FontSpec reads and writes the keys inside it.
struct FontSection {
    const char* section;
    FontSpec AppSettings::*field;
};
constexpr FontSection kFontSections[] = {
    {"FONT_TODAYTIME", &AppSettings::m_fontTodayTime},
    {"FONT_CPU", &AppSettings::m_fontCpu},
    {"FONT_TODAYINFO", &AppSettings::m_fontTodayInfo},
    {"FONT_TODAYINFODISP", &AppSettings::m_fontTodayInfoDisp},
    {"FONT_MONTHOPERATOR", &AppSettings::m_fontMonthOperator},
    {"FONT_MONTH", &AppSettings::m_fontMonth},
};

constexpr const char* kDisp = "DISP";
constexpr const char* kColor = "COLOR";

}  // namespace

AppSettings::AppSettings() = default;
AppSettings::~AppSettings() = default;

void AppSettings::Load()
{
    CProfile profile;
    Load(profile);
}

bool AppSettings::Save()
{
    CProfile profile;
    return Save(profile);
}

void AppSettings::Load(CProfile& profile)
{
    // One read of the file serves every key.
    const bool ownBatch = !profile.InBatch();
    // A batch the caller opened is left open at the end too, so that several records can share one
    // pass over the file.
    if (ownBatch) {
        profile.BeginBatch();
    }
    for (const FlagKey& k : kFlagKeys) {
        profile.ReadBool(k.section, k.key, this->*k.field, k.defaultValue);
    }
    profile.ReadIntText(kDisp, "X", m_x, 0);
    profile.ReadIntText(kDisp, "Y", m_y, 0);
    profile.ReadDouble(kDisp, "SIZE", m_size, kDefaultSize);
    // From here on m_size lies between kMinUsableSize and kMaxSize, and a later Save writes the
    // corrected value: a stored 50 becomes 10 in the file as well.
    m_size = UsableSize(m_size);
    profile.GetInt(kDisp, "ALPHA", m_alpha, kDefaultAlpha);
    profile.ReadBool(kDisp, "TODAYMARK", m_todayMark, false);
    profile.ReadBool(kDisp, "KEEPLAYOUT", m_keepLayout, false);
    // Must come after the flag loop, because the test that follows needs m_foreground as the file
    // gives it.
    profile.ReadBool(kDisp, "BELOW", m_below, false);
    if (m_foreground)
        m_below = false;  // a hand-made file with both keeps the band the window had before BELOW
    profile.GetInt(kDisp, "WEEKSTART", m_weekStart, 0);
    profile.ReadBool(kDisp, "WEEKNUMBERS", m_weekNumbers, false);
    profile.ReadBool(kDisp, "NOTIFY", m_notify, false);
    for (const ColorKey& k : kColorKeys) {
        profile.ReadInt(kColor, k.key, this->*k.field, k.defaultValue);
    }
    for (const FontSection& f : kFontSections) {
        (this->*f.field).Load(profile, f.section);
    }
    if (ownBatch) {
        profile.CommitBatch();  // nothing was written: the file is not touched
    }
}

bool AppSettings::Save(CProfile& profile)
{
    // Every key goes into one copy of the file, which replaces the file once: the file holds
    // either the whole new record or, when the write fails, its old content.
    const bool ownBatch = !profile.InBatch();
    // As in Load, only the call that opens the batch may commit it.
    if (ownBatch) {
        profile.BeginBatch();
    }
    for (const FlagKey& k : kFlagKeys) {
        profile.WriteBool(k.section, k.key, this->*k.field);
    }
    profile.WriteInt(kDisp, "X", m_x);
    profile.WriteInt(kDisp, "Y", m_y);
    profile.WriteDouble(kDisp, "SIZE", m_size);
    profile.WriteInt(kDisp, "ALPHA", m_alpha);
    profile.WriteBool(kDisp, "TODAYMARK", m_todayMark);
    profile.WriteBool(kDisp, "KEEPLAYOUT", m_keepLayout);
    profile.WriteBool(kDisp, "BELOW", m_below);
    profile.WriteInt(kDisp, "WEEKSTART", m_weekStart);
    profile.WriteBool(kDisp, "WEEKNUMBERS", m_weekNumbers);
    profile.WriteBool(kDisp, "NOTIFY", m_notify);
    for (const ColorKey& k : kColorKeys) {
        profile.WriteColor(kColor, k.key, this->*k.field);
    }
    for (const FontSection& f : kFontSections) {
        (this->*f.field).Save(profile, f.section);
    }
    // Inside a caller's batch this returns true before anything has reached the disk; whether the
    // write succeeded is known only from the caller's own CommitBatch. The short circuit also
    // keeps this call from committing that batch early.
    return !ownBatch || profile.CommitBatch();
}

AppSettings::WindowState AppSettings::GetWindowState() const
{
    // The values are matched to WindowState by position, so their order must follow its
    // declaration. Two flags swapped here would still compile and end up under each other's keys.
    return {m_x, m_y, m_foreground, m_backTransparent, m_zoomTop, m_zoomBottom, m_zoomRight, m_fixed, m_size, m_alpha,
            m_below};
}

bool AppSettings::SaveWindowState(const WindowState& state, const WindowState* stored)
{
    CProfile profile;
    return SaveWindowState(profile, state, stored);
}

bool AppSettings::SaveWindowState(CProfile& profile, const WindowState& state, const WindowState* stored)
{
    const bool ownBatch = !profile.InBatch();
    if (ownBatch) {
        profile.BeginBatch();
    }
    // Takes a pointer to any member, so one test serves the bool, int and double fields. If only x
    // moved, from 100 to 140, X is the single key written; with no stored state every key counts
    // as changed.
    const auto changed = [stored](auto WindowState::*field, const WindowState& now) {
        return stored == nullptr || !(stored->*field == now.*field);
    };
    // kFlagKeys cannot be used here, as its pointers are to members of AppSettings and not of
    // WindowState.
    const struct {
        const char* key;
        bool WindowState::*field;
    } flags[] = {{"FOREGROUND", &WindowState::foreground}, {"BACKTRPRCY", &WindowState::backTransparent},
                 {"ZOOMTOP", &WindowState::zoomTop},       {"ZOOMBTM", &WindowState::zoomBottom},
                 {"ZOOMRIGHT", &WindowState::zoomRight},   {"FIX", &WindowState::fixed}};
    for (const auto& flag : flags) {
        if (changed(flag.field, state)) {
            profile.WriteBool(kDisp, flag.key, state.*flag.field);
        }
    }
    if (changed(&WindowState::x, state)) {
        profile.WriteInt(kDisp, "X", state.x);
    }
    if (changed(&WindowState::y, state)) {
        profile.WriteInt(kDisp, "Y", state.y);
    }
    if (changed(&WindowState::size, state)) {
        profile.WriteDouble(kDisp, "SIZE", state.size);
    }
    if (changed(&WindowState::alpha, state)) {
        profile.WriteInt(kDisp, "ALPHA", state.alpha);
    }
    // Compared apart from FOREGROUND: a window that went from top-most to below differs in both
    // fields, so both keys are written in the same batch and the file does not end up with both
    // set.
    if (changed(&WindowState::below, state)) {
        profile.WriteBool(kDisp, "BELOW", state.below);
    }
    return !ownBatch || profile.CommitBatch();
}

// Turning it off leaves m_below alone, so both flags may be off but the setters do not leave both
// on.
void AppSettings::SetForeground(bool on)
{
    m_foreground = on;
    if (on)
        m_below = false;
}

void AppSettings::SetBelow(bool on)
{
    m_below = on;
    if (on)
        m_foreground = false;
}

// The finite test is needed because a NaN compares false with both limits and would otherwise be
// returned as it is. Infinity gives the default too, not the maximum. So 0.05, which is under one
// twelfth, gives 1.0, while 2.5 stays and 25 gives 10.
double AppSettings::UsableSize(double stored)
{
    // A window scaled to nothing is never mapped, and one scaled without bound takes gigabytes:
    // neither can be undone from the window itself.
    if (!std::isfinite(stored) || stored < kMinUsableSize)
        return kDefaultSize;
    return stored > kMaxSize ? kMaxSize : stored;
}

void AppSettings::CopyFrom(const AppSettings& other)
{
    if (&other == this) {
        return;
    }
    for (const FontSection& f : kFontSections) {
        (this->*f.field).CopyFrom(other.*f.field);
    }
    for (const FlagKey& k : kFlagKeys) {
        this->*k.field = other.*k.field;
    }
    // These fields are in no table: a new one must be added here by hand as well as in Load and
    // Save, or a working copy would lose it.
    m_size = other.m_size;
    m_alpha = other.m_alpha;
    m_todayMark = other.m_todayMark;
    m_keepLayout = other.m_keepLayout;
    // Copied directly and not through SetBelow, since m_foreground came over in the flag loop and
    // the pair is taken as the other record holds it.
    m_below = other.m_below;
    m_weekStart = other.m_weekStart;
    m_weekNumbers = other.m_weekNumbers;
    m_notify = other.m_notify;
    for (const ColorKey& k : kColorKeys) {
        this->*k.field = other.*k.field;
    }
    // The position is copied as well, so copying a working copy back also brings back the corner
    // it holds.
    m_x = other.m_x;
    m_y = other.m_y;
}
