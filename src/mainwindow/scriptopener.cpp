/*
 * Loads non-Word scripts within the call and hands Word documents to a reader whose finished
 * signal comes back to wordDocumentRead. Both routes report through ended(), but only the reader's
 * route goes on to opened() or failed(). The strip and the busy pointer are switched together in
 * setReading, where an empty path means off.
 */
#include "mainwindow/scriptopener.h"

#include "editor/conversionpanel.h"
#include "editor/frmedittext.h"
#include "files/scriptfilekind.h"

#include <QWidget>

namespace tellora {

namespace {
constexpr int kPanelHeight = 24; // pixels
}

ScriptOpener::ScriptOpener(RichTextBox *doc, QLabel *words, QWidget *area, QObject *parent)
    : QObject(parent), m_doc(doc), m_words(words), m_area(area), m_reader(new WordDocumentReader(this)),
      m_busy(area)
{
    connect(m_reader, &WordDocumentReader::finished, this, &ScriptOpener::wordDocumentRead);
}

ScriptOpener::~ScriptOpener() = default;

QString ScriptOpener::open(const QString &path)
{
    if (scriptFileKind(path) == ScriptFileKind::WordDocument) {
        m_reader->start(path); // one still reading is stopped first
        setReading(path);
        return {};
    }
    // A late result must not overwrite the script loaded below, so a reading still under way is
    // cancelled first.
    if (m_reader->busy()) {
        m_reader->cancel();
        setReading({});
    }
    QString error = FrmEditText::loadScriptInto(path, m_doc, m_words);
    emit ended(error.isEmpty());
    return error;
}

void ScriptOpener::setReading(const QString &path)
{
    if (!m_area)
        return;
    if (path.isEmpty()) {
        // Repeated calls to switch off leave m_busy alone; it is cleared only while the strip is
        // showing.
        if (m_panel && !m_panel->isHidden()) {
            m_busy.set(false);
            m_panel->hideReading();
        }
        return;
    }
    if (!m_panel)
        m_panel = new ConversionPanel(m_area);
    m_panel->setGeometry(0, 0, m_area->width(), kPanelHeight);
    m_panel->showReading(path);
    m_busy.set(true);
}

void ScriptOpener::wordDocumentRead(const WordDocumentText &document)
{
    if (m_reader->busy() || document.cancelled)
        return; // replaced by a later reading, or stopped
    setReading({});
    QString error = document.error;
    if (error.isEmpty())
        error = FrmEditText::showScriptText(document.text, m_doc, m_words);
    emit ended(error.isEmpty());
    if (!error.isEmpty()) {
        emit failed(error);
        return;
    }
    emit opened();
}

} // namespace tellora
