#pragma once

#include "output/outputgeometry.h"

#include <QColor>

class QTextDocument;

namespace tellora {

// What the talent output reads of the operator's prompter area for every frame it shows.
// Lengths in the operator's logical pixels.
class OutputSource {
public:
    virtual ~OutputSource() = default;
    // The script itself (the operator's document, laid out at area().width).
    virtual QTextDocument *scriptDocument() const = 0;
    virtual OperatorArea area() const = 0;
    // The document's top in the prompter area as the operator shows it now (negative once scrolled).
    virtual double shownDocumentTop() const = 0;
    virtual QColor scriptBackground() const = 0;
    virtual QColor scriptText() const = 0; // where the script's own formats give none
    virtual QColor lineColour() const = 0; // opaque; the output makes it translucent
};

} // namespace tellora
