#pragma once

#include <QDialog>

class QLabel;

namespace tellora {

class RichTextBox;

// The Edit Text window: the caller sets rtDoc and lblWords, shows it modally; Done writes
// the text, its colour and the word count into them, Cancel and the close box change
// nothing.
class FrmEditText : public QDialog
{
    Q_OBJECT

public:
    explicit FrmEditText(QWidget *owner = nullptr);
    ~FrmEditText() override;

    RichTextBox *rtDoc = nullptr;
    QLabel *lblWords = nullptr;

    // Loads a .txt or .doc file into a box exactly like Open File followed by Done
    // would (used for a file named on the command line or dropped on the main window).
    // Empty on success, otherwise the message shown for the failure.
    static QString loadScriptInto(const QString &path, RichTextBox *doc, QLabel *words);
};

} // namespace tellora
