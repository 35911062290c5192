// CDialog: windows built from the templates of res/, modal runs as nested event loops, modeless
// owned windows, control binding and the command-state updates.

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/font_qt.h"
#include "platform/gdi.h"
#include "platform/modal_run_internal.h"
#include "platform/modal_test_internal.h"
#include "platform/resources.h"
#include "platform/window_internal_qt.h"

namespace {

// Templates are laid out for a 96-dpi screen, whatever the screen says, so that every window
// has the same size everywhere.
constexpr int kTemplateDpi = 96;

int MulDiv(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

LOGFONTA TemplateLogFont(const char* faceUtf8, int pointSize)
{
    LOGFONTA lf{};
    lf.lfHeight = -MulDiv(pointSize, kTemplateDpi, 72);
    lf.lfWeight = kWeightNormal;
    lf.lfCharSet = 128;  // Shift-JIS
    const std::string face = Cp932OfUtf8(faceUtf8);
    std::strncpy(lf.lfFaceName, face.c_str(), sizeof(lf.lfFaceName) - 1);
    return lf;
}

// Average character width and character height of a template font. The height is the font's em
// height: the faces the templates name are exactly one em tall, and their substitutes' larger
// line height would otherwise stretch every window.
Size BaseUnitsOf(const LOGFONTA& lf)
{
    const int height = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    if (!QGuiApplication::instance())
        return {std::max(1, height / 2), std::max(1, height)};
    const QFontMetrics metrics(QFontFromLogFont(lf));
    return {std::max(1, metrics.averageCharWidth()), std::max(1, height)};
}

Rect MapWithUnits(const Rect& du, Size base)
{
    return {MulDiv(du.left, base.cx, 4), MulDiv(du.top, base.cy, 8), MulDiv(du.right, base.cx, 4),
            MulDiv(du.bottom, base.cy, 8)};
}

WindowKind KindOf(ControlClass cls)
{
    switch (cls) {
    case ControlClass::Static: return WindowKind::Static;
    case ControlClass::Button: return WindowKind::Button;
    case ControlClass::Edit: return WindowKind::Edit;
    case ControlClass::Trackbar: return WindowKind::Trackbar;
    }
    return WindowKind::Static;
}

std::unique_ptr<CWindow> NewDefaultObject(WindowKind kind)
{
    switch (kind) {
    case WindowKind::Button: return std::make_unique<CButton>();
    case WindowKind::Edit: return std::make_unique<CEdit>();
    case WindowKind::Trackbar: return std::make_unique<CTrackbar>();
    default: return std::make_unique<CStatic>();
    }
}

// The window of the program the user works in when it is one that main owns, else main.
CWindow* ActiveOwnedWindow(CWindow* main)
{
    CWindow::Impl* mainImpl = TopLevelImpl(ImplOfWindow(main));
    QWidget* active = QApplication::activeWindow();
    CWindow::Impl* impl = active ? ImplOfWidget(active) : nullptr;
    if (mainImpl && impl && impl != mainImpl && impl->IsTopLevel() && impl->window && impl->owner == mainImpl->widget &&
        active->isVisible() && active->isEnabled())
        return impl->window;
    return main;
}

}  // namespace

const MessageEntry CDialog::kEntries[] = {
    msg::Command<&CDialog::OnOK>(IDOK),
    msg::Command<&CDialog::OnCancel>(IDCANCEL),
};
const MessageTable CDialog::kMessageTable = {&CWindow::kMessageTable, kEntries, std::size(kEntries)};

CDialog::CDialog(int templateId, CWindow* parent) : m_templateId(templateId), m_parentAtConstruction(parent) {}

CDialog::~CDialog()
{
    DestroyWindow();
}

Size CDialog::DialogBaseUnits(const char* faceUtf8, int pointSize)
{
    return BaseUnitsOf(TemplateLogFont(faceUtf8, pointSize));
}

Rect CDialog::MapDialogRect(const Rect& dialogUnits) const
{
    if (CWindow::Impl* impl = GetImpl(); impl && impl->baseUnits.cx > 0)
        return MapWithUnits(dialogUnits, impl->baseUnits);
    const DialogTemplate* t = FindDialogTemplate(m_templateId);
    const Size base = t ? DialogBaseUnits(t->fontFace, t->pointSize) : Size{6, 12};
    return MapWithUnits(dialogUnits, base);
}

bool CDialog::CreateFromTemplate(CWindow* owner)
{
    const DialogTemplate* t = FindDialogTemplate(m_templateId);
    if (!t || IsWindow())
        return false;
    m_defaultControls.clear();

    const LOGFONTA lf = TemplateLogFont(t->fontFace, t->pointSize);
    FontHandle font = CreateFontIndirect(lf);
    const Size base = BaseUnitsOf(lf);

    // The template gives the client area; the window adds the frame drawn around it. Its
    // position is relative to the owner's client area.
    CWindow::Impl* ownerImpl = TopLevelImpl(ImplOfWindow(owner));
    const QPoint origin = ownerImpl ? ownerImpl->ClientOriginOnScreen() : QPoint(0, 0);
    const Rect client = MapWithUnits({0, 0, t->cx, t->cy}, base);
    const Rect place = MapWithUnits({t->x, t->y, t->x, t->y}, base);
    const bool framed = (t->style & WS_CAPTION) != WS_CAPTION && (t->style & (DS_MODALFRAME | WS_DLGFRAME));
    const int frame = framed ? 3 : 0;
    const QRect windowRect(origin.x() + place.left, origin.y() + place.top, client.Width() + 2 * frame,
                           client.Height() + 2 * frame);

    CWindow::Impl* impl = CreateTopLevelImpl(t->style & ~WS_VISIBLE, t->exStyle, ownerImpl, windowRect,
                                             Cp932OfUtf8(t->caption));
    impl->ownedFont = font;
    impl->font = font;
    impl->baseUnits = base;
    if (font)
        impl->widget->setFont(QFontOf(font));
    AttachImpl(impl);

    for (std::size_t i = 0; i < t->controlCount; ++i) {
        const ControlTemplate& c = t->controls[i];
        const Rect r = MapWithUnits({c.x, c.y, c.x + c.cx, c.y + c.cy}, base);
        const WindowKind kind = KindOf(c.cls);
        std::unique_ptr<CWindow> owned = NewDefaultObject(kind);
        CWindow* object = owned.get();
        CWindow::Impl* control = CreateChildImpl(kind, impl, c.id, c.style | WS_CHILD, c.exStyle,
                                                 QRect(r.left, r.top, r.Width(), r.Height()), Cp932OfUtf8(c.text));
        object->AttachImpl(control);
        m_defaultControls.push_back(std::move(owned));
        if (kind == WindowKind::Static && c.imageId != 0) {
            const std::uint32_t type = c.style & SS_TYPEMASK;
            if (type == SS_BITMAP) {
                auto bitmap = std::make_unique<CBitmap>();
                if (bitmap->LoadBitmap(c.imageId)) {
                    static_cast<CStatic*>(object)->SetBitmap(bitmap->GetSafeHandle());
                    control->ownedBitmap = std::move(bitmap);
                }
            } else if (type == SS_ICON) {
                const int size = GetSystemMetrics(SM_CXICON);
                if (IconHandle icon = LoadIconResource(c.imageId, size, size)) {
                    control->ownedIcon = icon;
                    static_cast<CStatic*>(object)->SetIcon(icon);
                }
            }
        }
    }

    if (OnInitDialog() && IsWindow()) {
        // The focus starts on the first control that takes it.
        for (CWindow::Impl* child : ChildImpls(GetImpl())) {
            if ((child->style & WS_TABSTOP) && !child->widget->isHidden() && child->widget->isEnabled()) {
                child->widget->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    return IsWindow();
}

bool CDialog::Create(CWindow* owner)
{
    CWindow* chosen = owner ? owner : m_parentAtConstruction;
    if (!CreateFromTemplate(chosen))
        return false;
    const DialogTemplate* t = FindDialogTemplate(m_templateId);
    if (t && (t->style & WS_VISIBLE))
        ShowWindow(SW_SHOW);
    return true;
}

int CDialog::DoModal()
{
    if (m_inModal || IsWindow() || !QGuiApplication::instance())
        return -1;
    if (ProgramEnding()) {
        // Its run would end before it starts: the window is not even made.
        m_modalResult = IDCANCEL;
        return m_modalResult;
    }
    // Without a parent the run is owned as the classic platform owns it: by the main window's
    // owned window the user is working in (the active one), else by the main window. The owner
    // and the main window are disabled during the run, whether the owner was given or found.
    CWindow* owner = m_parentAtConstruction;
    CApplication* app = CApplication::Instance();
    CWindow* main = app ? app->MainWindow() : nullptr;
    if (!main || main == this || !main->IsWindow())
        main = nullptr;
    if (!owner && main)
        owner = ActiveOwnedWindow(main);
    m_modalResult = 0;
    m_inModal = true;
    if (!CreateFromTemplate(owner)) {
        m_inModal = false;
        return -1;
    }

    std::vector<QPointer<QWidget>> disabled;
    for (CWindow* blocked : {owner, main}) {
        CWindow::Impl* blockedImpl = TopLevelImpl(ImplOfWindow(blocked));
        if (blockedImpl && blockedImpl->window && blockedImpl->window->IsWindowEnabled() &&
            blockedImpl->window != this) {
            blockedImpl->window->EnableWindow(false);
            disabled.emplace_back(blockedImpl->widget);
        }
    }
    CWindow::Impl* ownerImpl = TopLevelImpl(ImplOfWindow(owner));
    QPointer<QWidget> ownerWidget = ownerImpl ? ownerImpl->widget : nullptr;

    ModalRunScope run([this] { EndDialog(IDCANCEL); });
    if (run.Refused()) {
        // The program is ending: the run ends before it starts, as cancelled.
        m_modalResult = IDCANCEL;
        m_inModal = false;
    }
    if (m_inModal && IsWindow()) {
        // Modal to the owner's windows only, as the standard dialogs: the notification-area icon
        // and its menu stay usable.
        if (ownerWidget)
            GetImpl()->widget->setWindowModality(Qt::WindowModal);
        ShowWindow(SW_SHOWNORMAL);
        QEventLoop loop;
        if (CWindow::Impl* impl = GetImpl())
            impl->modalLoop = &loop;
        PushModalRun(this);
        modal_test::OnDialogModalRun(this);
        if (m_inModal && IsWindow())
            loop.exec();
        PopModalRun(this);
        if (CWindow::Impl* impl = GetImpl())
            impl->modalLoop = nullptr;
    }
    m_inModal = false;

    for (const QPointer<QWidget>& widget : disabled) {
        if (CWindow* window = widget ? WindowOfWidget(widget) : nullptr)
            window->EnableWindow(true);
    }
    if (ownerWidget && ownerWidget->isVisible()) {
        if (CWindow* ownerWindow = WindowOfWidget(ownerWidget))
            ownerWindow->SetActiveWindow();
    }
    DestroyWindow();
    return m_modalResult;
}

void CDialog::EndDialog(int result)
{
    m_modalResult = result;
    if (m_inModal) {
        m_inModal = false;
        if (CWindow::Impl* impl = GetImpl(); impl && impl->modalLoop)
            impl->modalLoop->exit(0);
        return;
    }
    ShowWindow(SW_HIDE);
}

bool CDialog::OnInitDialog()
{
    DoDataExchange();
    return true;
}

void CDialog::DoDataExchange() {}

bool CDialog::BindControl(int id, CWindow& member)
{
    for (CWindow::Impl* child : ChildImpls(GetImpl())) {
        if (child->id != id)
            continue;
        CWindow* previous = child->window;
        if (previous == &member)
            return true;
        member.AttachImpl(child);
        auto it = std::find_if(m_defaultControls.begin(), m_defaultControls.end(),
                               [previous](const std::unique_ptr<CWindow>& object) { return object.get() == previous; });
        if (it != m_defaultControls.end())
            m_defaultControls.erase(it);
        return true;
    }
    return false;
}

void CDialog::OnOK() { EndDialog(IDOK); }
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::UpdateDialogControls(CWindow* target, bool disableIfNoHandler)
{
    if (!target || !IsWindow())
        return;
    // Handlers may change the controls; each one is looked up again before its turn.
    std::vector<QPointer<QWidget>> controls;
    for (CWindow::Impl* child : ChildImpls(GetImpl()))
        controls.emplace_back(child->widget);
    for (const QPointer<QWidget>& widget : controls) {
        CWindow::Impl* child = widget ? ImplOfWidget(widget) : nullptr;
        if (!child || !child->window)
            continue;
        const int id = child->id & 0xFFFF;
        if (id == 0 || id == 0xFFFF)
            continue;  // controls without a number
        ImplRef keep(child);
        CCommandState state(child->window, id);
        target->SendMessage(kMsgUpdateCommand, 0, reinterpret_cast<LParam>(&state));
        if (!state.Handled() && disableIfNoHandler && child->window)
            child->window->EnableWindow(false);
    }
}

LResult CDialog::DefWindowProc(std::uint32_t msg, WParam wParam, LParam lParam)
{
    if (msg == WM_CLOSE) {
        // A dialog asked to close cancels, as Esc does.
        SendMessage(WM_COMMAND, static_cast<WParam>(IDCANCEL), 0);
        return 0;
    }
    return CWindow::DefWindowProc(msg, wParam, lParam);
}
