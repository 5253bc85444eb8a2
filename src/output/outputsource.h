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
    // The document's top in the prompter area as the operator's frames show it at `atMs`
    // (nowMs() time): where the motion they follow is then, in whole device pixels of the
    // operator's screen (negative once scrolled).
    virtual double documentTopAt(double atMs) const = 0;
    virtual double nowMs() const = 0; // the operator's frame clock, milliseconds
    // The operator's frames follow the display's clock (running, or gliding to a stop);
    // otherwise what it shows changes only by jumps, each shown at once.
    virtual bool framesRunning() const = 0;
    virtual QColor scriptBackground() const = 0;
    virtual bool running() const = 0; // the prompter runs (the frame meter says so)
    virtual QColor lineColour() const = 0; // opaque; the output makes it translucent
};

} // namespace tellora
