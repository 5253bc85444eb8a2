#pragma once

#include "editor/recentscript.h"
#include "editor/worddocumentreader.h"

#include <QDialog>

#include <memory>
#include <optional>

class QIcon;
class QLabel;
class QToolButton;

namespace tellora {

class FileDialogs;
class RecentScript;
class RichTextBox;
class ConversionPanel;
class WordDocumentReader;
struct WordDocumentText;

// The Edit Text window: the caller sets rtDoc and lblWords, shows it modally; Done writes
// the text, its colour and the word count into them, Cancel and the close box change
// nothing.
class FrmEditText : public QDialog {
    Q_OBJECT

public:
    explicit FrmEditText(QWidget *owner = nullptr);
    ~FrmEditText() override;

    RichTextBox *rtDoc = nullptr;
    QLabel *lblWords = nullptr;
    // Where the file dialogs start and what Save offers; none: Documents (or home).
    RecentScript *recent = nullptr;

    // Loads a script file into a box exactly like Open File followed by Done would (used
    // for a file named on the command line or dropped on the main window). Empty on
    // success, otherwise the message shown for the failure. Not for Word documents:
    // their converter runs beside the event loop (WordDocumentReader), and its text is
    // then given to showScriptText.
    static QString loadScriptInto(const QString &path, RichTextBox *doc, QLabel *words);
    // The plain text as the script, in its text colour, and its word count, as Done does.
    // Empty on success; otherwise why it cannot be shown (nothing changed).
    static QString showScriptText(const QString &text, RichTextBox *doc, QLabel *words);

    // Replaces the file dialogs and message boxes (tests answer them).
    void setFileDialogs(std::unique_ptr<FileDialogs> dialogs);
    // Replaces the Word document converters.
    void setWordConverters(const QList<WordDocumentConverter> &converters, int timeoutMs);
    // True while a Word document is being read (Cancel then stops the reading).
    bool reading() const;

    // The text being edited (kept with the session while the window is open), and a text
    // to start from instead of the script's (a session's unfinished edit).
    QString bodyText() const;
    void setStartText(const QString &text);

    void cmdOpen_Click();
    void cmdSave_Click();
    void cmdClear_Click();
    void cmdCancel_Click();
    void cmdDone_Click();

signals:
    void bodyEdited();

protected:
    void reject() override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    void ArrangeControls();
    void CentreOverOwner();
    QToolButton *createButton(const char *objectName, const char *caption, const QIcon &picture);
    RecentScript &recentOrNone();
    void showFailure(const char *title, const QString &text);
    void wordDocumentRead(const WordDocumentText &document);
    void setReading(bool reading);

    RichTextBox *rtBody = nullptr;
    QToolButton *cmdOpen = nullptr;
    QToolButton *cmdSave = nullptr;
    QToolButton *cmdClear = nullptr;
    QToolButton *cmdCancel = nullptr;
    QToolButton *cmdDone = nullptr;
    std::unique_ptr<FileDialogs> m_dialogs;
    WordDocumentReader *m_wordReader = nullptr;
    ConversionPanel *m_conversion = nullptr;
    QString m_readingFile;
    bool m_loaded = false;
    std::optional<QString> m_startText;
    RecentScript m_ownRecent; // for this window only, when the caller gives none
};

} // namespace tellora
