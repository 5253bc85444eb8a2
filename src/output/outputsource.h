#pragma once

#include "output/outputgeometry.h"

#include <QColor>

class QTextDocument;

namespace tellora {

class RichTextBox;

// What the talent output reads of the operator's prompter area for every frame it shows.
// Lengths in the operator's logical pixels.
class OutputSource {
public:
    virtual ~OutputSource() = default;
    // The script's box, whose own document (laid out at area().width) the output draws.
    virtual const RichTextBox &scriptBox() const = 0;
    QTextDocument *scriptDocument() const;
    virtual OperatorArea area() const = 0;
    // The document's top in the prompter area as the operator's frame shows it now, in
    // whole device pixels of the operator's screen (negative once scrolled).
    virtual double shownDocumentTop() const = 0;
    virtual QColor scriptBackground() const = 0;
    virtual bool running() const = 0; // the prompter runs (the frame meter says so)
    virtual QColor lineColour() const = 0; // opaque; the output makes it translucent
};

} // namespace tellora
