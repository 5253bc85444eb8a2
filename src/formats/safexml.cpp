/*
 * Pulls XML tokens through one gate, readToken, which turns refused constructs into reader errors,
 * and builds element-wise walking on it. nextChild enters the child it finds, so the caller must
 * consume that child, by looping nextChild until false or by skip, before asking for the next
 * sibling. As false means either an end tag or an error, failed() tells the two apart once a walk
 * is over.
 */
#include "formats/safexml.h"

namespace tellora {

SafeXml::SafeXml(const QByteArray &data) : m_xml(data)
{
    // No expansion beyond the predefined entities: a declaration is refused in readToken,
    // and this bounds anything that might slip through.
    m_xml.setEntityExpansionLimit(0);
}

bool SafeXml::readToken()
{
    if (m_xml.atEnd() || m_xml.hasError())
        return false;
    const QXmlStreamReader::TokenType token = m_xml.readNext();
    if (token == QXmlStreamReader::DTD) {
        m_xml.raiseError(QStringLiteral("document type declarations are not accepted"));
        return false;
    }
    if (token == QXmlStreamReader::EntityReference) {
        m_xml.raiseError(QStringLiteral("entity references are not accepted"));
        return false;
    }
    // Counts open elements: the 256th is accepted and the 257th raises the error, which also
    // bounds the recursion in skip.
    if (token == QXmlStreamReader::StartElement && ++m_depth > kMaxXmlDepth) {
        m_xml.raiseError(QStringLiteral("the document is nested too deeply"));
        return false;
    }
    if (token == QXmlStreamReader::EndElement)
        --m_depth;
    return !m_xml.hasError() && token != QXmlStreamReader::Invalid;
}

bool SafeXml::nextChild(QString *text)
{
    while (readToken()) {
        switch (m_xml.tokenType()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::EndElement:
            return false;
        case QXmlStreamReader::Characters:
            // Appends, so text split around children adds up over successive calls.
            if (text)
                *text += m_xml.text();
            break;
        default:
            break;
        }
    }
    return false;
}

void SafeXml::skip()
{
    while (nextChild())
        skip();
}

QStringView SafeXml::attribute(QStringView localName) const
{
    for (const QXmlStreamAttribute &attribute : m_xml.attributes())
        if (attribute.name() == localName)
            return attribute.value();
    return {};
}

} // namespace tellora
