#pragma once

#include <QStringView>
#include <QXmlStreamReader>

namespace tellora {

// Reading a document's XML parts. A document type declaration stops reading with an
// error: office documents never carry one, and refusing it means no entity it declares is
// ever expanded (only the predefined ones, &amp; and the like, are). Nesting deeper than
// kMaxXmlDepth is refused too, so a hostile part cannot run the readers out of stack.
class SafeXml {
public:
    static constexpr int kMaxXmlDepth = 256;

    explicit SafeXml(const QByteArray &data);

    QXmlStreamReader &reader() { return m_xml; }
    // Moves to the next child element of the current element; false at its end tag (or
    // on an error). Text and other tokens between the children are passed over unless
    // `text` is given, which then receives the character data.
    bool nextChild(QString *text = nullptr);
    // Passes over the rest of the current element, children and all.
    void skip();
    bool failed() const { return m_xml.hasError(); }

    QStringView name() const { return m_xml.name(); }
    // The attribute of that local name, whatever its namespace prefix.
    QStringView attribute(QStringView localName) const;
    int depth() const { return m_depth; }

private:
    bool readToken();

    QXmlStreamReader m_xml;
    int m_depth = 0;
};

} // namespace tellora
