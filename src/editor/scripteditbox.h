#pragma once

#include "platform/richtextbox.h"

namespace tellora {

// The Edit Text window's editing box. A paste keeps bold, italic, underline,
// strike-through and colour and drops fonts, sizes, backgrounds and images, so pasted
// text looks like the rest of the script; Ctrl+Shift+V pastes plain text.
class ScriptEditBox : public RichTextBox {
    Q_OBJECT

public:
    explicit ScriptEditBox(QWidget *container = nullptr);

    // Pastes the clipboard's text without any formatting (Ctrl+Shift+V).
    void pastePlainText();

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace tellora
