#pragma once

// Looking into a rich text box from a test.

#include "platform/richtextbox.h"

#include <QColor>
#include <QTextCharFormat>
#include <QTextCursor>

namespace tellora::test {

// The text colour of the character at the document position (a line break counts as one).
inline QColor colourAt(const RichTextBox &box, int documentPosition)
{
    QTextCursor cursor(box.document());
    cursor.setPosition(documentPosition + 1);
    return cursor.charFormat().foreground().color();
}

} // namespace tellora::test
