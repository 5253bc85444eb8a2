/*
 * Loads the HTML into a scratch document, reduces that to formatted text and builds a new document
 * from it.
 */
#include "formats/pastefilter.h"

#include "formats/scriptdocument.h"

#include <QMimeData>

namespace tellora {

std::unique_ptr<QTextDocument> pastedDocument(const QMimeData &source, double boxPoints)
{
    if (!source.hasHtml())
        return nullptr;
    const bool ours = source.hasFormat(QLatin1String(kScriptMimeType));
    OfflineTextDocument imported;
    QFont font = imported.defaultFont();
    // Qt takes only point sizes above 0, so with any other value the default font keeps its own
    // size.
    if (boxPoints > 0)
        font.setPointSizeF(boxPoints);
    imported.setDefaultFont(font);
    imported.setHtml(source.html());
    FormattedText text
        = formattedTextOf(imported, ours ? SizeHandling::Keep : SizeHandling::Drop, ours ? boxPoints : 0);
    if (!ours)
        for (TextParagraph &paragraph : text.paragraphs)
            paragraph.alignment = ParagraphAlignment::Left;
    return buildScriptDocument(text);
}

} // namespace tellora
