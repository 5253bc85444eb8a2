#include "layout/wrappedlines.h"

#include "layout/scriptlayout.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace tellora {

void WrappedLines::ensureIndex(const QTextDocument &document) const
{
    const qreal width = document.pageSize().width();
    if (!m_dirty && width == m_width && m_firstLine.size() == size_t(document.blockCount()))
        return;
    // QTextDocumentLayout lays out lazily; asking for the document size finishes it, so
    // every block's line count below is final.
    document.documentLayout()->documentSize();
    m_firstLine.resize(size_t(document.blockCount()));
    qint32 lines = 0;
    size_t i = 0;
    for (QTextBlock block = document.begin(); block.isValid() && i < m_firstLine.size();
         block = block.next(), ++i) {
        m_firstLine[i] = lines;
        const QTextLayout *layout = block.layout();
        lines += std::max(1, layout ? layout->lineCount() : 1);
    }
    m_dirty = false;
    m_width = width;
}

qint32 WrappedLines::lineOf(const QTextDocument &document, int pos) const
{
    if (const ScriptLayout *layout = ScriptLayout::of(document))
        return layout->lineForPosition(pos);
    ensureIndex(document);
    const QTextBlock block = document.findBlock(pos);
    if (!block.isValid())
        return 0;
    const QTextLayout *layout = block.layout();
    int lineInBlock = 0;
    if (layout && layout->lineCount() > 0) {
        // The last line starting at or before the character. QTextLayout's own
        // lineForTextPosition gives a line's trailing space's successor to that line.
        const int rel = pos - block.position();
        int lo = 0;
        int hi = layout->lineCount() - 1;
        while (lo < hi) {
            const int mid = lo + (hi - lo + 1) / 2;
            if (layout->lineAt(mid).textStart() <= rel)
                lo = mid;
            else
                hi = mid - 1;
        }
        lineInBlock = lo;
    }
    return m_firstLine[size_t(block.blockNumber())] + lineInBlock;
}

} // namespace tellora
