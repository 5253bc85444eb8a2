#pragma once

#include "editor/worddocumentreader.h"
#include "mainwindow/busypointer.h"

#include <QObject>
#include <QPointer>

class QLabel;
class QWidget;

namespace tellora {

class ConversionPanel;
class RichTextBox;

// Opens a script file into the main document as the editor's Open File and Done would:
// text and formatted files at once, a Word document through its converter beside the
// event loop, so the window goes on answering (a busy pointer and a strip over the
// script say that it reads). Opening another file, or closing the window, stops a
// reading that is still going on, with the converter's whole process group.
class ScriptOpener : public QObject {
    Q_OBJECT

public:
    // doc and words: the main document and the word-count label; area: where the
    // reading strip shows (the prompter area).
    ScriptOpener(RichTextBox *doc, QLabel *words, QWidget *area, QObject *parent = nullptr);
    ~ScriptOpener() override;

    // Empty when the script is in the document, or when a Word document is being read
    // (opened() or failed() follows); otherwise why it could not be opened.
    QString open(const QString &path);
    bool reading() const { return m_reader->busy(); }
    WordDocumentReader &wordReader() { return *m_reader; }

signals:
    // Every opening that is not stopped ends so, before the user is told of a failure.
    void ended(bool opened);
    void opened(); // a Word document's text is in the document
    void failed(const QString &message); // a Word document could not be read

private:
    void wordDocumentRead(const WordDocumentText &document);
    void setReading(const QString &path);

    RichTextBox *m_doc;
    QPointer<QLabel> m_words;
    QPointer<QWidget> m_area;
    WordDocumentReader *m_reader;
    ConversionPanel *m_panel = nullptr;
    BusyPointer m_busy;
};

} // namespace tellora
