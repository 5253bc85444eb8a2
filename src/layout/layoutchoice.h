#pragma once

#include <QString>

class QTextCharFormat;
class QTextCursor;
class QTextDocument;

namespace tellora {

// Which layout lays a shown script out, and the edits that spare that layout work.

// True when the script's own layout (ScriptLayout) lays the document out.
bool hasScriptLayout(const QTextDocument &document);

// Gives a shown script the script's own layout when it has not got it and suits it: the
// script keeps its lines per width and repaints colour changes without laying anything
// out; Qt's own layout remains for tables, lists and pictures.
void chooseScriptLayout(QTextDocument &document);

// Merges a colour format over the cursor's selection. Merged over a laid-out range, Qt
// re-lays that range at once, at a cost that grows far faster than the text and never
// ends on a very tall script. Over most of the script (recolouring it all), the layout is
// dropped first and done afresh, lazily, as for a new text. The script's own layout needs
// none of this: colours lay nothing out there.
void mergeColour(QTextCursor &cursor, const QTextCharFormat &format);

// Replaces the whole text with `text` in one format, in one edit that undo does not keep,
// laid out afresh (FreshLayout) instead of colouring a laid-out text in a second pass.
void replaceTextAfresh(QTextDocument &document, const QString &text, const QTextCharFormat &format);

} // namespace tellora
