/*
 * Builds the controls for the talent output and keeps them equal to the controller's settings in
 * both directions. A user's change runs apply, which gathers all the controls into one settings
 * value and hands it to the controller; the controller's changed signal then runs refresh, which
 * fills the controls again. m_refreshing breaks the circle, since some controls also signal when
 * code sets them. The panel holds no settings of its own, so what it shows after a refresh is what
 * the controller accepted.
 */
#include "output/outputpanel.h"

#include "display/frmdisplay.h"
#include "output/outputcontroller.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace tellora {

namespace {

QDoubleSpinBox *spinBox(const QString &name, double low, double high, double step, const QString &suffix)
{
    auto *box = new QDoubleSpinBox;
    box->setObjectName(name);
    box->setRange(low, high);
    box->setSingleStep(step);
    // Two decimals are needed for the text scale's step of 0.05.
    box->setDecimals(2);
    box->setSuffix(suffix);
    return box;
}

QString screenCaption(const QScreen *screen)
{
    // The geometry is in logical pixels, so it is multiplied by the pixel ratio to show the
    // physical size: 1280 x 720 at ratio 1.5 reads 1920 x 1080. The rate is rounded below, so
    // 59.94 reads 60.
    const QSize size = screen->geometry().size() * screen->devicePixelRatio();
    return QCoreApplication::translate("OutputPanel", "%1 (%2 x %3, %4 Hz)")
        .arg(screen->name())
        .arg(size.width())
        .arg(size.height())
        .arg(std::lround(screen->refreshRate()));
}

} // namespace

OutputPanel::OutputPanel(OutputController &controller, std::function<void()> toggle, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("pnlOutput"));

    m_cmdOutput = new QPushButton;
    m_cmdOutput->setObjectName(QStringLiteral("cmdOutput"));
    // A checkable button flips its own state on a click, before the command has run; the refresh
    // after the command sets it back if nothing opened or closed.
    m_cmdOutput->setCheckable(true);
    m_cmdOutput->setToolTip(tr("Open or close the talent output  (F11)"));
    connect(m_cmdOutput, &QPushButton::clicked, this, [this, toggle] {
        toggle();
        refresh(); // the command may have refused: the button shows what is
    });
    m_lblStatus = new QLabel;
    m_lblStatus->setObjectName(QStringLiteral("lblOutputStatus"));
    m_lblStatus->setWordWrap(true);

    m_cboScreen = new QComboBox;
    m_cboScreen->setObjectName(QStringLiteral("cboOutputScreen"));
    m_cboMirror = new QComboBox;
    m_cboMirror->setObjectName(QStringLiteral("cboOutputMirror"));
    // In MirrorMode order, so the index is the mode.
    m_cboMirror->addItems(FrmDisplay::mirrorModeCaptions());
    m_chkLine = new QCheckBox(tr("Show the &reading line"));
    m_chkLine->setObjectName(QStringLiteral("chkOutputLine"));
    m_spnLeft = spinBox(QStringLiteral("spnOutputLeft"), 0, 40, 1, tr(" %"));
    m_spnRight = spinBox(QStringLiteral("spnOutputRight"), 0, 40, 1, tr(" %"));
    m_spnScale = spinBox(QStringLiteral("spnOutputScale"), 0.25, 4, 0.05, tr(" x"));
    m_cboWhenLost = new QComboBox;
    m_cboWhenLost->setObjectName(QStringLiteral("cboOutputWhenLost"));
    // The order matters: refresh and apply both take index 0 as Close and index 1 as the move.
    m_cboWhenLost->addItems({tr("Close the output"), tr("Move it to another screen")});

    auto *form = new QFormLayout;
    form->addRow(tr("&Screen:"), m_cboScreen);
    form->addRow(tr("M&irror:"), m_cboMirror);
    form->addRow(QString(), m_chkLine);
    form->addRow(tr("&Left margin:"), m_spnLeft);
    form->addRow(tr("Rig&ht margin:"), m_spnRight);
    form->addRow(tr("Text s&cale:"), m_spnScale);
    form->addRow(tr("When the screen &goes:"), m_cboWhenLost);
    // The form's labels name the fields for screen readers.
    for (int row = 0; row < form->rowCount(); ++row) {
        // A row without a label gives null here and is skipped below. For the others the mnemonic
        // mark and the colon are removed, so "Rig&ht margin:" is announced as "Right margin".
        auto *label = qobject_cast<QLabel *>(form->itemAt(row, QFormLayout::LabelRole)
                                                 ? form->itemAt(row, QFormLayout::LabelRole)->widget()
                                                 : nullptr);
        QWidget *field = form->itemAt(row, QFormLayout::FieldRole)->widget();
        if (label && field)
            field->setAccessibleName(label->text().remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_cmdOutput);
    layout->addWidget(m_lblStatus);
    layout->addLayout(form);

    // activated comes only from the user's choice, while toggled and valueChanged also fire when
    // refresh sets a value. That is why apply has to test m_refreshing.
    connect(m_cboScreen, &QComboBox::activated, this, &OutputPanel::apply);
    connect(m_cboMirror, &QComboBox::activated, this, &OutputPanel::apply);
    connect(m_chkLine, &QCheckBox::toggled, this, &OutputPanel::apply);
    connect(m_spnLeft, &QDoubleSpinBox::valueChanged, this, &OutputPanel::apply);
    connect(m_spnRight, &QDoubleSpinBox::valueChanged, this, &OutputPanel::apply);
    connect(m_spnScale, &QDoubleSpinBox::valueChanged, this, &OutputPanel::apply);
    connect(m_cboWhenLost, &QComboBox::activated, this, &OutputPanel::apply);
    // changed is also emitted when screens come or go, which keeps the screen list current while
    // the panel is showing.
    connect(&m_controller, &OutputController::changed, this, &OutputPanel::refresh);
    refresh();
}

void OutputPanel::refresh()
{
    // Without this flag the first control set below would run apply while later ones still hold
    // old values, and those old values would be stored over the new settings.
    m_refreshing = true;
    const OutputSettings &s = m_controller.settings();
    const bool open = m_controller.isOpen();
    m_cmdOutput->setChecked(open);
    m_cmdOutput->setText(open ? tr("&Close Talent Output") : tr("&Open Talent Output"));
    const QScreen *on = m_controller.screen();
    m_lblStatus->setText(on ? tr("Showing on %1.").arg(on->name()) : tr("Closed."));

    // The list is rebuilt on each refresh, and the selection is found again from the settings
    // because clear drops it. Each entry carries the plain screen name as its data; the caption
    // with size and rate is only for reading.
    m_cboScreen->clear();
    m_cboScreen->addItem(tr("First screen other than the main window's"), QString());
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens)
        m_cboScreen->addItem(screenCaption(screen), screen->name());
    int index = m_cboScreen->findData(s.screenName);
    if (index < 0 && !s.screenName.isEmpty()) {
        // A chosen screen that is not connected now stays the choice.
        m_cboScreen->addItem(tr("%1 (not connected)").arg(s.screenName), s.screenName);
        index = m_cboScreen->count() - 1;
    }
    // An index of -1 can remain only for an empty screen name, and it then falls to entry 0, the
    // automatic choice.
    m_cboScreen->setCurrentIndex(std::max(0, index));
    m_cboMirror->setCurrentIndex(int(s.mirror));
    m_chkLine->setChecked(s.readingLine);
    m_spnLeft->setValue(s.leftMarginPercent);
    m_spnRight->setValue(s.rightMarginPercent);
    m_spnScale->setValue(s.textScale);
    m_cboWhenLost->setCurrentIndex(s.screenLoss == ScreenLoss::Close ? 0 : 1);
    m_refreshing = false;
}

void OutputPanel::apply()
{
    if (m_refreshing)
        return;
    // Starting from the current settings carries along what no control here edits, such as the
    // open flag.
    OutputSettings s = m_controller.settings();
    // The data and not the text: entry 0 gives an empty name, which means the first screen other
    // than the main window's.
    s.screenName = m_cboScreen->currentData().toString();
    // A combo box without a selection has index -1, which is raised to the first mode.
    s.mirror = MirrorMode(std::max(0, m_cboMirror->currentIndex()));
    s.readingLine = m_chkLine->isChecked();
    s.leftMarginPercent = m_spnLeft->value();
    s.rightMarginPercent = m_spnRight->value();
    s.textScale = m_spnScale->value();
    s.screenLoss = m_cboWhenLost->currentIndex() == 0 ? ScreenLoss::Close : ScreenLoss::MoveToAnotherScreen;
    // If something changed, the controller emits changed before this returns, so refresh has
    // already run, showing any clamped values.
    m_controller.setSettings(s);
}

} // namespace tellora
