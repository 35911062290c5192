// Window text: code page 932 to and from Qt's strings, and the text of windows and controls.

#include <QByteArray>
#include <QString>

#include "os/cp932.h"
#include "platform/draw_context_qt.h"
#include "platform/window_internal_qt.h"
#include "platform/window_widgets_qt.h"

QString QtTextOf(std::string_view cp932) { return QStringFromCp932(cp932); }

std::string Cp932Of(const QString& text)
{
    std::string out;
    if (Utf8ToCp932(text.toUtf8().toStdString(), out))
        return out;
    out.clear();
    Utf8ToCp932(FilterCp932(text).toUtf8().toStdString(), out);
    return out;
}

std::string Cp932OfUtf8(const char* utf8) { return utf8 ? Cp932Of(QString::fromUtf8(utf8)) : std::string(); }

namespace {

// The edit's document makes one block per line of text, and making a block is what putting a
// long text in costs: 280,000 lines took half a second. A long text therefore goes in with its
// lines in groups, each group one block whose lines end in line separators (U+2028): the field
// shows and moves through them as the same lines, and gives them back as LF line breaks (the
// field never takes a U+2028 from the user: code page 932 has no form for it). Ordinary notes
// stay one block per line, so selecting a paragraph still selects one line there.
constexpr int kGroupFromLines = 10'000;
constexpr int kLinesPerGroup = 32;
constexpr qsizetype kCharsPerGroup = 4096;  // long lines are laid out a few at a time

QString EditDocumentText(QString text)
{
    if (text.count(QLatin1Char('\n')) < kGroupFromLines)
        return text;
    QChar* const begin = text.data();
    QChar* const end = begin + text.size();
    int lines = 0;
    QChar* groupStart = begin;
    for (QChar* c = begin; c != end; ++c) {
        if (*c != QLatin1Char('\n'))
            continue;
        if (++lines < kLinesPerGroup && c - groupStart < kCharsPerGroup) {
            *c = QChar::LineSeparator;
        } else {
            lines = 0;
            groupStart = c + 1;
        }
    }
    return text;
}

}  // namespace

void CWindow::SetWindowText(std::string_view textCp932)
{
    if (!m_impl)
        return;
    if (m_impl->kind == WindowKind::Edit) {
        // Bytes that have no character to show travel through the field unchanged, so that text
        // given back is the text given.
        const std::string utf8 = Cp932ToEditText(textCp932);
        static_cast<EditWidget*>(m_impl->widget)
            ->SetTextQuietly(EditDocumentText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))));
        return;
    }
    m_impl->text.assign(textCp932);
    if (m_impl->IsTopLevel())
        m_impl->widget->setWindowTitle(QtTextOf(textCp932));
    m_impl->client->update();
}

std::string CWindow::GetWindowText() const
{
    if (!m_impl)
        return {};
    if (m_impl->kind == WindowKind::Edit) {
        const QByteArray utf8 = static_cast<EditWidget*>(m_impl->widget)->toPlainText().toUtf8();
        return EditTextToCp932(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    }
    return m_impl->text;
}
