#include "editor/frmedittext.h"

#include "core/documentmeasure.h"
#include "core/twips.h"
#include "editor/conversionpanel.h"
#include "editor/countwords.h"
#include "editor/editormessages.h"
#include "editor/filedialogs.h"
#include "editor/recentscript.h"
#include "editor/scripteditbox.h"
#include "editor/worddocumentreader.h"
#include "editor/writetextfile.h"
#include "files/readtextfile.h"
#include "files/scriptfilekind.h"
#include "formats/documentfile.h"
#include "formats/scriptdocument.h"
#include "platform/control.h"
#include "platform/imagelist.h"
#include "platform/platform.h"
#include "platform/richtextbox.h"
#include "platform/systemcolours.h"
#include "settings/conversions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStandardPaths>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace tellora {

namespace {

QString message(const char *text) { return QCoreApplication::translate(editormessages::kContext, text); }

// Designed geometry, in twips.
constexpr float kClientWidth = 7710;
constexpr float kClientHeight = 5550;
constexpr float kBodyLeft = 390, kBodyTop = 480, kBodyWidth = 6855, kBodyHeight = 3525;
constexpr float kButtonTop = 4560, kButtonWidth = 1305, kButtonHeight = 615;
constexpr float kConversionGap = 60;
constexpr float kOpenLeft = 450, kSaveLeft = 1740, kClearLeft = 3030, kCancelLeft = 4650, kDoneLeft = 5940;

// The script's text colour, held as decimal text in the Tag.
qint32 ScriptColour(const RichTextBox *doc) { return toInt32(doc->Tag()).value_or(0); }

// The script's text in its text colour, in one edit; no selection.
// Empty, or why the text cannot be shown: laid out taller than Qt can lay out, it would
// never finish. Said at once instead of freezing.
QString TooTallToShow(const RichTextBox *doc, const QString &text)
{
    const QFontMetricsF metrics(doc->qtFont());
    static const QString sample = QStringLiteral("The presenter reads a prepared script aloud ");
    const double charWidth = metrics.horizontalAdvance(sample) / double(sample.size());
    const double width = double(doc->pixelRect().width()) - 2 * doc->document()->documentMargin();
    const double height = double(estimatedLineCount(text, charWidth, width)) * metrics.lineSpacing();
    if (height <= kTallestLayoutPx)
        return {};
    return message(editormessages::kScriptTooTall)
        .arg(doc->DisplaySize())
        .arg(height / 1e6, 0, 'f', 0)
        .arg(kTallestLayoutPx / 1e6, 0, 'f', 0);
}

// The script's text in its text colour, in one edit; no selection. Empty, or why not.
QString SetScript(RichTextBox *doc, const QString &text)
{
    QString error = TooTallToShow(doc, text);
    if (error.isEmpty())
        doc->SetTextInColour(text, ScriptColour(doc));
    return error;
}

// A formatted script: every character without a colour of its own gets the script's.
void SetFormattedScript(RichTextBox *doc, std::unique_ptr<QTextDocument> content)
{
    content->setUndoRedoEnabled(false); // the prompter's document keeps no undo history
    giveScriptColour(*content, toQColor(ScriptColour(doc)));
    doc->SetFormattedText(std::move(content));
}

void ShowWordCount(QLabel *words, const QString &text)
{
    if (words)
        words->setText(wordCountCaption(CountWords(text)));
}

QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

} // namespace

FrmEditText::FrmEditText(QWidget *owner)
    : QDialog(owner), m_dialogs(std::make_unique<QtFileDialogs>()), m_wordReader(new WordDocumentReader(this))
{
    setObjectName(QStringLiteral("frmEditText"));
    setWindowTitle(message(editormessages::kCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);

    rtBody = new ScriptEditBox(this);
    rtBody->setObjectName(QStringLiteral("rtBody"));
    rtBody->setAccessibleName(tr("Script text"));
    connect(rtBody, &QTextEdit::textChanged, this, &FrmEditText::bodyEdited);

    const ImageList images = ImageList::toolImages();
    cmdOpen = createButton("cmdOpen", QT_TRANSLATE_NOOP("FrmEditText", "&Open File"),
                           images.ExtractIcon(QStringLiteral("Open")));
    cmdSave = createButton("cmdSave", QT_TRANSLATE_NOOP("FrmEditText", "&Save"),
                           images.ExtractIcon(QStringLiteral("Save")));
    cmdClear = createButton("cmdClear", QT_TRANSLATE_NOOP("FrmEditText", "C&lear"),
                            images.ExtractIcon(QStringLiteral("Clear")));
    cmdCancel = createButton("cmdCancel", QT_TRANSLATE_NOOP("FrmEditText", "&Cancel"),
                             images.ExtractIcon(QStringLiteral("Cancel")));
    cmdDone = createButton("cmdDone", QT_TRANSLATE_NOOP("FrmEditText", "&Done"),
                           images.ExtractIcon(QStringLiteral("Done")));

    connect(cmdOpen, &QToolButton::clicked, this, &FrmEditText::cmdOpen_Click);
    connect(cmdSave, &QToolButton::clicked, this, &FrmEditText::cmdSave_Click);
    connect(cmdClear, &QToolButton::clicked, this, &FrmEditText::cmdClear_Click);
    connect(cmdCancel, &QToolButton::clicked, this, &FrmEditText::cmdCancel_Click);
    connect(cmdDone, &QToolButton::clicked, this, &FrmEditText::cmdDone_Click);
    m_conversion = new ConversionPanel(this);
    connect(m_wordReader, &WordDocumentReader::finished, this, &FrmEditText::wordDocumentRead);

    // Tab order: Open File, Save, Cancel, Done, the editing box, Clear.
    setTabOrder(cmdOpen, cmdSave);
    setTabOrder(cmdSave, cmdCancel);
    setTabOrder(cmdCancel, cmdDone);
    setTabOrder(cmdDone, rtBody);
    setTabOrder(rtBody, cmdClear);

    // The designed size is also the smallest, so no control is ever cut off.
    const QSize designed(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight));
    setMinimumSize(designed);
    resize(designed);
    ArrangeControls();
}

FrmEditText::~FrmEditText()
{
    // The children outlive this destructor (QWidget deletes them after it), and the
    // editing box gives its document up as it goes, which says the text changed: by then
    // this is no Edit Text window any more, so nothing from them may reach it.
    disconnect(rtBody, nullptr, this, nullptr);
    disconnect(m_wordReader, nullptr, this, nullptr);
}

QToolButton *FrmEditText::createButton(const char *objectName, const char *caption, const QIcon &picture)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setText(message(caption)); // "&" makes Alt with the next letter press it
    button->setIcon(picture);
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFocusPolicy(Qt::StrongFocus);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    button->setFont(font);
    return button;
}

void FrmEditText::setFileDialogs(std::unique_ptr<FileDialogs> dialogs)
{
    if (dialogs)
        m_dialogs = std::move(dialogs);
}

void FrmEditText::setWordConverters(const QList<WordDocumentConverter> &converters, int timeoutMs)
{
    m_wordReader->setConverters(converters, timeoutMs);
}

bool FrmEditText::reading() const { return m_wordReader->busy(); }

// While a Word document is read the window stays responsive; what would act on the
// editing box waits, and Cancel stops the reading instead of closing the window.
void FrmEditText::setReading(bool reading)
{
    for (QWidget *control : {static_cast<QWidget *>(cmdOpen), static_cast<QWidget *>(cmdSave),
                             static_cast<QWidget *>(cmdClear), static_cast<QWidget *>(cmdDone)})
        control->setEnabled(!reading);
    rtBody->setReadOnly(reading);
    if (reading) {
        m_conversion->showReading(m_readingFile);
        cmdCancel->setFocus();
    } else {
        m_conversion->hideReading();
    }
}

void FrmEditText::wordDocumentRead(const WordDocumentText &document)
{
    if (m_wordReader->busy())
        return; // an earlier reading that was replaced
    setReading(false);
    if (document.cancelled)
        return;
    if (document.error.isEmpty())
        rtBody->SetText(document.text);
    else
        showFailure(editormessages::kOpenFailedTitle, document.error);
    cmdOpen->setFocus();
}

void FrmEditText::reject()
{
    // The close box and Cancel while reading: the converter is stopped first.
    if (m_wordReader->busy()) {
        m_wordReader->cancel();
        setReading(false);
        return;
    }
    QDialog::reject();
}

void FrmEditText::Form_Load()
{
    if (m_startText) {
        rtBody->SetText(*m_startText);
    } else if (rtDoc) {
        const QColor scriptColour = toQColor(ScriptColour(rtDoc));
        if (hasOwnFormatting(*rtDoc->document(), scriptColour)) {
            // A formatted script keeps its formatting (marked stretches their colour), so
            // that Done or a formatted save does not lose it; the script's own colour is
            // left out, the editing box shows text in its usual colour.
            std::unique_ptr<QTextDocument> content(rtDoc->document()->clone());
            takeScriptColourOff(*content, scriptColour, rtBody->palette().color(QPalette::Text));
            content->setUndoRedoEnabled(true); // a fresh history for the editing box
            rtBody->SetFormattedText(std::move(content));
        } else {
            rtBody->SetText(rtDoc->Text()); // plain text only; the colour stays behind
        }
    }
    cmdOpen->setFocus();
}

QString FrmEditText::bodyText() const { return rtBody->Text(); }
void FrmEditText::setStartText(const QString &text) { m_startText = text; }

void FrmEditText::showEvent(QShowEvent *event)
{
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
        CentreOverOwner();
    }
    QDialog::showEvent(event);
}

void FrmEditText::CentreOverOwner()
{
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    move(frame.topLeft());
}

void FrmEditText::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ArrangeControls();
}

void FrmEditText::ArrangeControls()
{
    // At the designed size every control sits where it was drawn; a larger window gives
    // the extra room to the editing box and keeps the buttons under it.
    const float extraWidth = std::max(0.0f, pixelsToTwips(width()) - kClientWidth);
    const float extraHeight = std::max(0.0f, pixelsToTwips(height()) - kClientHeight);
    Move(rtBody, kBodyLeft, kBodyTop, kBodyWidth + extraWidth, kBodyHeight + extraHeight);
    const float buttonTop = kButtonTop + extraHeight;
    Move(cmdOpen, kOpenLeft, buttonTop, kButtonWidth, kButtonHeight);
    Move(cmdSave, kSaveLeft, buttonTop, kButtonWidth, kButtonHeight);
    Move(cmdClear, kClearLeft, buttonTop, kButtonWidth, kButtonHeight);
    Move(cmdCancel, kCancelLeft, buttonTop, kButtonWidth, kButtonHeight);
    Move(cmdDone, kDoneLeft, buttonTop, kButtonWidth, kButtonHeight);
    // In the gap between the editing box and the buttons.
    Move(m_conversion, kBodyLeft, kBodyTop + kBodyHeight + extraHeight + kConversionGap,
         kBodyWidth + extraWidth, kButtonTop - kBodyTop - kBodyHeight - 2 * kConversionGap);
}

void FrmEditText::keyPressEvent(QKeyEvent *event)
{
    // Esc must not throw away what was typed: only Cancel and the close box leave.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmEditText::showFailure(const char *title, const QString &text)
{
    m_dialogs->warning(this, message(title), text);
}

RecentScript &FrmEditText::recentOrNone() { return recent ? *recent : m_ownRecent; }

void FrmEditText::cmdOpen_Click()
{
    const QString name
        = m_dialogs->getOpenFileName(this, message(editormessages::kOpenTitle),
                                     recentOrNone().startFolder(documentsFolder(), QDir::homePath()),
                                     message(editormessages::kOpenFilter));
    if (name.trimmed().isEmpty())
        return; // cancelled
    recentOrNone().remember(name); // the folder the user went to, even if the file fails

    switch (scriptFileKind(name)) {
    case ScriptFileKind::Text: {
        QString error;
        {
            const WaitCursor busy; // not over the message that may follow
            error = rtBody->LoadFile(name);
        }
        if (!error.isEmpty())
            showFailure(editormessages::kOpenFailedTitle, error);
        break;
    }
    case ScriptFileKind::WordDocument:
        // The converter may take a while (killed after its time limit); the window goes
        // on answering and says that it waits.
        m_readingFile = name;
        m_wordReader->start(name);
        setReading(true);
        break;
    case ScriptFileKind::OfficeDocument:
    case ScriptFileKind::OpenDocument:
    case ScriptFileKind::Markdown:
    case ScriptFileKind::Html:
    case ScriptFileKind::RichText: {
        LoadedDocument document;
        {
            const WaitCursor busy;
            document = readFormattedDocument(name, scriptFileKind(name));
        }
        if (document.document)
            rtBody->SetFormattedText(std::move(document.document));
        else
            showFailure(editormessages::kOpenFailedTitle, document.error);
        break;
    }
    case ScriptFileKind::Unsupported:
        showFailure(editormessages::kOpenFailedTitle, message(editormessages::kUnsupportedType).arg(name));
        break;
    }
}

void FrmEditText::cmdSave_Click()
{
    const QString name = RecentScript::withTextEnding(
        m_dialogs->getSaveFileName(this, message(editormessages::kSaveTitle),
                                   recentOrNone().saveSuggestion(documentsFolder(), QDir::homePath()),
                                   message(editormessages::kSaveFilter)));
    if (name.trimmed().isEmpty())
        return; // cancelled
    const SaveFileKind kind = saveFileKind(name);
    if (kind == SaveFileKind::Unsupported) {
        // Another ending (.doc, .docx): the user sees why nothing was written.
        showFailure(editormessages::kSaveFailedTitle, message(editormessages::kSaveNeedsTxt).arg(name));
        return;
    }
    QString error;
    {
        const WaitCursor busy;
        error = kind == SaveFileKind::Text ? WriteTextFile(name, rtBody->Text())
                                           : writeFormattedDocument(name, *rtBody->document(), kind);
    }
    if (!error.isEmpty()) {
        showFailure(editormessages::kSaveFailedTitle, message(editormessages::kSaveFailed).arg(name, error));
        return;
    }
    recentOrNone().remember(name);
    m_dialogs->information(this, message(editormessages::kSavedTitle),
                           message(editormessages::kSavedText) + name);
}

void FrmEditText::cmdClear_Click() { rtBody->SetText(QString()); }

void FrmEditText::cmdCancel_Click() { reject(); }

QString FrmEditText::showScriptText(const QString &text, RichTextBox *doc, QLabel *words)
{
    if (doc) {
        if (QString error = SetScript(doc, text); !error.isEmpty())
            return error;
    }
    ShowWordCount(words, text);
    return {};
}

void FrmEditText::cmdDone_Click()
{
    const WaitCursor busy;
    const QString text = rtBody->Text();
    if (rtDoc) {
        if (hasOwnFormatting(*rtBody->document(), QColor())) {
            // Refused like plain text when too tall; otherwise the window closes, so the
            // script takes the editing box's document over instead of a copy (a copy of
            // a long script takes seconds).
            if (const QString error = TooTallToShow(rtDoc, text); !error.isEmpty()) {
                showFailure(editormessages::kDoneFailedTitle, error); // the window stays, with the text
                return;
            }
            rtBody->document()->setUndoRedoEnabled(false);
            giveScriptColour(*rtBody->document(), toQColor(ScriptColour(rtDoc)));
            rtDoc->TakeContentOf(*rtBody);
        } else if (const QString error = SetScript(rtDoc, text); !error.isEmpty()) {
            showFailure(editormessages::kDoneFailedTitle, error); // the window stays, with the text
            return;
        }
    }
    ShowWordCount(lblWords, text);
    accept();
}

QString FrmEditText::loadScriptInto(const QString &path, RichTextBox *doc, QLabel *words)
{
    if (!doc)
        return {};
    const WaitCursor busy;
    QString text;
    switch (scriptFileKind(path)) {
    case ScriptFileKind::Text: {
        const QString error = readTextFile(path, &text);
        if (!error.isEmpty())
            return error;
        break;
    }
    case ScriptFileKind::WordDocument: // read beside the event loop, see the header
        return message(editormessages::kUnsupportedType).arg(path);
    case ScriptFileKind::OfficeDocument:
    case ScriptFileKind::OpenDocument:
    case ScriptFileKind::Markdown:
    case ScriptFileKind::Html:
    case ScriptFileKind::RichText: {
        LoadedDocument document = readFormattedDocument(path, scriptFileKind(path));
        if (!document.document)
            return document.error;
        if (QString error = TooTallToShow(doc, document.document->toPlainText()); !error.isEmpty())
            return error;
        SetFormattedScript(doc, std::move(document.document));
        ShowWordCount(words, doc->Text());
        return {};
    }
    case ScriptFileKind::Unsupported:
        return message(editormessages::kUnsupportedType).arg(path);
    }
    return showScriptText(text, doc, words);
}

} // namespace tellora
