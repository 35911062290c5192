// The widget of an edit control: a plain text field that takes only what code page 932 holds.

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include "platform/controls.h"
#include "platform/window_widgets_qt.h"

// A plain text field that stays on one width without wrapping or scroll bars and lets in only
// characters code page 932 can hold. Text reaches it by three routes, each with its own filter:
// typed keys, input method commits and pasted or dropped data. Each route beeps when something is
// refused. Changes that pass end in textChanged, where the constructor's handler counts them and
// tells the parent with EN_CHANGE, unless the program itself is setting the text.
EditWidget::EditWidget(CWindow::Impl* impl, QWidget* parent) : QPlainTextEdit(parent)
{
    RegisterWidget(this, impl);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(true);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (impl->exStyle & WS_EX_CLIENTEDGE) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
    } else if (impl->style & WS_BORDER) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        ++m_changes;
        // The counter above has already moved, so text set by SetTextQuietly still counts as a
        // change; only the notification is held back. This works because textChanged arrives while
        // setPlainText is still running.
        if (m_settingText)
            return;
        if (CWindow::Impl* self = ImplOfWidget(this))
            NotifyParent(self, EN_CHANGE);
    });
}

EditWidget::~EditWidget() { UnregisterWidget(this); }

void EditWidget::SetTextQuietly(const QString& text)
{
    m_settingText = true;
    setPlainText(text);
    m_settingText = false;
}

void EditWidget::InsertFiltered(const QString& text)
{
    QString normalised = text;
    // The pair goes first: "a\r\nb" becomes "a\nb", while replacing the lone '\r' first would
    // leave two line breaks.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    bool refused = false;
    const QString accepted = FilterCp932(normalised, &refused);
    if (refused)
        QApplication::beep();
    if (!accepted.isEmpty())
        textCursor().insertText(accepted);
}

bool EditWidget::event(QEvent* event)
{
    CWindow::Impl* impl = ImplOfWidget(this);
    if (!impl)
        return QPlainTextEdit::event(event);
    ImplRef ref(impl);
    if (RouteCommonEvent(impl, this, event))
        return true;
    return QPlainTextEdit::event(event);
}

void EditWidget::keyPressEvent(QKeyEvent* event)
{
    bool refused = false;
    FilterCp932(event->text(), &refused);
    if (refused) {
        QApplication::beep();  // the character could not be saved, so it is not taken
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void EditWidget::inputMethodEvent(QInputMethodEvent* event)
{
    bool refused = false;
    const QString commit = FilterCp932(event->commitString(), &refused);
    if (!refused) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QApplication::beep();
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    // The rebuilt event carries the replacement range along, as the accepted part must still
    // replace the text the original commit meant to replace.
    filtered.setCommitString(commit, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&filtered);
    event->accept();
}

void EditWidget::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText())
        InsertFiltered(source->text());
}
