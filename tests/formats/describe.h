#pragma once

#include "formats/formattedtext.h"

#include <QString>

// A paragraph as one line, run by run, so a table of cases can say what a reader must
// give: the alignment ("L", "C", "R", "J"), then each run as "[flags]text" where the
// flags are b i u s, a colour #rrggbb and a size step +n or -n.
inline QString describe(const tellora::TextParagraph &paragraph)
{
    using tellora::ParagraphAlignment;
    QString line;
    switch (paragraph.alignment) {
    case ParagraphAlignment::Left:
        line = QStringLiteral("L");
        break;
    case ParagraphAlignment::Centre:
        line = QStringLiteral("C");
        break;
    case ParagraphAlignment::Right:
        line = QStringLiteral("R");
        break;
    case ParagraphAlignment::Justify:
        line = QStringLiteral("J");
        break;
    }
    for (const tellora::TextRun &run : paragraph.runs) {
        QString flags;
        if (run.bold)
            flags += u'b';
        if (run.italic)
            flags += u'i';
        if (run.underline)
            flags += u'u';
        if (run.strike)
            flags += u's';
        if (run.colour)
            flags += QStringLiteral("#%1").arg(*run.colour, 6, 16, QLatin1Char('0'));
        if (run.sizeStep != 0)
            flags += (run.sizeStep > 0 ? QStringLiteral("+") : QString()) + QString::number(run.sizeStep);
        line += u'[' + flags + u']' + run.text;
    }
    return line;
}

// Every paragraph, one line each.
inline QStringList describeAll(const tellora::FormattedText &text)
{
    QStringList lines;
    for (const tellora::TextParagraph &paragraph : text.paragraphs)
        lines << describe(paragraph);
    return lines;
}
