#pragma once

#include "core/colourvalue.h"
#include "platform/control.h"
#include "platform/richtextbox.h"
#include "platform/systemcolours.h"

#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QWidget>

namespace tellora::test {

// The main window's part that the appearance touches: the viewport picBack holding the
// document rtDoc and the reading line picLine.
struct Scene {
    Scene() : rtDoc(new RichTextBox(RichTextBox::Mode::Display, &picBack)), picLine(new QWidget(&picBack))
    {
        picBack.setObjectName(QStringLiteral("picBack"));
        rtDoc->setObjectName(QStringLiteral("rtDoc"));
        picLine->setObjectName(QStringLiteral("picLine"));
        Move(&picBack, 0, 0, 6000, 4000);
        rtDoc->Move(0, 0, 6000, 3000);
        rtDoc->SetText(QStringLiteral("First line of the script\r\nSecond line, partly marked\r\nLast"));
    }

    // Gives characters [start, start + length) the marking colour, as the marking workflow does.
    void mark(qint32 start, qint32 length)
    {
        rtDoc->SetSelStart(start);
        rtDoc->SetSelLength(length);
        rtDoc->SetSelColor(kMarkerColour);
        rtDoc->SetSelLength(0);
    }

    QWidget picBack;
    RichTextBox *rtDoc;
    QWidget *picLine;
};

// Every colour the document's characters are drawn in.
inline QSet<QRgb> textColours(const RichTextBox &box)
{
    QSet<QRgb> colours;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().isValid() && it.fragment().length() > 0)
                colours.insert(it.fragment().charFormat().foreground().color().rgb());
    return colours;
}

inline QSet<QRgb> onlyColour(qint32 value) { return {toQColor(value).rgb()}; }

} // namespace tellora::test
