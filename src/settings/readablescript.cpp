/*
 * Recolours script text that would be hard to read on its background. A text change schedules one
 * enforce() for the next turn of the event loop; that pass compares the Tag's colour with the
 * background, collects the fragments still drawn in that colour and gives them the substitute.
 * PreviewBox uses the same shownScriptColour, so sample and script follow one rule.
 */
#include "settings/readablescript.h"

#include "core/colourvalue.h"
#include "formats/scriptdocument.h"
#include "platform/richtextbox.h"
#include "platform/systemcolours.h"
#include "settings/contrast.h"
#include "settings/conversions.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

namespace tellora {

namespace {
quint32 rgbOf(qint32 colourValue) { return toQColor(colourValue).rgb() & 0xFFFFFF; }

qint32 colourValueOf(quint32 rgb)
{
    return rgbValue(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}
} // namespace

// The document is also the QObject parent, so this object is destroyed with it. The first
// schedule() covers text that was there before the connection.
ReadableScript::ReadableScript(RichTextBox &doc) : QObject(&doc), m_doc(doc)
{
    connect(&m_doc, &QTextEdit::textChanged, this, &ReadableScript::schedule);
    schedule();
}

qint32 ReadableScript::shownScriptColour(qint32 scriptColour, qint32 backColour)
{
    const quint32 back = rgbOf(backColour);
    // The colour is returned untouched, not rebuilt from its RGB parts, so a system colour keeps
    // its value and callers can detect a substitute with a plain comparison.
    if (contrastRatio(rgbOf(scriptColour), back) >= kReadableContrast)
        return scriptColour;
    return colourValueOf(readableOn(back));
}

void ReadableScript::schedule()
{
    // Several changes before the event loop runs again share one pass.
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] { enforce(); });
}

bool ReadableScript::enforce()
{
    // Cleared first, so that a change made during this pass can schedule the next one.
    m_pending = false;
    const std::optional<qint32> script = toInt32(m_doc.Tag());
    if (!script)
        return false;
    const qint32 shown = shownScriptColour(*script, m_doc.BackColor());
    if (shown == *script)
        return false;
    const QColor chosen = toQColor(*script);
    const QColor substitute = toQColor(shown);
    QTextDocument *document = m_doc.document();
    // Collected first: changing formats while walking the fragments would split them.
    std::vector<std::pair<int, int>> stretches;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // Only an exact match with the chosen colour counts, so text that already has the
            // substitute is passed over.
            if (format.hasProperty(kOwnColourProperty) || format.foreground().color() != chosen)
                continue;
            stretches.emplace_back(fragment.position(), fragment.length());
        }
    }
    // The pass set off by the recolouring itself ends here, without another change that would
    // start the cycle again.
    if (stretches.empty())
        return true;
    QTextCharFormat readable;
    readable.setForeground(substitute);
    // This change is seen too (the display repaints); the next pass finds nothing to do.
    QTextCursor cursor(document);
    // One edit block makes the recolouring a single undo step. The collected positions stay valid
    // because formats move no characters, and merging changes only the foreground, so bold or
    // italic text stays so.
    cursor.beginEditBlock();
    for (const auto &[position, length] : stretches) {
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(readable);
    }
    cursor.endEditBlock();
    return true;
}

} // namespace tellora
