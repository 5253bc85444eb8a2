#pragma once

#include "settings/optionchoosers.h"

namespace tellora {

// The choosers a person answers: FontChooser (font, effects and text colour in one step)
// and QColorDialog, both modal.
class DialogChoosers : public OptionChoosers {
public:
    std::optional<FontChoice> chooseFont(const FontChoice &initial, QWidget *parent) override;
    std::optional<qint32> chooseColour(qint32 initial, QWidget *parent) override;
};

} // namespace tellora
