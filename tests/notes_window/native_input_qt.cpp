// The Qt side of the input-window tests: real key and input-method events delivered to
// the widgets behind windows, and the text an edit widget shows. Kept in a file of its own
// because Qt's headers need UTF-8 literals (this file hands no text to the program).

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

#include "notes_fixture.h"
#include "os/cp932.h"
#include "platform/window_impl_qt.h"

QWidget* ClientWidgetOf(const CWindow* window)
{
    return ClientWidget(window);
}

QWidget* OuterWidgetOf(const CWindow* window)
{
    return NativeWidget(window);
}

void PressKey(const CWindow* window, Key key)
{
    QWidget* top = NativeWidget(window);
    if (!top)
        return;
    QWidget* target = top->focusWidget() ? top->focusWidget() : top;
    const int qtKey = key == Key::Escape ? Qt::Key_Escape : key == Key::Delete ? Qt::Key_Delete : Qt::Key_Return;
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
    ProcessEvents();
}

bool ShownEditText(const CWindow* edit, std::string& cp932)
{
    cp932.clear();
    QWidget* widget = NativeWidget(edit);
    if (!widget)
        return false;
    QString shown = widget->property("plainText").toString();
    shown.replace(u'\n', QStringLiteral("\r\n"));
    const QByteArray utf8 = shown.toUtf8();
    return Utf8ToCp932(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), cp932);
}

bool AcceptsInputMethod(const CWindow* edit)
{
    QWidget* widget = NativeWidget(edit);
    if (!widget)
        return false;
    QWidget* target = widget->focusProxy() ? widget->focusProxy() : widget;
    // The question the desktop's input method asks before it composes into a widget.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(target, &query);
    return query.value(Qt::ImEnabled).toBool();
}

void CommitInputMethodText(const CWindow* edit, const std::u16string& utf16)
{
    QWidget* widget = NativeWidget(edit);
    if (!widget)
        return;
    widget->setFocus();
    QWidget* target = widget->focusProxy() ? widget->focusProxy() : widget;
    // A composition first shows a pre-edit string, then commits it.
    const QString text = QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
    QInputMethodEvent preedit(text, {});
    QCoreApplication::sendEvent(target, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(target, &commit);
    ProcessEvents();
}
