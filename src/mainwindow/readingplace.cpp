#include "mainwindow/readingplace.h"

#include "core/rounding.h"
#include "core/twips.h"
#include "platform/control.h"
#include "platform/richtextbox.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace tellora {

namespace {

float readingLineY(const QWidget &picLine) { return Top(&picLine) + Height(&picLine) / 2; }

// Top of the wrapped line holding the document position, in the document's pixels.
qreal lineTopOf(const QTextDocument &document, int position)
{
    const QTextBlock block = document.findBlock(position);
    if (!block.isValid())
        return 0;
    const qreal blockTop = document.documentLayout()->blockBoundingRect(block).top();
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return blockTop;
    const QTextLine line = layout->lineForTextPosition(position - block.position());
    return blockTop + (line.isValid() ? line.y() : 0);
}

} // namespace

ReadingPlace readingPlaceOf(const RichTextBox &doc, const QWidget &picLine)
{
    const QTextDocument *document = doc.document();
    if (!document || doc.TextLength() == 0)
        return {};
    // Lazily laid out documents answer hit tests only where layout has reached.
    document->documentLayout()->documentSize();
    const qreal y = qreal(readingLineY(picLine) - doc.Top()) / kTwipsPerPixel;
    const int position = std::max(0, document->documentLayout()->hitTest(QPointF(1, y), Qt::FuzzyHit));
    const QTextBlock block = document->findBlock(position);
    ReadingPlace place;
    // Box positions count each earlier line break as two characters, the document's as one.
    place.character = position + std::max(0, block.blockNumber());
    place.intoLine = std::max(0.0f, float(y - lineTopOf(*document, position)) * kTwipsPerPixel);
    return place;
}

float topForReadingPlace(const RichTextBox &doc, const QWidget &picLine, const ReadingPlace &place)
{
    const QTextDocument *document = doc.document();
    if (!document || doc.TextLength() == 0)
        return 0;
    document->documentLayout()->documentSize();
    const int position = doc.documentPosition(place.character);
    const QTextBlock block = document->findBlock(position);
    const qreal lineTop = lineTopOf(*document, position);
    // Within the line as before, but not past the new line's height.
    const QTextLayout *layout = block.layout();
    const QTextLine line = layout ? layout->lineForTextPosition(position - block.position()) : QTextLine();
    const float lineHeight = line.isValid() ? float(line.height()) * kTwipsPerPixel : place.intoLine;
    const float into = std::min(place.intoLine, lineHeight);
    return readingLineY(picLine) - (float(lineTop) * kTwipsPerPixel + into);
}

float withinScrollRange(float top, float documentHeight, float viewportHeight)
{
    const float range = float(roundHalfEven(double(documentHeight) - double(viewportHeight)));
    return range <= 0 ? 0.0f : std::clamp(top, -range, 0.0f);
}

void scrollBoxByWheelStep(RichTextBox &box, int iDir, float viewportHeight)
{
    constexpr float kWheelStep = 3 * 200 + 5; // twips, as far as the wheel moves the script
    box.SetTop(withinScrollRange(box.Top() - float(iDir) * kWheelStep, box.Height(), viewportHeight));
}

} // namespace tellora
