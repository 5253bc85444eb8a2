/*
 * Lets the user pick the colour of marked stretches and shows how well it reads on the script's
 * background. A click sends the chosen colour to the workflow first, which recolours the listed
 * marks, then to the settings store, and only then updates the display and emits the signals. The
 * button and label are drawn from the workflow's current colour, not from the stored text, so they
 * stay right even when saving fails.
 */
#include "markers/markercolourpanel.h"

#include "core/colourvalue.h"
#include "markers/markingworkflow.h"
#include "platform/richtextbox.h"
#include "platform/systemcolours.h"
#include "settings/contrast.h"
#include "settings/dialogchoosers.h"
#include "settings/settingsstore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace tellora {

namespace {
constexpr int kSwatchPixels = 16;
} // namespace

// The choosers' initialisation relies on the header declaring m_ownChoosers before m_choosers. The
// workflow, store and script are held by reference and must outlive the panel.
MarkerColourPanel::MarkerColourPanel(MarkingWorkflow &workflow, SettingsStore &store,
                                     const RichTextBox &script, QWidget *parent)
    : QWidget(parent), m_workflow(workflow), m_store(store), m_script(script),
      m_ownChoosers(std::make_unique<DialogChoosers>()), m_choosers(m_ownChoosers.get())
{
    setObjectName(QStringLiteral("pnlMarkerColour"));
    m_button = new QPushButton(tr("Marker &Colour..."), this);
    m_button->setObjectName(QStringLiteral("cmdMarkerColour"));
    m_button->setAccessibleName(tr("Marker colour"));
    m_contrast = new QLabel(this);
    m_contrast->setObjectName(QStringLiteral("lblMarkerContrast"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    layout->addWidget(m_contrast, 1);
    connect(m_button, &QPushButton::clicked, this, &MarkerColourPanel::cmdMarkerColour_Click);
    refresh();
}

// Defined here because the header only forward-declares OptionChoosers, and unique_ptr needs the
// complete type to delete it.
MarkerColourPanel::~MarkerColourPanel() = default;

qint32 MarkerColourPanel::storedColour(const SettingsStore &store)
{
    const QString text = store.read(QLatin1String(kSection), QLatin1String(kColourKey)).trimmed();
    // Only a plain colour counts: an empty or hand-mangled value keeps the default blue.
    bool ok = false;
    // Read as decimal: "255" is accepted, while "0xFF" fails and "16777216", one above the limit,
    // is out of range; both give the default.
    const qint32 colour = text.toInt(&ok);
    return ok && colour >= 0 && colour <= 0xFFFFFF ? colour : kMarkerColour;
}

// The caller keeps ownership; null goes back to the panel's own choosers.
void MarkerColourPanel::setChoosers(OptionChoosers *choosers)
{
    m_choosers = choosers ? choosers : m_ownChoosers.get();
}

void MarkerColourPanel::cmdMarkerColour_Click()
{
    const std::optional<qint32> colour = m_choosers->chooseColour(m_workflow.markerColour(), this);
    if (!colour)
        return;
    m_workflow.setMarkerColour(*colour);
    // Each save is judged on its own: an earlier failure is not this one.
    m_store.clearError();
    m_store.write(QLatin1String(kSection), QLatin1String(kColourKey), QString::number(*colour));
    // Read before the signal goes out, as a receiver may use the same store and change its error.
    const bool stored = m_store.lastError().isEmpty();
    refresh();
    emit colourChanged();
    if (!stored)
        emit storeFailed();
}

void MarkerColourPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh(); // the background may have changed since
}

void MarkerColourPanel::refresh()
{
    const QColor colour = toQColor(m_workflow.markerColour());
    QPixmap swatch(kSwatchPixels, kSwatchPixels);
    swatch.fill(colour);
    m_button->setIcon(QIcon(swatch));
    // The unrounded ratio decides the wording; the text shows one decimal, so 3.14 appears as
    // 3.1:1.
    const double ratio = contrastRatio(colour.rgb(), toQColor(m_script.BackColor()).rgb());
    m_contrast->setText(ratio < kReadableContrast
                            ? tr("%1:1 on the script's background: hard to read").arg(ratio, 0, 'f', 1)
                            : tr("%1:1 on the script's background").arg(ratio, 0, 'f', 1));
}

} // namespace tellora
