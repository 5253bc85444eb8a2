/*
 * Holds the window's English texts as compile-time constants, which double as the keys of their
 * translations. QT_TRANSLATE_NOOP only marks a literal for Qt's lupdate tool and yields it
 * unchanged; the lookup happens at run time, when the code using a text passes it with kContext to
 * QCoreApplication::translate. The macro needs the context spelled out, because lupdate reads the
 * source and does not evaluate constants. A context that differs from kContext finds no
 * translation, and the English text appears.
 */
#pragma once

#include <QtGlobal>

namespace tellora::editormessages {

// The Edit Text window's texts, in the "FrmEditText" translation context.
inline constexpr char kContext[] = "FrmEditText";

inline constexpr const char *kCaption = QT_TRANSLATE_NOOP("FrmEditText", "Edit Text");
inline constexpr const char *kOpenTitle = QT_TRANSLATE_NOOP("FrmEditText", "Select the file");
// Two semicolons separate the entries and the brackets hold the patterns the dialog matches, so a
// translation may change the words but must keep both.
inline constexpr const char *kOpenFilter
    = QT_TRANSLATE_NOOP("FrmEditText",
                        "Text Files (*.txt);;Word Files (*.doc);;Word Documents (*.docx);;OpenDocument Text "
                        "(*.odt);;Rich Text (*.rtf);;Markdown (*.md);;Web Pages (*.html *.htm)");
inline constexpr const char *kSaveTitle = QT_TRANSLATE_NOOP("FrmEditText", "Save this file");
// Offers fewer kinds than kOpenFilter: a name ending in .doc or .docx is refused with
// kSaveNeedsTxt before anything is written.
inline constexpr const char *kSaveFilter = QT_TRANSLATE_NOOP(
    "FrmEditText", "Text Files (*.txt);;OpenDocument Text (*.odt);;Web Pages (*.html *.htm)");
inline constexpr const char *kSavedTitle = QT_TRANSLATE_NOOP("FrmEditText", "Saved");
// The file name is appended to this text, not put in for a %1, so the space at the end must stay.
inline constexpr const char *kSavedText = QT_TRANSLATE_NOOP("FrmEditText", "The file has been saved : ");

// Heads the warning for an unsupported ending, a failed read and a failed Word conversion alike.
inline constexpr const char *kOpenFailedTitle = QT_TRANSLATE_NOOP("FrmEditText", "Open File");
inline constexpr const char *kSaveFailedTitle = QT_TRANSLATE_NOOP("FrmEditText", "Save");
// %1: the file name.
inline constexpr const char *kUnsupportedType = QT_TRANSLATE_NOOP(
    "FrmEditText",
    "\"%1\" cannot be opened: only text files (ending in txt), Word documents "
    "(ending in doc or .docx), OpenDocument text (.odt), rich text (.rtf), Markdown (.md) and web pages "
    "(.html, .htm) are supported.");
inline constexpr const char *kSaveNeedsTxt
    = QT_TRANSLATE_NOOP("FrmEditText",
                        "Nothing was saved to \"%1\": the file name must end in txt (plain text), .odt "
                        "(OpenDocument text) or .html (a web page), for example script.txt.");
// %1: the file name, %2: the reason.
inline constexpr const char *kSaveFailed
    = QT_TRANSLATE_NOOP("FrmEditText", "The file \"%1\" could not be saved: %2");
// Starts in lower case because it reads as a reason after a colon, as in kSaveFailed.
inline constexpr const char *kUnencodable
    = QT_TRANSLATE_NOOP("FrmEditText",
                        "some characters of the text cannot be written in the system's character "
                        "encoding.");
inline constexpr const char *kWordNoConverter
    = QT_TRANSLATE_NOOP("FrmEditText",
                        "\"%1\" cannot be read: no program to read Word documents is installed "
                        "(antiword or catdoc).");
// %1: the file name, %2: the converter's own explanation.
inline constexpr const char *kWordFailed
    = QT_TRANSLATE_NOOP("FrmEditText", "\"%1\" could not be read as a Word document: %2");
// %1: the converter program, %2: its exit code.
inline constexpr const char *kConverterExitCode = QT_TRANSLATE_NOOP("FrmEditText", "%1 ended with code %2.");
// %1: the file name, %2: the time limit in seconds, whereas setWordConverters takes milliseconds.
// Fill both in one arg(a, b) call, as cmdSave_Click does for kSaveFailed: with chained calls, a
// file named "a%2.doc" would have the number put into its name as well.
inline constexpr const char *kWordTimedOut
    = QT_TRANSLATE_NOOP("FrmEditText",
                        "\"%1\" could not be read: the Word document converter did not finish in %2 "
                        "seconds.");
inline constexpr const char *kNotWordDocument
    = QT_TRANSLATE_NOOP("FrmEditText",
                        "\"%1\" is not a Word document: a Word 97-2003 file begins with a signature that "
                        "this file lacks.");
// %1: the converter program.
inline constexpr const char *kConverterNotText
    = QT_TRANSLATE_NOOP("FrmEditText", "%1 did not give plain text.");
inline constexpr const char *kConverterCrashed = QT_TRANSLATE_NOOP("FrmEditText", "%1 stopped unexpectedly.");
inline constexpr const char *kWordTooMuchText
    = QT_TRANSLATE_NOOP("FrmEditText",
                        "\"%1\" could not be read: the Word document converter gave far more text than "
                        "such a document can hold, so it was stopped.");
// %1: the file name.
inline constexpr const char *kReadingWord = QT_TRANSLATE_NOOP("FrmEditText", "Reading \"%1\"…");
// Heads the warning when Done refuses a script as too tall; the window then stays open with the
// text.
inline constexpr const char *kDoneFailedTitle = QT_TRANSLATE_NOOP("FrmEditText", "Done");
// %1: the font size in points, %2 and %3: millions of pixels.
inline constexpr const char *kScriptTooTall
    = QT_TRANSLATE_NOOP("FrmEditText",
                        "This script is too long to show at %1 points at this width: it would be about %2 "
                        "million pixels tall, and the text display can lay out only about %3 million. Choose "
                        "a smaller font size or a wider window, or split the script.");
// %1: the file name, passed bare, since the text brings its own quotation marks.
inline constexpr const char *kWordEmpty = QT_TRANSLATE_NOOP("FrmEditText", "\"%1\" holds no text.");

} // namespace tellora::editormessages
