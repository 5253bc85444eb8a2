#include "platform/heightfinder.h"

#include "core/twips.h"
#include "platform/control.h"
#include "platform/richtextbox.h"

#include <QLabel>

namespace tellora {

float MeasureLineHeight(QLabel *lblHeightFinder, const RichTextBox &doc)
{
    lblHeightFinder->setVisible(false);
    QFont font = lblHeightFinder->font();
    font.setPointSizeF(doc.qtFont().pointSizeF());
    // The face the box really uses, so the label measures what the box shows.
    font.setFamily(doc.qtFont().family());
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    lblHeightFinder->setFont(font);
    lblHeightFinder->setWordWrap(false);
    // Never shown, and a translation would change the measurement: not translated.
    lblHeightFinder->setText(QStringLiteral("Some Text"));
    const QSize size = lblHeightFinder->sizeHint();
    Move(lblHeightFinder, Left(lblHeightFinder), Top(lblHeightFinder), pixelsToTwips(size.width()),
         pixelsToTwips(size.height()));
    return Height(lblHeightFinder);
}

} // namespace tellora
