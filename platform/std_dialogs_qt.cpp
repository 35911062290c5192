// Message box and colour chooser on Qt's dialogs, with the Japanese button texts of the rest of
// the interface. Both run their own nested loop (timers and posted messages keep flowing) and
// take a queued test answer when there is one.

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "platform/dialog.h"
#include "platform/draw_context_qt.h"
#include "platform/gdi_qt.h"
#include "platform/modal_run_internal.h"
#include "platform/modal_test_internal.h"
#include "platform/std_dialogs.h"
#include "platform/std_dialogs_qt.h"
#include "platform/window_impl_qt.h"
#include "platform/x11_window.h"

namespace {

constexpr unsigned kButtonMask = 0x000F;
constexpr unsigned kIconMask = 0x00F0;
constexpr unsigned kDefaultButtonMask = 0x0F00;
constexpr unsigned kDefaultButton2 = 0x0100;

// Ctrl+C copies the whole box as text (title, message and buttons between dashed lines), as
// the message boxes of the classic desktop do, so that a message naming a file can be pasted
// into a report or a terminal.
void AddCopyShortcut(QMessageBox& box)
{
    auto* copy = new QAction(&box);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(copy, &QAction::triggered, &box, [&box] {
        const QString line = QStringLiteral("---------------------------\n");
        QStringList buttons;
        for (QAbstractButton* b : box.buttons())
            buttons << b->text();
        QGuiApplication::clipboard()->setText(line + box.windowTitle() + u'\n' + line + box.text() + u'\n' + line +
                                              buttons.join(QStringLiteral("   ")) + u'\n' + line);
    });
    box.addAction(copy);
}

}  // namespace

QWidget* DialogParentOf(CWindow* owner)
{
    QWidget* widget = owner ? NativeWidget(owner) : nullptr;
    return widget ? widget->window() : nullptr;
}

void PrepareOwnedDialog(QDialog& dialog, QWidget* owner)
{
    if (!owner)
        return;
    dialog.setWindowModality(Qt::WindowModal);
    X11SetOwner(&dialog, owner);
}

int MessageBox(CWindow* owner, std::string_view textCp932, unsigned type)
{
    EnsureToolkit();  // the second-instance message comes before any window exists
    modal_test::Answer answer = modal_test::internal::BeginRun(modal_test::Kind::MessageBox);

    // The box lives on the heap: its owner may be destroyed while it is open (the program ended
    // from the notification-area menu), and takes the box with it.
    QPointer<QMessageBox> guard = new QMessageBox(DialogParentOf(owner));
    QMessageBox& box = *guard;
    PrepareOwnedDialog(box, box.parentWidget());
    box.setWindowTitle(QStringFromCp932(CApplication::AppTitle()));
    box.setTextFormat(Qt::PlainText);  // a path or a note is never taken for markup
    box.setText(QStringFromCp932(textCp932));
    switch (type & kIconMask) {
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    default:
        break;
    }

    const bool yesNo = (type & kButtonMask) == MB_YESNO;
    QAbstractButton* yes = nullptr;
    QAbstractButton* no = nullptr;
    QAbstractButton* ok = nullptr;
    if (yesNo) {
        yes = box.addButton(QString::fromUtf8("はい"), QMessageBox::YesRole);
        no = box.addButton(QString::fromUtf8("いいえ"), QMessageBox::NoRole);
        box.setDefaultButton(static_cast<QPushButton*>((type & kDefaultButtonMask) == kDefaultButton2 ? no : yes));
        box.setEscapeButton(no);  // Esc or closing the box is a No, never a Yes
    } else {
        ok = box.addButton(QString::fromUtf8("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(static_cast<QPushButton*>(ok));
        box.setEscapeButton(ok);
    }

    AddCopyShortcut(box);

    int answered = 0;
    if (answer) {
        const std::string text(textCp932);
        modal_test::internal::RunWhenShown(&box, [&box, &answered, &answer, text, type, yesNo]() {
            modal_test::Request request{modal_test::Kind::MessageBox};
            request.textCp932 = text;
            request.type = type;
            const int result = answer(request);
            if (result == -1)
                return;  // the answer works the box itself
            if (yesNo)
                answered = result == IDYES ? IDYES : IDNO;
            else
                answered = IDOK;
            box.done(0);
        });
    }
    ModalRunScope run([&box] { box.reject(); });
    if (run.Refused())
        return yesNo ? IDNO : IDOK;
    box.exec();
    if (!guard)
        return yesNo ? IDNO : IDOK;  // gone with its owner: never a Yes
    const bool clickedYes = box.clickedButton() == yes;
    delete guard.data();
    if (answered)
        return answered;
    if (!yesNo)
        return IDOK;
    return clickedYes ? IDYES : IDNO;
}

bool RunColorChooser(QWidget* parent, Color& color)
{
    EnsureToolkit();
    modal_test::Answer answer = modal_test::internal::BeginRun(modal_test::Kind::ColorChooser);

    QPointer<QColorDialog> guard = new QColorDialog(parent);  // as the message box: may go with its owner
    QColorDialog& dialog = *guard;
    PrepareOwnedDialog(dialog, parent);
    // A native colour dialog of some platform themes returns at once without showing anything.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setCurrentColor(QColorOf(color));
    dialog.setWindowTitle(QString::fromUtf8("色の設定"));
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* b = buttons->button(QDialogButtonBox::Ok))
            b->setText(QString::fromUtf8("OK"));
        if (QPushButton* b = buttons->button(QDialogButtonBox::Cancel))
            b->setText(QString::fromUtf8("キャンセル"));
    }
    // The dialog's own two buttons, found by the texts Qt gives them when no translation is loaded.
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        if (b->text() == QLatin1String("&Add to Custom Colors"))
            b->setText(QString::fromUtf8("作成した色に追加(&A)"));
        else if (b->text() == QLatin1String("&Pick Screen Color"))
            b->setText(QString::fromUtf8("画面から色を取得(&P)"));
    }

    bool answeredRun = false, answeredOk = false;
    Color answeredColor = color;
    if (answer) {
        modal_test::internal::RunWhenShown(&dialog, [&]() {
            Color working = ColorOfQColor(dialog.currentColor());
            modal_test::Request request{modal_test::Kind::ColorChooser};
            request.color = &working;
            const int result = answer(request);
            if (result == -1)
                return;
            answeredRun = true;
            answeredOk = result == 1;
            answeredColor = working & 0xFFFFFF;
            static_cast<QDialog&>(dialog).done(answeredOk ? QDialog::Accepted : QDialog::Rejected);
        });
    }
    ModalRunScope run([&dialog] { dialog.reject(); });
    if (run.Refused())
        return false;
    const int result = dialog.exec();
    if (!guard)
        return false;
    const QColor chosen = dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
    delete guard.data();
    if (answeredRun) {
        if (answeredOk)
            color = answeredColor;
        return answeredOk;
    }
    if (result != QDialog::Accepted)
        return false;
    color = ColorOfQColor(chosen);
    return true;
}

bool ChooseColor(CWindow* owner, Color& color)
{
    return RunColorChooser(DialogParentOf(owner), color);
}
