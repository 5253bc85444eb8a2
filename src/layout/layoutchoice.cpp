/*
 * Picks ScriptLayout for documents that suit it, and wraps colour merges and whole-text
 * replacement in scope objects that must outlive the edit they cover.
 */
#include "layout/layoutchoice.h"

#include "layout/freshlayout.h"
#include "layout/scriptlayout.h"

#include <QTextCursor>
#include <QTextDocument>

namespace tellora {

bool hasScriptLayout(const QTextDocument &document) { return ScriptLayout::of(document) != nullptr; }

void chooseScriptLayout(QTextDocument &document)
{
    if (!hasScriptLayout(document) && ScriptLayout::suits(document))
        document.setDocumentLayout(new ScriptLayout(&document));
}

void mergeColour(QTextCursor &cursor, const QTextCharFormat &format)
{
    QTextDocument &document = *cursor.document();
    const ScriptLayout::ColourOnly colourOnly(document);
    // Widened to 64 bits before doubling, so a long selection cannot overflow. Of 100 characters,
    // 51 selected give 102 > 100, while exactly 50 do not count as most.
    const bool most = !hasScriptLayout(document)
        && qint64(cursor.selectionEnd() - cursor.selectionStart()) * 2 > document.characterCount();
    const FreshLayout fresh(document, most);
    cursor.mergeCharFormat(format);
}

void replaceTextAfresh(QTextDocument &document, const QString &text, const QTextCharFormat &format)
{
    const bool undo = document.isUndoRedoEnabled();
    // Also empties the undo history already held, so restoring the setting below does not bring
    // earlier steps back.
    document.setUndoRedoEnabled(false);
    {
        const FreshLayout fresh(document);
        document.clear();
        QTextCursor cursor(&document);
        cursor.beginEditBlock();
        cursor.insertText(text, format);
        cursor.endEditBlock();
    }
    document.setUndoRedoEnabled(undo);
}

} // namespace tellora
