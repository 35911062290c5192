#include "controls/dlg_base.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "controls/window_style.h"

namespace {

// One snapping step: top before bottom, left before right, strict comparisons. The differences
// are taken in 64 bits: a window far outside must snap back, not overflow.
Point SnapStep(const Rect& window, const Rect& area, int distance)
{
    using Wide = std::int64_t;
    Point p = window.TopLeft();
    if (Wide{window.top} - area.top < distance)
        p.y = area.top;
    else if (Wide{area.bottom} - window.bottom < distance)
        p.y = static_cast<std::int32_t>(Wide{area.bottom} - (Wide{window.bottom} - window.top));
    if (Wide{window.left} - area.left < distance)
        p.x = area.left;
    else if (Wide{area.right} - window.right < distance)
        p.x = static_cast<std::int32_t>(Wide{area.right} - (Wide{window.right} - window.left));
    return p;
}

}  // namespace

Point SnapToEdges(const Rect& window, const Rect& area, int distance)
{
    // A step can leave the window beyond the opposite edge (a window larger than the area
    // snapped to the bottom or right); the move that follows snaps it again. The steps settle
    // after two moves for any positive distance; the bound keeps a zero or negative distance,
    // for which an oversized window would go back and forth, from looping.
    Rect r = window;
    for (int step = 0; step < 3; ++step) {
        const Point p = SnapStep(r, area, distance);
        if (p == r.TopLeft())
            break;
        r.MoveTo(p.x, p.y);
    }
    return r.TopLeft();
}

const MessageEntry CDlgBase::kEntries[] = {
    msg::CtlColor<&CDlgBase::OnCtlColor>(),
    msg::Move<&CDlgBase::OnMove>(),
    msg::Raw<&CDlgBase::OnKickIdle>(WM_KICKIDLE),
};
const MessageTable CDlgBase::kMessageTable = {&CDialog::kMessageTable, kEntries, std::size(kEntries)};

CDlgBase::CDlgBase(int templateId, CWindow* parent)
    : CDialog(templateId, parent), m_backColor(GetSysColor(COLOR_BTNFACE))
{
    m_brush.CreateSolidBrush(m_backColor);
}

CDlgBase::~CDlgBase() = default;  // m_brush deletes its brush

bool CDlgBase::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A window created again comes back with the state stored before.
    SetTopMost(m_topMost);
    PlaceOnDesktop(m_below);
    SetLayered(m_layered);
    SetAlpha(m_alpha);
    return true;
}

void CDlgBase::SetTopMost(bool topMost)
{
    PlaceTopMost(topMost);
    if (IsWindow() && IsWindowVisible())
        SetActiveWindow();
}

void CDlgBase::PlaceTopMost(bool topMost)
{
    m_topMost = topMost;
    if (IsWindow())
        SetTopMostBand(topMost);
}

void CDlgBase::PlaceOnDesktop(bool below)
{
    m_below = below;
    if (IsWindow())
        SetBottomBand(below);
}

void CDlgBase::SetLayered(bool layered)
{
    m_layered = layered;
    if (IsWindow())
        SetLayeredStyle(*this, layered);
}

void CDlgBase::SetAlpha(int alpha)
{
    m_alpha = std::clamp(alpha, 0, 255);
    if (IsWindow())
        ApplyAlpha(*this, m_alpha);
}

void CDlgBase::SetColorKey(Color key)
{
    if (IsWindow())
        ApplyColorKey(*this, key);
}

void CDlgBase::HideFromTaskbar()
{
    if (IsWindow())
        SetToolWindowStyle(*this);
}

void CDlgBase::SetBackColor(Color color)
{
    m_backColor = color;
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(color);
    if (IsWindow())
        Invalidate(true);
}

void CDlgBase::EnableEdgeSnap(bool on, int distance, const Rect& area)
{
    m_snapOn = on;
    if (on) {
        m_snapDistance = distance;
        m_snapArea = area;
    }
}

void CDlgBase::SnapToEdges()
{
    if (!IsWindow() || m_snapping)
        return;
    Rect window;
    GetWindowRect(window);
    const Point p = ::SnapToEdges(window, m_snapArea, m_snapDistance);
    // The move notifies again; the position is already settled, so that notice is not snapped.
    m_snapping = true;
    MoveWindow(p.x, p.y, window.Width(), window.Height(), true);
    m_snapping = false;
}

LResult CDlgBase::HitTestAsCaption(Point screen)
{
    const LResult answer = DefWindowProc(WM_NCHITTEST, 0, msg::LParamFromPoint(screen));
    return answer == HTCLIENT ? HTCAPTION : answer;
}

BrushHandle CDlgBase::OnCtlColor(CDrawContext& /*dc*/, CWindow* /*control*/, unsigned kind)
{
    const auto answer = reinterpret_cast<BrushHandle>(Default());
    return kind == CTLCOLOR_DLG ? m_brush.GetSafeHandle() : answer;
}

void CDlgBase::OnMove(int /*x*/, int /*y*/)
{
    Default();
    if (m_snapOn)
        SnapToEdges();
}

LResult CDlgBase::OnKickIdle(WParam /*wParam*/, LParam /*lParam*/)
{
    UpdateDialogControls(this, false);
    return 0;
}
