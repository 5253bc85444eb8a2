#pragma once

#include <QtGlobal>

#include <vector>

class QTextDocument;

namespace tellora {

// The wrapped line a document position is on, lines as the document's layout wraps them
// at its current width, the layout completed first so the answer is exact. The script's
// own layout knows its lines; under Qt's layout, the lines before each block are counted
// once and kept while nothing that moves line breaks changes.
class WrappedLines {
public:
    // Something that may move line breaks changed (text, font, width, the layout).
    void markDirty() { m_dirty = true; }
    qint32 lineOf(const QTextDocument &document, int position) const;

private:
    void ensureIndex(const QTextDocument &document) const;

    mutable std::vector<qint32> m_firstLine;
    mutable bool m_dirty = true;
    mutable qreal m_width = -1;
};

} // namespace tellora
