/*
 * Opens a modal chooser for a font or a colour and returns the choice, or nullopt if it was not
 * accepted.
 */
#include "settings/dialogchoosers.h"

#include "platform/systemcolours.h"
#include "settings/fontchooser.h"

#include <QColorDialog>

namespace tellora {

std::optional<FontChoice> DialogChoosers::chooseFont(const FontChoice &initial, QWidget *parent)
{
    // Passes itself on, so the colour button inside the font chooser ends up in chooseColour
    // below.
    FontChooser chooser(initial, *this, parent);
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    return chooser.Choice();
}

std::optional<qint32> DialogChoosers::chooseColour(qint32 initial, QWidget *parent)
{
    QColorDialog chooser(toQColor(initial), parent);
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    return fromQColor(chooser.selectedColor());
}

} // namespace tellora
