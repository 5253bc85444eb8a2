#pragma once

#include <QObject>

namespace tellora {

class RichTextBox;

// Keeps the script readable whatever colours are in effect: text in the script's own
// colour (rtDoc's Tag) that has less than 4.5:1 contrast with the background is shown in
// black or white instead, whichever contrasts more. The Tag, and so the stored setting,
// keeps the colour the user chose. Marked stretches and colours the text brought along
// are left alone. Runs after each change of the script's content or colours, once the
// change is complete (the background is set after the text colour).
class ReadableScript : public QObject {
    Q_OBJECT

public:
    explicit ReadableScript(RichTextBox &doc);

    // Applies the rule now; true when some text is shown in the substitute colour.
    bool enforce();
    // The colour value text in the script's colour is shown in (the Tag's, or black or white).
    static qint32 shownScriptColour(qint32 scriptColour, qint32 backColour);

private:
    void schedule();

    RichTextBox &m_doc;
    bool m_pending = false;
};

} // namespace tellora
