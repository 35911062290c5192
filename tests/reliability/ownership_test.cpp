// Every class of ours that owns something through a pointer or a handle (a native window, a
// font, a brush, a bitmap, an icon, a menu, a lock on the application object, a child object)
// can be neither copied nor copy-assigned: a copy would free what it owns a second time. The
// compiler checks it here; nothing runs.

#include <type_traits>

#include "app/calendar_app.h"
#include "gadget/cpu_meter.h"
#include "windows/dlg_calendar.h"
#include "windows/tray_icon.h"
#include "windows/month_page.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/draw_context.h"
#include "platform/gdi.h"
#include "platform/popup_menu.h"
#include "windows/dlg_icon_view.h"
#include "windows/dlg_input.h"
#include "settings/app_settings.h"
#include "windows/dlg_status.h"
#include "settings/font_spec.h"
#include "settings/profile.h"

namespace {

template <typename... T>
constexpr bool kNoneCopyable = ((!std::is_copy_constructible_v<T> && !std::is_copy_assignable_v<T>) && ...);

static_assert(kNoneCopyable<CWindow, CDialog, CStatic, CButton, CEdit, CTrackbar, CToolTip, CDrawContext,
                            CPaintContext, CBrush, CBitmap, CPopupMenu, CApplication, CCalendarApp>,
              "platform objects that own native resources");
static_assert(kNoneCopyable<CDlgCalendar, CDlgInput, CDlgStatus, CDlgIconView, CTrayIcon, CCpuMeter, CMonthPage,
                            FontSpec, CProfile, AppSettings>,
              "program objects that own windows, fonts, icons or files");

}  // namespace
