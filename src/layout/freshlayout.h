#pragma once

#include <QSizeF>

class QTextDocument;

namespace tellora {

// While it lives, the document has no page size, so Qt lays nothing out as the text
// changes; when it goes, the size comes back and Qt starts one fresh layout of the whole
// text, as lazy as for a new QTextEdit text. An edit over laid-out text would instead
// re-lay the whole range at once, which grows far faster than the text and never returns
// on a very tall one. Inactive, it leaves the document alone.
class FreshLayout {
public:
    explicit FreshLayout(QTextDocument &document, bool active = true);
    ~FreshLayout();
    FreshLayout(const FreshLayout &) = delete;
    FreshLayout &operator=(const FreshLayout &) = delete;

private:
    QTextDocument &m_document;
    const QSizeF m_pageSize;
    const bool m_active;
};

} // namespace tellora
