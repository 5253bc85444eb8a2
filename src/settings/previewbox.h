#pragma once

#include "platform/richtextbox.h"

#include <QFont>
#include <QPlainTextEdit>

class QLabel;

namespace tellora {

// The face Qt draws for a box font; a name the system lacks falls back to a similar face.
QFont qFontOf(const BoxFont &font);

// The options dialog's sample text box. It keeps the pending font and colours exactly as
// given (fractional sizes, system colours, face names the system lacks) and shows them.
class PreviewBox : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit PreviewBox(QWidget *parent = nullptr);

    BoxFont Font() const { return m_font; }
    void SetFont(const BoxFont &font);
    qint32 ForeColor() const { return m_foreColor; }
    void SetForeColor(qint32 colour);
    qint32 BackColor() const { return m_backColor; }
    void SetBackColor(qint32 colour);
    // The script would be hard to read in the chosen colours: the sample shows the black
    // or white the prompter uses instead, and a note inside the preview says so.
    bool showsSubstitute() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

    // Enter belongs to the dialog (its OK), not to a new line in the sample text.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showColours();
    void placeNote();

    BoxFont m_font;
    qint32 m_foreColor;
    qint32 m_backColor;
    QLabel *m_note;
};

} // namespace tellora
