// FrmMain's side of the script's layout: the box sized to the wrapped script, the
// reader's place kept across a re-wrap, and a long script laid out in the background
// (the reading position first, a busy pointer until the rest is done).
#include "core/documentmeasure.h"
#include "core/readouts.h"
#include "core/twips.h"
#include "display/scriptsurface.h"
#include "layout/scriptlayout.h"
#include "mainwindow/frmmain.h"
#include "platform/control.h"
#include "platform/heightfinder.h"
#include "platform/platform.h"
#include "platform/richtextbox.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <algorithm>

namespace tellora {

ReadingPlace FrmMain::readingPlace() const { return readingPlaceOf(*m_ui.rtDoc, *m_ui.picLine); }

void FrmMain::showReadingPlace(const ReadingPlace &place)
{
    setDocumentTop(withinScrollRange(topForReadingPlace(*m_ui.rtDoc, *m_ui.picLine, place), documentHeight(),
                                     viewportHeight()));
    SetTag(m_ui.lblToGo, QStringLiteral("0"));
    UpdateProgress(*this, false);
}

// A long script's next layout starts at the reading position (the start when none is
// kept), and reaches the prompter area and one screen more either side of it.
void FrmMain::aimLayoutAt(const ReadingPlace *keep)
{
    if (ScriptLayout *layout = ScriptLayout::of(*m_ui.rtDoc->document())) {
        layout->setReadingPosition(keep ? m_ui.rtDoc->documentPosition(keep->character) : 0,
                                   2.0 * Height(m_ui.picBack) / kTwipsPerPixel);
    }
}

void FrmMain::SizeDocument()
{
    const float lineHeight = MeasureLineHeight(m_ui.lblHeightFinder, *m_ui.rtDoc);
    ScriptLayout *layout = ScriptLayout::of(*m_ui.rtDoc->document());
    qint32 lastLine = 0;
    if (layout) {
        // Estimated until the layout is complete; then this runs again.
        lastLine = layout->lineForPositionSoFar(m_ui.rtDoc->document()->characterCount());
        connect(layout, &ScriptLayout::completing, this, &FrmMain::layoutCompleting, Qt::UniqueConnection);
        connect(layout, &ScriptLayout::completed, this, &FrmMain::layoutCompleted, Qt::UniqueConnection);
    } else {
        // Qt's own layout of a long script takes about half a second per megabyte.
        constexpr qint32 kLongScript = 200000; // characters
        const WaitCursor busy(m_ui.rtDoc->TextLength() > kLongScript);
        lastLine = m_ui.rtDoc->GetLineFromChar(m_ui.rtDoc->TextLength());
    }
    m_ui.rtDoc->SetHeight(documentHeightFor(lineHeight, lastLine, Height(m_ui.picBack)));
    if (!m_layoutBusy)
        m_layoutBusy = std::make_unique<BusyPointer>(m_ui.picBack);
    m_layoutBusy->set(layout && !layout->complete());
}

// A move waits for the whole layout only where the estimate could take it elsewhere than
// the exact layout will: to the end of the scroll range (the estimated height's), or over
// or onto paragraphs not laid out yet (a move from the start to the reading position's
// paragraphs would be measured across estimated ones). Among those laid out, distances
// are already exact and the switch keeps the reader's place.
void FrmMain::layoutForMove(qint16 iDir, qint32 lVal, bool bSmooth)
{
    const ScriptLayout *layout = ScriptLayout::of(*m_ui.rtDoc->document());
    if (!layout || layout->complete())
        return;
    const ScrollEngine::Landing landing = m_engine.landing(iDir, lVal, bSmooth);
    const qreal from = -m_ui.rtDoc->Top() / kTwipsPerPixel, to = -landing.top / kTwipsPerPixel;
    const qreal shown = viewportHeight() / kTwipsPerPixel;
    // The very start is the start, whatever lies between (Home): only what it shows counts.
    const bool toStart = to <= 0;
    const qreal low = toStart ? 0 : std::min(from, to), high = toStart ? shown : std::max(from, to) + shown;
    if (landing.atEnd || !layout->exactBetween(low, high))
        layout->finish();
}

// The reader's place, where a new layout is to keep it: a script at its start (new, reset)
// stays at its start, and marking has a copy of its own.
std::optional<ReadingPlace> FrmMain::placeToKeep() const
{
    if (m_shown && !marking() && m_ui.rtDoc->TextLength() > 0 && documentTop() < 0)
        return readingPlace();
    return std::nullopt;
}

// The character at the reading line, read while the estimate still places it, comes back
// to the reading line in the exact layout.
void FrmMain::layoutCompleting() { m_completingPlace = placeToKeep(); }

void FrmMain::layoutCompleted()
{
    SizeDocument();
    if (m_completingPlace) {
        showReadingPlace(*m_completingPlace);
        m_completingPlace.reset();
    } else {
        UpdateProgress(*this, false);
    }
    m_surface->refresh();
}

} // namespace tellora
