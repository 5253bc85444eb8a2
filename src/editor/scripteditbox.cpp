/*
 * Controls what enters and leaves the editing box through the clipboard. Incoming data goes
 * through insertFromMimeData(), which prefers the filtered document from pastedDocument() and
 * falls back to plain text. Copied data gets an extra format marking it as coming from this box.
 * Ctrl+Shift+V is caught before the base class and skips the formatted route.
 */
#include "editor/scripteditbox.h"

#include "formats/pastefilter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace tellora {

ScriptEditBox::ScriptEditBox(QWidget *container) : RichTextBox(Mode::Editable, container)
{
    // Rich text is taken, but only through insertFromMimeData's rules.
    setAcceptRichText(true);
}

void ScriptEditBox::pastePlainText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (data && data->hasText())
        textCursor().insertText(data->text());
}

bool ScriptEditBox::canInsertFromMimeData(const QMimeData *source) const
{
    return source && (source->hasText() || source->hasHtml());
}

void ScriptEditBox::insertFromMimeData(const QMimeData *source)
{
    if (!source)
        return;
    const std::unique_ptr<QTextDocument> pasted = pastedDocument(*source, Font().size);
    QTextCursor cursor = textCursor();
    if (pasted) {
        // Inserting through the cursor replaces any selected text, here and in the plain branch.
        cursor.insertFragment(QTextDocumentFragment(pasted.get()));
    } else if (source->hasText()) {
        cursor.insertText(source->text());
    }
    // textCursor() returned a copy, so the box's own cursor must be set from it.
    setTextCursor(cursor);
    ensureCursorVisible();
}

QMimeData *ScriptEditBox::createMimeDataFromSelection() const
{
    // Qt's own selection data lists a fixed set of formats, so the mark needs a copy.
    const std::unique_ptr<QMimeData> selection(RichTextBox::createMimeDataFromSelection());
    // Ownership passes to the caller, as Qt expects of this override.
    auto *data = new QMimeData;
    if (selection) {
        data->setHtml(selection->html());
        data->setText(selection->text());
    }
    data->setData(QLatin1String(kScriptMimeType), QByteArray("1"));
    return data;
}

void ScriptEditBox::keyPressEvent(QKeyEvent *event)
{
    // The modifiers must match exactly, so plain Ctrl+V still reaches the base class.
    if (event->key() == Qt::Key_V && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        pastePlainText();
        event->accept();
        return;
    }
    RichTextBox::keyPressEvent(event);
}

} // namespace tellora
