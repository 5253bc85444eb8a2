/*
 * Lets a person choose the family, size, effects and text colour of a font and shows a sample at
 * once. The choice is gathered in m_choice, which starts as the initial one: each handler copies
 * its control's value into it and then calls showSample, which draws from m_choice and not from
 * the controls. The controls are filled before the handlers are connected, so a value they cannot
 * show exactly stays as given until the person changes it.
 */
#include "settings/fontchooser.h"

#include "platform/systemcolours.h"
#include "settings/previewbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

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

    // Screen and printer fonts are one list here: every family the system has, once each.
    // A stored family the system lacks (the classic default "MS Sans Serif") is listed as
    // such, first, so an untouched OK keeps it, and the family shown instead is named.
    m_name = new QComboBox(this);
    m_name->setObjectName(QStringLiteral("cboFontName"));
    m_name->setAccessibleName(tr("Font family"));
    const QStringList families = installedFamilies();
    // Compared without regard to case, so a stored "arial" is not listed as missing beside
    // "Arial". The plain name goes into the item's data, because the label carries an addition.
    if (!families.contains(initial.font.name, Qt::CaseInsensitive))
        m_name->addItem(tr("%1 (not installed)").arg(initial.font.name), initial.font.name);
    for (const QString &family : families)
        m_name->addItem(family, family);
    {
        const QSignalBlocker quiet(m_name);
        // MatchFixedString ignores case, as the check above does. The lower bound of 0 turns a
        // failed search, -1, into the first entry instead of an empty box.
        int index = m_name->findData(initial.font.name, Qt::UserRole, Qt::MatchFixedString);
        m_name->setCurrentIndex(std::max(0, index));
    }
    m_used = new QLabel(this);
    m_used->setObjectName(QStringLiteral("lblFontUsed"));
    m_used->setWordWrap(true);

    m_size = new QDoubleSpinBox(this);
    m_size->setObjectName(QStringLiteral("spnFontSize"));
    // Decimals and range come before the value, because the spin box rounds and limits a value by
    // the settings in force when it is set.
    m_size->setDecimals(kSizeDecimals);
    m_size->setRange(kMinSize, kMaxSize);
    {
        const QSignalBlocker quiet(m_size);
        // Limits only what is displayed: an initial size of 2000 shows as 1638, while m_choice
        // keeps 2000 until the size is edited.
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
    // addRow ties each label to its field, so the label's mnemonic moves the focus there. The
    // empty label below keeps the note in the field column.
    form->addRow(tr("&Font:"), m_name);
    form->addRow(QString(), m_used);
    form->addRow(tr("&Size:"), m_size);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    for (QWidget *widget : {static_cast<QWidget *>(m_bold), static_cast<QWidget *>(m_italic),
                            static_cast<QWidget *>(m_strikethrough), static_cast<QWidget *>(m_underline),
                            static_cast<QWidget *>(m_colour), static_cast<QWidget *>(m_sample)})
        layout->addWidget(widget);
    layout->addWidget(buttons);

    connect(m_name, &QComboBox::currentIndexChanged, this, &FontChooser::cboFontName_Changed);
    connect(m_size, &QDoubleSpinBox::valueChanged, this, &FontChooser::spnFontSize_Changed);
    for (QCheckBox *box : {m_bold, m_italic, m_strikethrough, m_underline})
        connect(box, &QCheckBox::toggled, this, &FontChooser::chkEffect_Toggled);
    connect(m_colour, &QPushButton::clicked, this, &FontChooser::cmdColor_Click);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // No handler has run yet, so the first sample, note and swatch are drawn here.
    showSample();
}

void FontChooser::cboFontName_Changed(int index)
{
    // Takes the item's data, since the visible text may end in "(not installed)".
    m_choice.font.name = m_name->itemData(index).toString();
    showSample();
}

QStringList FontChooser::installedFamilies()
{
    // Qt lists a family once per foundry as "Family [Foundry]"; the script names a family.
    QStringList families;
    for (QString family : QFontDatabase::families()) {
        // "Courier [A]" and "Courier [B]" both shrink to "Courier", and the test below then lists
        // it once. The loop variable is a copy, so it can be cut.
        if (const qsizetype bracket = family.indexOf(QLatin1String(" [")); bracket > 0)
            family.truncate(bracket);
        // Tested after the cut, as only then do the names of two foundries match. Families that Qt
        // marks as private are left out.
        if (!families.contains(family, Qt::CaseInsensitive) && !QFontDatabase::isPrivateFamily(family))
            families.append(family);
    }
    // Ignoring case keeps names in small letters from gathering after all the capitalised ones.
    families.sort(Qt::CaseInsensitive);
    return families;
}

void FontChooser::spnFontSize_Changed(double points)
{
    m_choice.font.size = points;
    showSample();
}

void FontChooser::chkEffect_Toggled()
{
    // All four boxes share this handler; reading each of them saves finding out which one was
    // toggled.
    m_choice.font.bold = m_bold->isChecked();
    m_choice.font.italic = m_italic->isChecked();
    m_choice.font.strikethrough = m_strikethrough->isChecked();
    m_choice.font.underline = m_underline->isChecked();
    showSample();
}

void FontChooser::cmdColor_Click()
{
    // Asks through the chooser given to the constructor instead of opening a colour dialog itself,
    // so whoever supplies the choosers decides how the colour is picked. Without an answer the old
    // colour stays.
    if (const std::optional<qint32> colour = m_colourChooser.chooseColour(m_choice.colour, this))
        m_choice.colour = *colour;
    showSample();
}

void FontChooser::showSample()
{
    const QFont font = qFontOf(m_choice.font);
    // QFontInfo tells the family really used, which differs from the requested one when that is
    // not installed. If they match, the note's text is empty and the label is hidden, so it takes
    // no room in the layout.
    const QString used = QFontInfo(font).family();
    m_used->setText(used.compare(m_choice.font.name, Qt::CaseInsensitive) == 0
                        ? QString()
                        : tr("Not installed: shown in %1.").arg(used));
    m_used->setVisible(!m_used->text().isEmpty());
    m_sample->setFont(font);
    // Works on a copy of the palette and sets it back, so the sample's other colours stay as they
    // are.
    QPalette colours = m_sample->palette();
    colours.setColor(QPalette::WindowText, toQColor(m_choice.colour));
    m_sample->setPalette(colours);

    // The button shows the colour as a filled square, drawn anew each time so that it matches the
    // sample.
    QPixmap swatch(kSwatchPixels, kSwatchPixels);
    swatch.fill(toQColor(m_choice.colour));
    m_colour->setIcon(QIcon(swatch));
}

} // namespace tellora
