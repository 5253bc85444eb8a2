#pragma once

#include "formats/scriptdocument.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

// A built script document, block by block, the way describe.h shows a reader's result:
// alignment, then each run's flags (b i u s, its own colour, size step) and text.
inline QStringList describeDocument(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const Qt::Alignment alignment = block.blockFormat().alignment();
        QString line = (alignment & Qt::AlignHCenter) ? QStringLiteral("C")
            : (alignment & Qt::AlignRight)            ? QStringLiteral("R")
            : (alignment & Qt::AlignJustify)          ? QStringLiteral("J")
                                                      : QStringLiteral("L");
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            QString flags;
            if (format.fontWeight() >= QFont::DemiBold)
                flags += u'b';
            if (format.fontItalic())
                flags += u'i';
            if (format.fontUnderline())
                flags += u'u';
            if (format.fontStrikeOut())
                flags += u's';
            if (format.hasProperty(tellora::kOwnColourProperty))
                flags += format.foreground().color().name();
            const int step = format.intProperty(QTextFormat::FontSizeAdjustment);
            if (step != 0)
                flags += (step > 0 ? QStringLiteral("+") : QString()) + QString::number(step);
            // Neither font nor absolute size may come through.
            if (format.hasProperty(QTextFormat::FontFamilies)
                || format.hasProperty(QTextFormat::FontPointSize))
                flags += QStringLiteral("!font");
            line += u'[' + flags + u']' + it.fragment().text();
        }
        lines << line;
    }
    return lines;
}
