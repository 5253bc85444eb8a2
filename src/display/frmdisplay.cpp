/*
 * Lets the user pick how the prompter area is mirrored, and keeps the combo box, the surface and
 * the settings file in step. The constructor applies the stored mode first and only then listens
 * to the combo box. From then on a pick in the list, a call from code and the cycling step all go
 * through setMirror, which compares with the surface's mode and stores only a change.
 */
#include "display/frmdisplay.h"

#include "display/scriptsurface.h"
#include "settings/settingsstore.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tellora {

FrmDisplay::FrmDisplay(ScriptSurface &surface, SettingsStore &store, QWidget *owner)
    : QWidget(owner, Qt::Tool), m_surface(surface), m_store(store), m_cboMirror(new QComboBox(this))
{
    setObjectName(QStringLiteral("frmDisplay"));
    setWindowTitle(tr("Display"));
    m_cboMirror->setObjectName(QStringLiteral("cboMirror"));
    m_cboMirror->addItems(mirrorModeCaptions());
    m_cboMirror->setAccessibleName(tr("Mirror"));
    m_cboMirror->setToolTip(tr("Flips the script and the reading line for beam-splitter glass (F12)"));
    auto *label = new QLabel(tr("&Mirror:"), this);
    label->setBuddy(m_cboMirror);
    auto *layout = new QFormLayout(this);
    layout->addRow(label, m_cboMirror);

    const QString section = QLatin1String(kSection);
    const QString key = QLatin1String(kMirrorKey);
    const MirrorMode stored = mirrorModeFromName(m_store.read(section, key));
    m_cboMirror->setCurrentIndex(int(stored));
    m_surface.setMirror(stored);
    // Connected after the stored mode is in place, so loading it does not write it back.
    connect(m_cboMirror, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 when nothing is selected, which is no mode.
        if (index >= 0)
            setMirror(MirrorMode(index));
    });
}

QStringList FrmDisplay::mirrorModeCaptions()
{
    return {tr("None"), tr("Horizontal (left to right)"), tr("Vertical (upside down)"),
            tr("Both (turned half round)")};
}

MirrorMode FrmDisplay::mirror() const { return m_surface.mirror(); }

void FrmDisplay::setMirror(MirrorMode mode)
{
    if (m_cboMirror->currentIndex() != int(mode))
        m_cboMirror->setCurrentIndex(int(mode)); // comes back here through the signal
    // When the combo box had to be moved above, the nested call has already updated the surface
    // and the store, so the outer call ends here and the mode is written once.
    if (mode == m_surface.mirror())
        return;
    m_surface.setMirror(mode);
    m_store.write(QLatin1String(kSection), QLatin1String(kMirrorKey), mirrorModeName(mode));
}

void FrmDisplay::cycleMirror() { setMirror(nextMirrorMode(mirror())); }

void FrmDisplay::addSection(const QString &title, QWidget *section)
{
    auto *group = new QGroupBox(title, this);
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(section);
    // The cast relies on the QFormLayout the constructor installed.
    static_cast<QFormLayout *>(this->layout())->addRow(group);
}

void FrmDisplay::showPanel()
{
    show();
    raise();
    activateWindow();
}

} // namespace tellora
