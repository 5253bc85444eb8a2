#pragma once

#include "platform/richtextbox.h"

#include <optional>

class QWidget;

namespace tellora {

// What the font chooser is opened with and returns: the six font values (size in
// points, fractions kept) and the text colour (colour value convention).
struct FontChoice {
    BoxFont font;
    qint32 colour = 0;
};

// The font and colour choosers of the options dialog. An interface so that tests can
// answer them without a person; the real ones are DialogChoosers. nullopt means the
// user cancelled: the caller then keeps what it had.
class OptionChoosers {
public:
    virtual ~OptionChoosers() = default;
    virtual std::optional<FontChoice> chooseFont(const FontChoice &initial, QWidget *parent) = 0;
    virtual std::optional<qint32> chooseColour(qint32 initial, QWidget *parent) = 0;
};

} // namespace tellora
