// The font chooser: a small dialog of our own, because Qt's font dialog always offers a size and
// has no colour. It lists the installed faces, a style (regular, italic, bold, bold italic), a
// size unless CF_NOSIZESEL, and with CF_EFFECTS strike-out, underline and a colour.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>
#include <cstring>
#include <string>

#include "os/cp932.h"
#include "os/readable_color.h"
#include "platform/dialog.h"
#include "platform/draw_context_qt.h"
#include "platform/font_chooser.h"
#include "platform/font_qt.h"
#include "platform/gdi_qt.h"
#include "platform/modal_run_internal.h"
#include "platform/modal_test_internal.h"
#include "platform/std_dialogs.h"
#include "platform/std_dialogs_qt.h"

// Lets the user pick a font and writes the pick back into a logical-font record. The dialog is
// filled from the caller's record, and every change of a control rebuilds a temporary record to
// redraw the sample, by the same method that yields the final result. ChooseFont runs the dialog
// modally, or lets a test's answer end it, and copies the outcome to the caller only on
// acceptance. The face name passes through code page 932 both ways, and this function does the
// writing.
bool StoreFaceName(LOGFONTA& logFont, std::string_view faceUtf8)
{
    std::string cp932;
    if (faceUtf8.empty() || !Utf8ToCp932(faceUtf8, cp932) || cp932.empty())
        return false;
    // One byte is kept for the terminator. Sixteen double-byte characters make 32 bytes: the cut
    // at 31 falls inside the last one, so the length steps back to 30.
    std::size_t length = std::min(cp932.size(), sizeof logFont.lfFaceName - 1);
    while (length > 0 && !IsCharBoundary(cp932, length))
        --length;
    // The record is first touched here, after the last check that can fail. The zero fill also
    // ends the name, since at most 31 bytes are copied over it.
    std::memset(logFont.lfFaceName, 0, sizeof logFont.lfFaceName);
    std::memcpy(logFont.lfFaceName, cp932.data(), length);
    return true;
}

namespace {

// These are rows of the style box, so their values must follow the order in which the constructor
// adds the names.
constexpr int kStyleRegular = 0, kStyleItalic = 1, kStyleBold = 2, kStyleBoldItalic = 3;
// Sizes are converted at 96 pixels to 72 points: 9 points are 12 pixels.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

QString FaceOf(const LOGFONTA& logFont)
{
    // The length is bounded by the field, so a name that fills it without a terminator is still
    // read within the record.
    return QStringFromCp932(std::string_view(logFont.lfFaceName, strnlen(logFont.lfFaceName, sizeof logFont.lfFaceName)));
}

// Controls the flags rule out are not created, and their pointers stay null. The other methods
// rely on that: a null m_size means the height is not the user's to choose.
class FontChooserDialog : public QDialog {
public:
    FontChooserDialog(QWidget* parent, const LOGFONTA& logFont, Color color, unsigned flags,
                      std::optional<Color> sampleBack)
        : QDialog(parent), m_initial(logFont), m_color(color & 0xFFFFFF), m_flags(flags), m_sampleBack(sampleBack)
    {
        setWindowTitle(QString::fromUtf8("フォント"));
        auto* grid = new QGridLayout(this);

        auto* faceLabel = new QLabel(QString::fromUtf8("フォント名(&F):"), this);
        grid->addWidget(faceLabel, 0, 0);
        m_faces = new QListWidget(this);
        faceLabel->setBuddy(m_faces);
        PopulateFaces();
        grid->addWidget(m_faces, 1, 0, 4, 1);

        auto* styleLabel = new QLabel(QString::fromUtf8("スタイル(&Y):"), this);
        grid->addWidget(styleLabel, 0, 1);
        m_style = new QComboBox(this);
        styleLabel->setBuddy(m_style);
        for (const char* name : {"標準", "斜体", "太字", "太字 斜体"})
            m_style->addItem(QString::fromUtf8(name));
        // Weights from 600 up count as bold: 700 with italic selects row 3, 500 without italic row
        // 0.
        const bool bold = logFont.lfWeight >= 600;
        const bool italic = logFont.lfItalic != 0;
        m_style->setCurrentIndex(bold ? (italic ? kStyleBoldItalic : kStyleBold) : (italic ? kStyleItalic : kStyleRegular));
        grid->addWidget(m_style, 1, 1);

        if (!(flags & CF_NOSIZESEL)) {
            auto* sizeLabel = new QLabel(QString::fromUtf8("サイズ(&S):"), this);
            grid->addWidget(sizeLabel, 2, 1);
            m_size = new QSpinBox(this);
            sizeLabel->setBuddy(m_size);
            m_size->setRange(6, 72);
            // The sign of lfHeight only says whether cell or character height is meant, so it is
            // dropped for display: -12 shows as 9 points. Zero asks for a default height and shows
            // as 9 too.
            const int pixels = std::abs(logFont.lfHeight);
            m_size->setValue(pixels > 0 ? static_cast<int>(std::lround(pixels / kPixelsPerPoint)) : 9);
            grid->addWidget(m_size, 3, 1);
        }

        if (flags & CF_EFFECTS) {
            m_strikeOut = new QCheckBox(QString::fromUtf8("取り消し線(&K)"), this);
            m_strikeOut->setChecked(logFont.lfStrikeOut != 0);
            m_underline = new QCheckBox(QString::fromUtf8("下線(&U)"), this);
            m_underline->setChecked(logFont.lfUnderline != 0);
            m_colorButton = new QPushButton(QString::fromUtf8("色(&C)..."), this);
            connect(m_colorButton, &QPushButton::clicked, this, [this]() {
                Color c = m_color;
                if (RunColorChooser(this, c)) {
                    m_color = c;
                    UpdateSample();
                }
            });
            grid->addWidget(m_strikeOut, 5, 0);
            grid->addWidget(m_underline, 6, 0);
            grid->addWidget(m_colorButton, 5, 1);
            connect(m_strikeOut, &QCheckBox::toggled, this, [this]() { UpdateSample(); });
            connect(m_underline, &QCheckBox::toggled, this, [this]() { UpdateSample(); });
        }

        m_sample = new QLabel(QString::fromUtf8("Aaあぁアァ亜宇"), this);
        m_sample->setMinimumSize(200, 48);
        m_sample->setAlignment(Qt::AlignCenter);
        m_sample->setFrameShape(QFrame::StyledPanel);
        m_sample->setObjectName(QStringLiteral("sample"));
        m_sample->setAutoFillBackground(m_sampleBack.has_value());
        grid->addWidget(m_sample, 7, 0, 1, 2);

        auto* buttons = new QDialogButtonBox(this);
        buttons->addButton(QString::fromUtf8("OK"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QString::fromUtf8("キャンセル"), QDialogButtonBox::RejectRole);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        grid->addWidget(buttons, 8, 0, 1, 2);

        // Connected only now, when the lists have their first selection and m_sample exists.
        // UpdateSample uses m_sample unchecked, so a signal during the filling above would reach a
        // null pointer. The single call below draws the first sample.
        connect(m_faces, &QListWidget::currentRowChanged, this, [this]() { UpdateSample(); });
        connect(m_style, &QComboBox::currentIndexChanged, this, [this]() { UpdateSample(); });
        if (m_size)
            connect(m_size, &QSpinBox::valueChanged, this, [this]() { UpdateSample(); });
        UpdateSample();
    }

    // The record and colour as OK would return them now.
    void Result(LOGFONTA& logFont, Color& color) const
    {
        // Starting from the caller's record keeps every field that has no control here, such as
        // the character set, and the height when there is no size box.
        logFont = m_initial;
        // With no face selected, or a name that cannot be stored, the initial name stays.
        if (QListWidgetItem* item = m_faces->currentItem())
            StoreFaceName(logFont, item->text().toStdString());
        const int style = m_style->currentIndex();
        logFont.lfWeight = (style == kStyleBold || style == kStyleBoldItalic) ? kWeightBold : kWeightNormal;
        logFont.lfItalic = (style == kStyleItalic || style == kStyleBoldItalic) ? 1 : 0;
        // Negative, because the size means character height: 9 points give -12.
        if (m_size)
            logFont.lfHeight = -static_cast<int>(std::lround(m_size->value() * kPixelsPerPoint));
        // Without the effects the colour argument is left alone, and underline and strike-out keep
        // the record's values.
        if (m_flags & CF_EFFECTS) {
            logFont.lfUnderline = m_underline->isChecked() ? 1 : 0;
            logFont.lfStrikeOut = m_strikeOut->isChecked() ? 1 : 0;
            color = m_color;
        }
    }

private:
    // Installed faces that the record can name (code page 932 must hold the name), with the
    // record's own face first when it is not installed under that name: it may still resolve
    // through a substitution, and OK without a change must keep it.
    void PopulateFaces()
    {
        const QString current = FaceOf(m_initial);
        QStringList faces;
        for (const QString& family : QFontDatabase::families()) {
            if ((m_flags & CF_NOVERTFONTS) && family.startsWith(QLatin1Char('@')))
                continue;
            // A family listed twice is taken once.
            if (!CanEncodeCp932(family.toStdString()) || faces.contains(family))
                continue;
            faces << family;
        }
        if (!current.isEmpty() && !faces.contains(current))
            faces.prepend(current);
        m_faces->addItems(faces);
        const int row = faces.indexOf(current);
        // An empty face name is not found in the list, and the first row is then selected. If the
        // list is empty too, there is no current item, which Result allows for.
        m_faces->setCurrentRow(row >= 0 ? row : 0);
    }

    void UpdateSample()
    {
        LOGFONTA logFont;
        Color color = m_color;
        // The sample is built from what OK would return, so a new control needs handling only in
        // Result.
        Result(logFont, color);
        QFont font = QFontFromLogFont(logFont);
        if (!m_size)
            font.setPixelSize(16);  // without a size choice the sample shows the face, not a size
        m_sample->setFont(font);
        // The sample shows the font where it will be seen: on that background, in the colour a
        // text of the chosen colour is drawn in there.
        QPalette palette = m_sample->palette();
        const QColor dialogBack = palette.color(QPalette::Window);
        // Without a given background the dialog's own window colour stands in, so that the text
        // colour is still judged against what lies behind the sample.
        const Color back = m_sampleBack ? *m_sampleBack : Rgb(dialogBack.red(), dialogBack.green(), dialogBack.blue());
        if (m_sampleBack)
            palette.setColor(QPalette::Window, QColorOf(back));
        // The colour is offered only with CF_EFFECTS; otherwise the sample starts from black.
        const Color text = (m_flags & CF_EFFECTS) ? color : Rgb(0, 0, 0);
        palette.setColor(QPalette::WindowText, QColorOf(ReadableTextColor(text, back)));
        m_sample->setPalette(palette);
        if (m_colorButton) {
            QPixmap swatch(16, 12);
            // The button shows the colour as chosen, while the sample may show it adjusted for
            // readability.
            swatch.fill(QColorOf(m_color));
            m_colorButton->setIcon(QIcon(swatch));
        }
    }

    LOGFONTA m_initial;
    Color m_color;
    unsigned m_flags;
    std::optional<Color> m_sampleBack;
    QListWidget* m_faces = nullptr;
    QComboBox* m_style = nullptr;
    // Null under CF_NOSIZESEL.
    QSpinBox* m_size = nullptr;
    // This and the next two exist only with CF_EFFECTS, the same flag under which Result reads
    // them.
    QCheckBox* m_strikeOut = nullptr;
    QCheckBox* m_underline = nullptr;
    QPushButton* m_colorButton = nullptr;
    QLabel* m_sample = nullptr;
};

}  // namespace

// On false both logFont and color are as the caller passed them; each path works on copies and
// assigns them only once the choice is accepted.
bool ChooseFont(CWindow* owner, LOGFONTA& logFont, Color& color, unsigned flags, std::optional<Color> sampleBack)
{
    EnsureToolkit();
    modal_test::Answer answer = modal_test::internal::BeginRun(modal_test::Kind::FontChooser);
    // On the heap, as the message box: it may go with its owner while it is open.
    QPointer<FontChooserDialog> guard = new FontChooserDialog(DialogParentOf(owner), logFont, color, flags, sampleBack);
    FontChooserDialog& dialog = *guard;
    PrepareOwnedDialog(dialog, dialog.parentWidget());

    bool answeredRun = false, answeredOk = false;
    LOGFONTA answeredFont = logFont;
    Color answeredColor = color;
    // A test's answer gets the dialog's current record and colour and may edit them in place
    // through the request. Those edited copies, not the controls, then become the result.
    if (answer) {
        modal_test::internal::RunWhenShown(&dialog, [&]() {
            dialog.Result(answeredFont, answeredColor);
            modal_test::Request request{modal_test::Kind::FontChooser};
            request.logFont = &answeredFont;
            request.color = &answeredColor;
            const int result = answer(request);
            // -1 leaves the dialog open, and its controls decide the outcome as in an ordinary
            // run.
            if (result == -1)
                return;
            answeredRun = true;
            answeredOk = result == 1;
            dialog.done(answeredOk ? QDialog::Accepted : QDialog::Rejected);
        });
    }
    ModalRunScope run([&dialog] { dialog.reject(); });
    if (run.Refused())
        return false;
    const int result = dialog.exec();
    // The dialog was destroyed while it ran, so the reference must not be used any more; this
    // counts as a cancel.
    if (!guard)
        return false;
    LOGFONTA chosenFont = logFont;
    Color chosenColor = color;
    // The controls have to be read before the dialog is deleted below.
    if (!answeredRun && result == QDialog::Accepted)
        dialog.Result(chosenFont, chosenColor);
    delete guard.data();
    if (answeredRun) {
        if (answeredOk) {
            // The answer may have filled the whole name field, so its last byte is made the
            // terminator.
            answeredFont.lfFaceName[sizeof answeredFont.lfFaceName - 1] = '\0';
            logFont = answeredFont;
            if (flags & CF_EFFECTS)
                color = answeredColor & 0xFFFFFF;
        }
        return answeredOk;
    }
    if (result != QDialog::Accepted)
        return false;
    logFont = chosenFont;
    color = chosenColor;
    return true;
}
