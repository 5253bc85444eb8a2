#include "settings/fontchooser.h"

#include "platform/systemcolours.h"
#include "settings/previewbox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tellora {

namespace {
// Sizes in points; two decimals keep the classic sizes such as 8.25 exact.
constexpr double kMinSize = 1.0;
constexpr double kMaxSize = 1638.0;
constexpr int kSizeDecimals = 2;
constexpr int kSwatchPixels = 16;

QCheckBox *makeCheck(const QString &caption, const char *name, bool checked, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    return box;
}
} // namespace

FontChooser::FontChooser(const FontChoice &initial, OptionChoosers &colourChooser, QWidget *parent)
    : QDialog(parent), m_choice(initial), m_colourChooser(colourChooser)
{
    setWindowTitle(tr("Font"));

    // Screen and printer fonts are one list here: every family the system has.
    m_name = new QFontComboBox(this);
    m_name->setObjectName(QStringLiteral("cboFontName"));
    m_name->setFontFilters(QFontComboBox::AllFonts);
    {
        const QSignalBlocker quiet(m_name);
        m_name->setCurrentFont(qFontOf(initial.font));
        // Show the name asked for even when the system only has a substitute.
        m_name->setEditText(initial.font.name);
    }

    m_size = new QDoubleSpinBox(this);
    m_size->setObjectName(QStringLiteral("spnFontSize"));
    m_size->setDecimals(kSizeDecimals);
    m_size->setRange(kMinSize, kMaxSize);
    {
        const QSignalBlocker quiet(m_size);
        m_size->setValue(initial.font.size);
    }

    m_bold = makeCheck(tr("&Bold"), "chkBold", initial.font.bold, this);
    m_italic = makeCheck(tr("&Italic"), "chkItalic", initial.font.italic, this);
    m_strikethrough = makeCheck(tr("Stri&keout"), "chkStrikethrough", initial.font.strikethrough, this);
    m_underline = makeCheck(tr("&Underline"), "chkUnderline", initial.font.underline, this);

    m_colour = new QPushButton(tr("C&olor..."), this);
    m_colour->setObjectName(QStringLiteral("cmdColor"));

    m_sample = new QLabel(tr("AaBbYyZz"), this);
    m_sample->setObjectName(QStringLiteral("lblSample"));
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumHeight(60);
    m_sample->setAutoFillBackground(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));

    auto *form = new QFormLayout;
    form->addRow(tr("&Font:"), m_name);
    form->addRow(tr("&Size:"), m_size);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    for (QWidget *widget : {static_cast<QWidget *>(m_bold), static_cast<QWidget *>(m_italic),
                            static_cast<QWidget *>(m_strikethrough), static_cast<QWidget *>(m_underline),
                            static_cast<QWidget *>(m_colour), static_cast<QWidget *>(m_sample)})
        layout->addWidget(widget);
    layout->addWidget(buttons);

    connect(m_name, &QFontComboBox::currentFontChanged, this, &FontChooser::cboFontName_Changed);
    connect(m_size, &QDoubleSpinBox::valueChanged, this, &FontChooser::spnFontSize_Changed);
    for (QCheckBox *box : {m_bold, m_italic, m_strikethrough, m_underline})
        connect(box, &QCheckBox::toggled, this, &FontChooser::chkEffect_Toggled);
    connect(m_colour, &QPushButton::clicked, this, &FontChooser::cmdColor_Click);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    showSample();
}

void FontChooser::cboFontName_Changed(const QFont &font)
{
    m_choice.font.name = font.family();
    showSample();
}

void FontChooser::spnFontSize_Changed(double points)
{
    m_choice.font.size = points;
    showSample();
}

void FontChooser::chkEffect_Toggled()
{
    m_choice.font.bold = m_bold->isChecked();
    m_choice.font.italic = m_italic->isChecked();
    m_choice.font.strikethrough = m_strikethrough->isChecked();
    m_choice.font.underline = m_underline->isChecked();
    showSample();
}

void FontChooser::cmdColor_Click()
{
    if (const std::optional<qint32> colour = m_colourChooser.chooseColour(m_choice.colour, this))
        m_choice.colour = *colour;
    showSample();
}

void FontChooser::showSample()
{
    m_sample->setFont(qFontOf(m_choice.font));
    QPalette colours = m_sample->palette();
    colours.setColor(QPalette::WindowText, toQColor(m_choice.colour));
    m_sample->setPalette(colours);

    QPixmap swatch(kSwatchPixels, kSwatchPixels);
    swatch.fill(toQColor(m_choice.colour));
    m_colour->setIcon(QIcon(swatch));
}

} // namespace tellora
