/*
 * Saves the page size in the initialiser, before the body clears it, and restores it on
 * destruction when active.
 */
#include "layout/freshlayout.h"

#include <QTextDocument>

namespace tellora {

FreshLayout::FreshLayout(QTextDocument &document, bool active)
    : m_document(document), m_pageSize(document.pageSize()), m_active(active)
{
    if (m_active)
        m_document.setPageSize(QSizeF());
}

FreshLayout::~FreshLayout()
{
    if (m_active)
        m_document.setPageSize(m_pageSize);
}

} // namespace tellora
