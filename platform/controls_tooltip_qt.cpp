// The tooltip control: one tool per child window, shown by Qt's own tooltips. Qt follows the
// mouse over every widget by itself, so relayed mouse messages are not needed (RelayEvent does
// nothing), and the balloon style looks like any other tooltip.

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "os/cp932.h"
#include "platform/controls.h"
#include "platform/window_internal_qt.h"

struct CToolTip::Impl {
    struct Tool {
        CWindow* window;
        QPointer<QWidget> widget;
        std::string text;  // code page 932
    };
    bool created = false;
    bool active = true;
    std::vector<Tool> tools;

    // A tool counts while its window is still the window it was added for.
    static bool Alive(const Tool& tool) { return tool.widget && WindowOfWidget(tool.widget) == tool.window; }

    void Show(const Tool& tool) const
    {
        if (Alive(tool))
            tool.widget->setToolTip(active ? QtTextOf(tool.text) : QString());
    }
};

CToolTip::CToolTip() : m_impl(std::make_unique<Impl>()) {}

CToolTip::~CToolTip()
{
    DestroyWindow();
}

bool CToolTip::Create(CWindow* parent, std::uint32_t /*style*/)
{
    if (m_impl->created || !parent || !parent->IsWindow())
        return false;
    m_impl->created = true;
    m_impl->active = true;
    return true;
}

void CToolTip::DestroyWindow()
{
    for (const Impl::Tool& tool : m_impl->tools) {
        if (Impl::Alive(tool))
            tool.widget->setToolTip(QString());
    }
    m_impl->tools.clear();
    m_impl->created = false;
}

bool CToolTip::IsWindow() const { return m_impl->created; }

void CToolTip::Activate(bool active)
{
    m_impl->active = active;
    for (const Impl::Tool& tool : m_impl->tools)
        m_impl->Show(tool);
}

bool CToolTip::AddTool(CWindow* tool, std::string_view textCp932)
{
    QWidget* widget = NativeWidget(tool);
    if (!m_impl->created || !widget)
        return false;
    auto& tools = m_impl->tools;
    tools.erase(std::remove_if(tools.begin(), tools.end(), [tool](const Impl::Tool& t) { return t.window == tool; }),
                tools.end());
    tools.push_back({tool, widget, EllipsizeCp932(textCp932, kMaxTextBytes)});
    m_impl->Show(tools.back());
    return true;
}

int CToolTip::ToolCount() const { return static_cast<int>(m_impl->tools.size()); }

std::string CToolTip::ToolText(const CWindow* tool) const
{
    for (const Impl::Tool& t : m_impl->tools) {
        if (t.window == tool && Impl::Alive(t))
            return t.text;
    }
    return {};
}

void CToolTip::RelayEvent(const Message& /*msg*/) {}
