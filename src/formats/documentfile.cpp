/*
 * Loads formatted documents into script documents and writes them back as OpenDocument or HTML.
 * Reading checks the size, then picks a reader by kind. The docx, odt and rtf readers yield
 * formatted text directly, while Markdown and HTML are first imported into a Qt document and
 * converted from there; both routes end in buildScriptDocument(). Writing builds all bytes in
 * memory and hands them to saveFileBytes(), so a failed conversion never touches the target file.
 */
#include "formats/documentfile.h"

#include "files/savefilebytes.h"
#include "formats/docxreader.h"
#include "formats/formatmessages.h"
#include "formats/odtreader.h"
#include "formats/rtfreader.h"
#include "formats/scriptdocument.h"
#include "platform/textdecoding.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentWriter>

#include <vector>

namespace tellora {

namespace {

constexpr qint64 kMaxFileBytes = qint64(256) * 1024 * 1024;
// Sizes in Markdown and HTML are relative to the importing document's font.
constexpr double kImportPoints = 12;

QString message(const char *text) { return QCoreApplication::translate(formatmessages::kContext, text); }

// Shared end of the three binary and RTF readers: a failure becomes a null document with a
// message, a success a document with an empty message.
LoadedDocument fromFormatted(const DocumentReadResult &result, const QString &sFile)
{
    if (!result.ok())
        return {nullptr, documentReadMessage(sFile, result)};
    return {buildScriptDocument(result.text), {}};
}

LoadedDocument fromRichText(const QString &text, bool markdown)
{
    OfflineTextDocument imported;
    QFont font = imported.defaultFont();
    // Set before the import, so that relative sizes such as headings are resolved against this
    // base and not against the desktop's default font.
    font.setPointSizeF(kImportPoints);
    imported.setDefaultFont(font);
    if (markdown)
        imported.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);
    else
        imported.setHtml(text);
    return {buildScriptDocument(formattedTextOf(imported, SizeHandling::Keep)), {}};
}

QString decodeHtml(const QByteArray &bytes)
{
    // A byte order mark or a <meta charset> says how; otherwise the plain text rule.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    // With nothing detected, decoderForHtml() still returns a valid UTF-8 decoder. The search for
    // "charset" keeps that default from overriding the plain text rule for pages that declare
    // nothing.
    if (decoder.isValid() && bytes.contains("charset"))
        return decoder.decode(bytes);
    return decodeText(bytes);
}

// The layout's size steps become point sizes of the document's font, for a format
// whose writer knows only sizes. Every run gets its size, so a reader can tell the body.
std::unique_ptr<QTextDocument> withPointSizes(const QTextDocument &document)
{
    // Works on a clone, so the document being edited keeps its size steps.
    std::unique_ptr<QTextDocument> copy(document.clone());
    const double base = document.defaultFont().pointSizeF();
    // Gathered first: setting a format may merge fragments under an iterator.
    struct Piece {
        int position, length;
        double points;
    };
    std::vector<Piece> pieces;
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // A run with a point size of its own is left alone. A run without a size step reads as
            // step 0, and is still recorded so that body text gets an explicit size.
            if (!format.hasProperty(QTextFormat::FontPointSize))
                pieces.push_back({fragment.position(), fragment.length(),
                                  base * sizeStepRatio(format.intProperty(QTextFormat::FontSizeAdjustment))});
        }
    }
    QTextCursor cursor(copy.get());
    for (const Piece &piece : pieces) {
        QTextCharFormat sized;
        sized.setFontPointSize(piece.points);
        // The recorded positions stay valid throughout, because changing a format neither adds nor
        // removes characters.
        cursor.setPosition(piece.position);
        cursor.setPosition(piece.position + piece.length, QTextCursor::KeepAnchor);
        // Merging sets only the size; bold, colour and the rest of the run's format remain.
        cursor.mergeCharFormat(sized);
    }
    return copy;
}

} // namespace

// The kind alone chooses the reader; sFile serves only for messages. Text, WordDocument and
// Unsupported have no reader here and end in the message after the switch.
LoadedDocument formattedDocumentFromBytes(const QByteArray &bytes, ScriptFileKind kind, const QString &sFile)
{
    switch (kind) {
    case ScriptFileKind::OfficeDocument:
        return fromFormatted(readDocx(bytes), sFile);
    case ScriptFileKind::OpenDocument:
        return fromFormatted(readOdt(bytes), sFile);
    case ScriptFileKind::RichText:
        return fromFormatted(readRtf(bytes), sFile);
    case ScriptFileKind::Markdown:
        return fromRichText(decodeText(bytes), true);
    case ScriptFileKind::Html:
        return fromRichText(decodeHtml(bytes), false);
    default:
        break;
    }
    return {nullptr, message(formatmessages::kNotDocument).arg(sFile)};
}

LoadedDocument readFormattedDocument(const QString &sFile, ScriptFileKind kind)
{
    QFile file(sFile);
    if (!file.open(QIODevice::ReadOnly))
        return {nullptr, message(formatmessages::kCannotOpen).arg(sFile, file.errorString())};
    if (file.size() > kMaxFileBytes)
        return {nullptr, message(formatmessages::kFileTooLarge).arg(sFile)};
    // Asks for one byte more than allowed, so a file that grew since the size check, or that
    // reports no true size, is noticed below without reading it all.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {nullptr, message(formatmessages::kCannotOpen).arg(sFile, file.errorString())};
    if (bytes.size() > kMaxFileBytes)
        return {nullptr, message(formatmessages::kFileTooLarge).arg(sFile)};
    return formattedDocumentFromBytes(bytes, kind, sFile);
}

QString writeFormattedDocument(const QString &sFile, const QTextDocument &document, SaveFileKind kind)
{
    QByteArray bytes;
    // Every kind but OpenDocument is written as HTML, so a caller must save plain text by another
    // route.
    if (kind == SaveFileKind::OpenDocument) {
        // The writer closes its device, which a QSaveFile must not be: it goes to memory
        // first.
        QBuffer buffer(&bytes);
        // Needed only here: the HTML branch writes the document as it stands, size steps included.
        const std::unique_ptr<QTextDocument> sized = withPointSizes(document);
        QTextDocumentWriter writer(&buffer, QByteArrayLiteral("odf"));
        if (!writer.write(sized.get()))
            return message(formatmessages::kWriteFailed);
    } else {
        bytes = document.toHtml().toUtf8();
    }
    return saveFileBytes(sFile, bytes);
}

} // namespace tellora
