/*
 * Shows the current appearance in a preview, lets the buttons change it there and copies it to the
 * caller's controls on OK. The constructor builds the controls, and the first showEvent runs
 * Form_Load, which fills them from rtfMain and picLine, so both have to be set before that. The
 * preview and its strip hold the pending choices themselves; only cmdOk_Click writes to the
 * caller's controls, which is why Cancel has nothing to undo.
 */
#include "settings/dlgoptions.h"

#include "core/twips.h"
#include "platform/control.h"
#include "platform/richtextbox.h"
#include "settings/appearanceapply.h"
#include "settings/conversions.h"
#include "settings/dialogchoosers.h"
#include "settings/previewbox.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace tellora {

namespace {
// Client area in twips.
constexpr float kClientWidth = 5355;
constexpr float kClientHeight = 4350;
// OK and Cancel captions: bold, 8.25 points.
constexpr double kCaptionPoints = 8.25;

struct Place {
    float left, top, width, height; // twips
};
constexpr Place kTxtPreview {480, 450, 4425, 1905};
// Lies inside the preview, 30 twips in from either side: 510 against 480 on the left, 4875 against
// 4905 on the right.
constexpr Place kPicPreview {510, 1380, 4365, 75};
constexpr Place kCmdFont {480, 2730, 1365, 405};
constexpr Place kCmdBackColor {1980, 2730, 1395, 405};
constexpr Place kCmdLineColor {3510, 2730, 1365, 405};
// Fits between the two button rows: the upper one ends at 2730 + 405 = 3135, the note runs from
// 3165 to 3600 and OK starts at 3630. A taller note would run into OK and Cancel.
constexpr Place kLblSizeNote {480, 3165, 4395, 435};
// OK and Cancel are centred as a pair: 1305 twips are free to the left of OK, and 5355 - (2805 +
// 1245) = 1305 to the right of Cancel.
constexpr Place kCmdOk {1305, 3630, 1245, 435};
constexpr Place kCmdCancel {2805, 3630, 1245, 435};

void place(QWidget *control, const Place &at) { Move(control, at.left, at.top, at.width, at.height); }

QPushButton *makeButton(const QString &caption, const char *name, const Place &at, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    // The object name stays the same whatever language the caption is translated into.
    button->setObjectName(QLatin1String(name));
    place(button, at);
    return button;
}
} // namespace

// m_choosers is initialised from m_ownChoosers, and members are initialised in the order of their
// declaration, so m_ownChoosers has to stay declared first.
DlgOptions::DlgOptions(QWidget *owner)
    : QDialog(owner,
              // A fixed dialog: title and close box only. Owned dialogs stay out of the taskbar.
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_ownChoosers(std::make_unique<DialogChoosers>()), m_choosers(m_ownChoosers.get())
{
    setObjectName(QStringLiteral("dlgOptions"));
    setWindowTitle(tr("Options"));
    setFixedSize(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight));
    setSizeGripEnabled(false);

    m_txtPreview = new PreviewBox(this);
    m_txtPreview->setObjectName(QStringLiteral("txtPreview"));
    m_txtPreview->setPlainText(tr("Set your Teleprompter Preferences Here"));
    place(m_txtPreview, kTxtPreview);

    // The strip lies over the preview like the reading line over the script.
    m_picPreview = new QWidget(this);
    m_picPreview->setObjectName(QStringLiteral("picPreview"));
    place(m_picPreview, kPicPreview);
    // The strip is a sibling of the preview, not its child, so the stacking order alone keeps it
    // visible.
    m_picPreview->raise();

    // Said only when the script's size is larger than the prompter area can show.
    m_lblSizeNote = new QLabel(this);
    m_lblSizeNote->setObjectName(QStringLiteral("lblSizeNote"));
    m_lblSizeNote->setWordWrap(true);
    place(m_lblSizeNote, kLblSizeNote);
    m_lblSizeNote->hide();

    QPushButton *cmdFont = makeButton(tr("Font"), "cmdFont", kCmdFont, this);
    QPushButton *cmdBackColor = makeButton(tr("Back Color"), "cmdBackColor", kCmdBackColor, this);
    QPushButton *cmdLineColor = makeButton(tr("Line Color"), "cmdLineColor", kCmdLineColor, this);
    QPushButton *cmdOk = makeButton(tr("&OK"), "cmdOk", kCmdOk, this);
    QPushButton *cmdCancel = makeButton(tr("&Cancel"), "cmdCancel", kCmdCancel, this);

    // Enter is OK wherever the focus is (not the button last used, which would open its
    // chooser again); Esc is Cancel (QDialog's own).
    for (QPushButton *button : {cmdFont, cmdBackColor, cmdLineColor, cmdOk, cmdCancel})
        button->setAutoDefault(false);
    cmdOk->setDefault(true);

    QFont caption = font();
    caption.setBold(true);
    caption.setPointSizeF(kCaptionPoints);
    cmdOk->setFont(caption);
    cmdCancel->setFont(caption);

    // Each call puts its second widget after its first, so the chain is built from front to back.
    setTabOrder(m_txtPreview, cmdFont);
    setTabOrder(cmdFont, cmdBackColor);
    setTabOrder(cmdBackColor, cmdLineColor); // the strip takes no focus
    setTabOrder(cmdLineColor, cmdOk);
    setTabOrder(cmdOk, cmdCancel);
    m_picPreview->setFocusPolicy(Qt::NoFocus);

    connect(cmdFont, &QPushButton::clicked, this, &DlgOptions::cmdFont_Click);
    connect(cmdBackColor, &QPushButton::clicked, this, &DlgOptions::cmdBackColor_Click);
    connect(cmdLineColor, &QPushButton::clicked, this, &DlgOptions::cmdLineColor_Click);
    connect(cmdOk, &QPushButton::clicked, this, &DlgOptions::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &DlgOptions::cmdCancel_Click);
}

// Defined here because the header only declares OptionChoosers, and the unique_ptr needs the
// complete type to delete it.
DlgOptions::~DlgOptions() = default;

void DlgOptions::SetChoosers(OptionChoosers *choosers)
{
    // A null pointer brings back the dialog's own choosers. Others are not owned and have to live
    // as long as a button can be clicked.
    m_choosers = choosers ? choosers : m_ownChoosers.get();
}

void DlgOptions::showEvent(QShowEvent *event)
{
    // A show event comes again whenever a hidden dialog is shown; loading a second time would
    // overwrite the choices made in the preview.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void DlgOptions::Form_Load()
{
    if (rtfMain) {
        m_txtPreview->SetFont(rtfMain->Font());
        showSizeNote(rtfMain->Font().size, rtfMain->DisplaySize());
        m_txtPreview->SetBackColor(rtfMain->BackColor());
        const QString tag = rtfMain->Tag();
        // Empty text would read as the number 0 and be taken for a colour, so it is sorted out
        // before the conversion.
        if (!tag.isEmpty()) {
            // A tag that does not read as a colour leaves the preview's own colour.
            if (const std::optional<qint32> colour = toInt32(tag))
                m_txtPreview->SetForeColor(*colour);
        }
    }
    if (picLine)
        SetBackColor(m_picPreview, BackColor(picLine));
}

void DlgOptions::cmdFont_Click()
{
    // The font chooser also handles the text colour, so both go in and both come back. Without a
    // choice the preview stays as it was.
    const FontChoice opened {m_txtPreview->Font(), m_txtPreview->ForeColor()};
    if (const std::optional<FontChoice> chosen = m_choosers->chooseFont(opened, this)) {
        m_txtPreview->SetFont(chosen->font);
        m_txtPreview->SetForeColor(chosen->colour);
    }
}

void DlgOptions::showSizeNote(double chosen, double shown)
{
    // Called from Form_Load alone, so the note describes the script as it was on opening and does
    // not follow a font chosen later. With 72 points chosen and 48 shown it appears; with equal
    // sizes it stays hidden.
    if (shown >= chosen) {
        m_lblSizeNote->hide();
        return;
    }
    m_lblSizeNote->setText(tr("The script is shown at %1 points: at %2 points a line would be taller than "
                              "the prompter area.")
                               .arg(shown)
                               .arg(chosen));
    m_lblSizeNote->show();
}

void DlgOptions::cmdBackColor_Click()
{
    if (const std::optional<qint32> colour = m_choosers->chooseColour(m_txtPreview->BackColor(), this))
        m_txtPreview->SetBackColor(*colour);
}

void DlgOptions::cmdLineColor_Click()
{
    if (const std::optional<qint32> colour = m_choosers->chooseColour(BackColor(m_picPreview), this))
        SetBackColor(m_picPreview, *colour);
}

void DlgOptions::cmdOk_Click()
{
    // Runs even if nothing was changed in the preview, and gives the whole script one colour, so
    // marked stretches lose theirs on each OK.
    if (rtfMain)
        ApplyToDocument(*rtfMain, m_txtPreview->ForeColor(), m_txtPreview->Font(), m_txtPreview->BackColor());
    if (picLine)
        SetBackColor(picLine, BackColor(m_picPreview));
    // Comes last, so the caller's controls are already up to date when a modal call returns.
    accept();
}

void DlgOptions::cmdCancel_Click() { reject(); }

} // namespace tellora
