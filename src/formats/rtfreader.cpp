/*
 * Parses RTF bytes in one pass into paragraphs of formatted runs. parse() splits the input into
 * groups, control words and plain text. Formatting sits on a stack with an entry per open group,
 * copied from the one around it, so a change ends with its group. Plain bytes wait undecoded in
 * m_pendingBytes until flushBytes() turns them into text with the formatting on top of the stack,
 * which is why they go out before a group opens or closes. An error stops the loop, and the result
 * then holds the error without the text.
 */
#include "formats/rtfreader.h"

#include "platform/textdecoding.h"

#include <QList>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace tellora {

namespace {

// Groups nest no deeper than this; a hostile file cannot exhaust memory with them.
constexpr int kMaxGroupDepth = 1024;

// Formatting that control words switch for the group they stand in. Text under hidden or deleted
// is dropped in addText().
struct CharacterState {
    bool bold = false, italic = false, underline = false, strike = false, hidden = false, deleted = false;
    int colourIndex = 0; // 0: automatic
    double points = 12; // \fs24 is the format's default
};

struct GroupState {
    CharacterState characters;
    // Copied to inner groups, so whatever is nested in a left-out destination is left out too.
    bool skip = false; // a destination whose text is not the script's
    bool colourTable = false;
    int unicodeSkip = 1; // \ucN: characters standing in for each \uN
};

// Destinations whose text is left out, or read apart (the colour table).
bool isSkippedDestination(QByteArrayView word)
{
    // Compared as whole words. The group of such a word is still parsed to its end, because its
    // braces must be followed to find where the document's text goes on.
    static const char *const kSkipped[]
        = {"fonttbl",      "stylesheet",  "info",        "pict",       "header",
           "headerl",      "headerr",     "headerf",     "footer",     "footerl",
           "footerr",      "footerf",     "footnote",    "annotation", "atnid",
           "atnauthor",    "object",      "fldinst",     "themedata",  "colorschememapping",
           "latentstyles", "datastore",   "xmlnstbl",    "listtable",  "listoverridetable",
           "rsidtbl",      "generator",   "filetbl",     "revtbl",     "pn",
           "shp",          "nonshppict",  "bkmkstart",   "bkmkend",    "template",
           "userprops",    "docvar",      "pgdsctbl",    "mmathPr",    "wgrffmtfilter",
           "passwordhash", "protusertbl", "factoidname", "atrfstart",  "atrfend",
           "txfieldtext"};
    for (const char *skipped : kSkipped)
        if (word == skipped)
            return true;
    return false;
}

class RtfParser {
public:
    explicit RtfParser(const QByteArray &bytes) : m_bytes(bytes) { }

    DocumentReadResult parse()
    {
        DocumentReadResult result;
        if (!m_bytes.startsWith("{\\rtf")) {
            result.error = DocumentReadError::NotDocument;
            return result;
        }
        m_out.paragraphs.emplace_back();
        // This entry lies below the document's own group. It gives state() something to return
        // after that group has closed, and a stack size of 1 then means that the document is
        // complete.
        m_stack.push_back({});
        while (m_at < m_bytes.size() && m_error.isEmpty()) {
            const char c = m_bytes[m_at];
            if (c == '{') {
                ++m_at;
                openGroup();
            } else if (c == '}') {
                ++m_at;
                closeGroup();
            } else if (c == '\\') {
                ++m_at;
                controlWord();
            } else if (c == '\r' || c == '\n') {
                ++m_at; // line ends in the file mean nothing
            } else {
                // A stretch without special characters is taken in one go.
                const qsizetype start = m_at;
                while (m_at < m_bytes.size() && !QByteArrayView("{}\\\r\n").contains(m_bytes[m_at]))
                    ++m_at;
                addBytes(QByteArrayView(m_bytes).sliced(start, m_at - start));
            }
        }
        // closeGroup() brings the stack back to 1 at the document's last brace; any other size
        // means the input ran out first.
        if (m_error.isEmpty() && m_stack.size() != 1)
            m_error = QStringLiteral("the file ends inside a group");
        if (!m_error.isEmpty()) {
            result.error = DocumentReadError::Broken;
            result.detail = m_error;
            return result;
        }
        flushBytes();
        // Word ends a document with \par: no empty paragraph after the last one.
        if (m_out.paragraphs.size() > 1 && m_out.paragraphs.back().runs.empty())
            m_out.paragraphs.pop_back();
        assignSizeSteps(m_out);
        result.text = std::move(m_out);
        return result;
    }

private:
    GroupState &state() { return m_stack.back(); }

    void openGroup()
    {
        // The bytes before the brace belong to the outer group, so they go out before the new
        // entry is pushed.
        flushBytes();
        if (m_stack.size() >= size_t(kMaxGroupDepth)) {
            m_error = QStringLiteral("groups nest too deeply");
            return;
        }
        // A copy rather than a reference, since push_back may move the entries.
        GroupState inner = state();
        inner.colourTable = false;
        m_stack.push_back(inner);
        // {\* ... }: a destination this reader may not know; left out unless known.
        if (m_bytes.mid(m_at, 2) == "\\*")
            m_starPending = true;
    }

    void closeGroup()
    {
        // Must come before the pop: in {\b x} the x would otherwise get the outer group's
        // formatting and lose its bold.
        flushBytes();
        // The bottom entry isn't a group and has to stay, or state() would have nothing to return.
        if (m_stack.size() <= 1) {
            m_error = QStringLiteral("a group closes that was never opened");
            return;
        }
        m_stack.pop_back();
        // The document's own group has closed: anything after it is not part of it.
        if (m_stack.size() == 1)
            m_at = m_bytes.size();
    }

    // Starts with m_at just past the backslash. A backslash at the very end of the input is
    // dropped.
    void controlWord()
    {
        if (m_at >= m_bytes.size())
            return;
        const char first = m_bytes[m_at];
        if (!std::isalpha(static_cast<unsigned char>(first))) {
            ++m_at;
            controlSymbol(first);
            return;
        }
        // Example: \fs24 x gives the word fs and the value 24, takes the space along and leaves x
        // as text.
        const qsizetype start = m_at;
        while (m_at < m_bytes.size() && std::isalpha(static_cast<unsigned char>(m_bytes[m_at]))
               && m_at - start < 32)
            ++m_at;
        const QByteArrayView word = QByteArrayView(m_bytes).sliced(start, m_at - start);
        bool hasValue = false;
        int value = 0;
        const qsizetype numberStart = m_at;
        if (m_at < m_bytes.size()
            && (m_bytes[m_at] == '-' || std::isdigit(static_cast<unsigned char>(m_bytes[m_at])))) {
            // Eleven characters are enough for any int with its sign, such as -2147483648. A
            // number too large for an int counts as no value.
            ++m_at;
            while (m_at < m_bytes.size() && std::isdigit(static_cast<unsigned char>(m_bytes[m_at]))
                   && m_at - numberStart < 11)
                ++m_at;
            bool ok = false;
            value = QByteArrayView(m_bytes).sliced(numberStart, m_at - numberStart).toInt(&ok);
            hasValue = ok;
        }
        if (m_at < m_bytes.size() && m_bytes[m_at] == ' ')
            ++m_at; // the delimiting space belongs to the control word
        // Cleared before the word is handled, so a star counts only for the first word after it.
        const bool star = m_starPending;
        m_starPending = false;
        controlWord(word, hasValue, value, star);
    }

    void controlSymbol(char symbol)
    {
        // openGroup() sets the flag when it sees the star ahead, and the star itself then passes
        // through here. It must leave the flag for the word that follows, while any other symbol
        // clears it.
        m_starPending = m_starPending && symbol == '*';
        switch (symbol) {
        case '\\':
        case '{':
        case '}':
            addBytes(QByteArrayView(&symbol, 1));
            break;
        case '~':
            addText(QStringLiteral("\u00a0"));
            break;
        case '_':
            addText(QStringLiteral("-"));
            break;
        // Without two hex digits m_at stays where it is, and what follows the quote is read as
        // ordinary text.
        case '\'': {
            // Exactly two hex digits (toInt alone would take " a" as 10).
            if (m_at + 2 > m_bytes.size() || !std::isxdigit(static_cast<unsigned char>(m_bytes[m_at]))
                || !std::isxdigit(static_cast<unsigned char>(m_bytes[m_at + 1])))
                break;
            const int byte = QByteArrayView(m_bytes).sliced(m_at, 2).toInt(nullptr, 16);
            m_at += 2;
            if (m_pendingSkip > 0) {
                --m_pendingSkip;
                break;
            }
            // Left pending, because in a multi-byte code page two escapes in a row can make up one
            // character: each byte decoded alone would be wrong.
            m_pendingBytes.append(char(byte));
            break;
        }
        case '\n':
        case '\r':
            paragraph(); // \ followed by a line end is \par
            break;
        default:
            break; // \- optional hyphen, \* handled above, \: and others
        }
    }

    void controlWord(QByteArrayView word, bool hasValue, int value, bool star)
    {
        GroupState &s = state();
        CharacterState &c = s.characters;
        // A switch without a number turns on, as does any number but 0: \b starts bold, \b0 ends
        // it.
        const bool on = !hasValue || value != 0;
        // Setting skip on the group's own entry is enough, as closeGroup() drops it with the
        // entry.
        if (star && !isKnownStarred(word)) {
            s.skip = true;
            return;
        }
        if (isSkippedDestination(word)) {
            // Text in front of the word still counts, so it must go out before skip is set.
            flushBytes();
            s.skip = true;
            return;
        }
        if (word == "colortbl") {
            s.colourTable = true;
            s.skip = true;
            m_colours.clear();
            m_colours.append(std::nullopt);
            m_red = m_green = m_blue = 0;
            return;
        }
        if (s.colourTable) {
            if (word == "red")
                m_red = value;
            else if (word == "green")
                m_green = value;
            else if (word == "blue")
                m_blue = value;
            return;
        }
        if (word == "ansicpg" && hasValue) {
            // Windows-1252 is built in; another code page only where Qt knows it.
            QStringDecoder decoder(QByteArray("windows-" + QByteArray::number(value)).constData());
            // Example: 1251 asks for windows-1251. While m_decoder is empty, flushBytes() uses
            // Windows-1252.
            m_decoder = value != 1252 && decoder.isValid() ? std::optional<QStringDecoder>(std::move(decoder))
                                                           : std::nullopt;
            return;
        }
        if (word == "u" && hasValue) {
            // The bytes read before must go out first, or this character would overtake them.
            flushBytes();
            addText(QString(QChar(char16_t(value < 0 ? value + 65536 : value))));
            m_pendingSkip = s.unicodeSkip;
            return;
        }
        // The words below change formatting or add text, so what was read before them goes out
        // first: in x\b y the x stays as it was.
        flushBytes();
        if (word == "uc" && hasValue)
            s.unicodeSkip = std::clamp(value, 0, 16);
        else if (word == "par" || word == "line" || word == "sect" || word == "page")
            paragraph();
        else if (word == "row")
            endRow();
        else if (word == "cell" || word == "nestcell")
            addText(QStringLiteral("\t"));
        else if (word == "tab")
            addText(QStringLiteral("\t"));
        else if (word == "emdash")
            addText(QStringLiteral("\u2014"));
        else if (word == "endash")
            addText(QStringLiteral("\u2013"));
        else if (word == "lquote")
            addText(QStringLiteral("\u2018"));
        else if (word == "rquote")
            addText(QStringLiteral("\u2019"));
        else if (word == "ldblquote")
            addText(QStringLiteral("\u201c"));
        else if (word == "rdblquote")
            addText(QStringLiteral("\u201d"));
        else if (word == "bullet")
            addText(QStringLiteral("\u2022"));
        else if (word == "pard")
            m_alignment = ParagraphAlignment::Left;
        else if (word == "ql")
            m_alignment = ParagraphAlignment::Left;
        else if (word == "qc")
            m_alignment = ParagraphAlignment::Centre;
        else if (word == "qr")
            m_alignment = ParagraphAlignment::Right;
        else if (word == "qj" || word == "qd")
            m_alignment = ParagraphAlignment::Justify;
        else if (word == "plain")
            c = CharacterState();
        else if (word == "b")
            c.bold = on;
        else if (word == "i")
            c.italic = on;
        else if (word == "ul" || word == "uld" || word == "uldb" || word == "uldash" || word == "ulw"
                 || word == "ulwave" || word == "ulth" || word == "uldashd" || word == "ulhwave")
            c.underline = on;
        else if (word == "ulnone")
            c.underline = false;
        else if (word == "strike" || word == "striked")
            c.strike = on;
        else if (word == "v")
            c.hidden = on;
        else if (word == "deleted")
            c.deleted = on;
        else if (word == "cf")
            c.colourIndex = hasValue ? value : 0;
        else if (word == "fs" && hasValue && value > 0 && value < 32768)
            c.points = value / 2.0;
        // Anything else changes nothing the script keeps; \fldrslt, \listtext and
        // \pntext hold a field's result and a list's label, which are kept as text.
    }

    static bool isKnownStarred(QByteArrayView word)
    {
        // Starred destinations whose text is the document's.
        return word == "fldrslt" || word == "listtext";
    }

    void addBytes(QByteArrayView bytes)
    {
        if (m_pendingSkip > 0) {
            const qsizetype dropped = std::min<qsizetype>(m_pendingSkip, bytes.size());
            m_pendingSkip -= int(dropped);
            bytes = bytes.sliced(dropped);
        }
        m_pendingBytes.append(bytes);
    }

    // Uses the state on top of the stack, so it must run before that state changes.
    void flushBytes()
    {
        if (m_pendingBytes.isEmpty())
            return;
        const QString text
            = m_decoder ? m_decoder->decode(m_pendingBytes) : decodeWindows1252(m_pendingBytes);
        m_pendingBytes.clear();
        addText(text);
    }

    void addText(const QString &text)
    {
        GroupState &s = state();
        if (s.colourTable) {
            // ";" ends each colour: red, green, blue set before it, none for automatic.
            for (const QChar ch : text) {
                if (ch != u';')
                    continue;
                m_colours.append(quint32((std::clamp(m_red, 0, 255) << 16)
                                         | (std::clamp(m_green, 0, 255) << 8) | std::clamp(m_blue, 0, 255)));
                m_red = m_green = m_blue = 0;
            }
            return;
        }
        // Left-out text is dropped only here, after decoding, so the parser can treat all groups
        // alike.
        if (s.skip || s.characters.hidden || s.characters.deleted || text.isEmpty())
            return;
        const CharacterState &c = s.characters;
        TextRun run;
        run.text = text;
        // A line end written as \'0a or \u10 is not a paragraph mark: the box starts
        // lines only at paragraphs.
        run.text.replace(u'\n', u' ').replace(u'\r', u' ');
        run.bold = c.bold;
        run.italic = c.italic;
        run.underline = c.underline;
        run.strike = c.strike;
        if (c.colourIndex > 0 && c.colourIndex < m_colours.size())
            run.colour = m_colours[c.colourIndex];
        run.points = c.points;
        TextParagraph &paragraph = m_out.paragraphs.back();
        // A paragraph takes the alignment in force when its first run arrives: after \qc Title, a
        // \ql ahead of \par doesn't move the title.
        if (paragraph.runs.empty())
            paragraph.alignment = m_alignment;
        appendRun(paragraph, std::move(run));
    }

    void paragraph()
    {
        flushBytes();
        // A paragraph mark within a left-out destination, such as a footnote, must not split the
        // paragraph around it.
        if (state().skip)
            return;
        // Without runs, addText() has set no alignment yet, so an empty paragraph takes the one in
        // force at its end.
        m_out.paragraphs.back().alignment
            = m_out.paragraphs.back().runs.empty() ? m_alignment : m_out.paragraphs.back().alignment;
        m_out.paragraphs.emplace_back();
    }

    // Relies on controlWord() having flushed the bytes, so that the last cell's text is already in
    // the row.
    void endRow()
    {
        if (state().skip)
            return;
        // The last cell's \cell left a tab at the end of the row.
        TextParagraph &row = m_out.paragraphs.back();
        // Example: two cells a and b have left "a", tab, "b", tab; only the last tab goes. If the
        // run held nothing else, it is removed, so that no empty run stays behind.
        if (!row.runs.empty() && row.runs.back().text.endsWith(u'\t')) {
            row.runs.back().text.chop(1);
            if (row.runs.back().text.isEmpty())
                row.runs.pop_back();
        }
        m_out.paragraphs.emplace_back();
    }

    // A reference, so the bytes must outlive the parser.
    const QByteArray &m_bytes;
    qsizetype m_at = 0;
    std::optional<QStringDecoder> m_decoder; // none: Windows-1252
    std::vector<GroupState> m_stack;
    FormattedText m_out;
    QList<std::optional<quint32>> m_colours {std::nullopt};
    int m_red = 0, m_green = 0, m_blue = 0;
    ParagraphAlignment m_alignment = ParagraphAlignment::Left;
    // Text not decoded yet; the code page and formatting are applied when it is flushed.
    QByteArray m_pendingBytes;
    int m_pendingSkip = 0;
    bool m_starPending = false;
    // Any text here ends the loop in parse() and becomes the result's detail.
    QString m_error;
};

} // namespace

DocumentReadResult readRtf(const QByteArray &bytes) { return RtfParser(bytes).parse(); }

} // namespace tellora
