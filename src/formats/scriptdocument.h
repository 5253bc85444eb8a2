#pragma once

#include "formats/formattedtext.h"

#include <QTextDocument>
#include <QTextFormat>

#include <memory>

class QColor;

namespace tellora {

// The char-format property that says a colour came with the text (from a document or a
// paste) rather than from the script's text colour: Done gives the script's colour only
// to text without it.
inline constexpr int kOwnColourProperty = QTextFormat::UserProperty + 0x117;

// Black, white and greys are a document's body colour, not a colour of its own: they
// become the script's colour, so imported text stays readable on the prompter's
// background whatever it is.
bool keepsOwnColour(quint32 rgb);

// A document holding only what the script keeps: no fonts, sizes as steps of the
// layout's size adjustment (so they follow the script's font size), colours marked as
// the text's own.
std::unique_ptr<QTextDocument> buildScriptDocument(const FormattedText &text);

// What a rich text document holds, as the script keeps it: lists become text with their
// labels, tables one line per row with tab-separated cells, images are dropped. Sizes
// are relative to the size most of the text has, or to bodyPoints when that is given, or
// all dropped.
enum class SizeHandling { Keep, Drop };
FormattedText formattedTextOf(const QTextDocument &document, SizeHandling sizes, double bodyPoints = 0);

// A document that never loads a resource: no image, style sheet or anything else named
// by an address or a path is fetched or read while HTML or Markdown is imported.
class OfflineTextDocument : public QTextDocument {
    Q_OBJECT

public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

// True when some text carries formatting beyond the script's colour (its own formatting,
// or another colour such as a marked stretch's): such a script is copied with its
// formatting, not as plain text.
bool hasOwnFormatting(const QTextDocument &document, const QColor &scriptColour);

// Gives the script's colour to every character whose colour is not its own.
void giveScriptColour(QTextDocument &document, const QColor &colour);

// Gives the script's colour back to the editing box's text colour (the box shows text in
// its own colours); characters of another colour, like marked stretches, keep it.
void takeScriptColourOff(QTextDocument &document, const QColor &scriptColour, const QColor &boxColour);

} // namespace tellora
