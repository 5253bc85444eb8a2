/*
 * Unpacks the archive in memory, reads the style sheet and the list definitions, then walks the
 * body once and turns paragraphs, breaks and table rows into TextParagraphs. Formats are layered:
 * a run's own properties come first, then its character style, the paragraph's style chain and the
 * document defaults, each filling only what is still unset. The list counters are shared by the
 * whole walk, so paragraphs must be read once and in document order. An element handed out by
 * nextChild is either skipped or read to its end before the next is asked for.
 */
#include "formats/docxreader.h"

#include "formats/runstyle.h"
#include "formats/safexml.h"
#include "formats/ziparchive.h"

#include <QHash>

#include <array>

namespace tellora {

namespace {

// Levels are counted from 0 in the code and from 1 in label templates, so level 8 belongs to "%9".
constexpr int kLevels = 9;

// A missing value means on, because a bare b element makes text bold. "none" is an off word for
// underline, whose value is a line style such as "single".
bool toggleValue(QStringView value)
{
    return !(value == u"0" || value == u"false" || value == u"off" || value == u"none");
}

// An unset member means the source did not state it, which lets a base style or a default supply
// it later.
struct ParagraphStyle {
    std::optional<ParagraphAlignment> alignment;
    std::optional<int> numId, level;
};

// Holds only what the style itself states; StyleSheet::resolved follows basedOn when the full
// format is needed.
struct Style {
    QString basedOn;
    RunStyle run;
    ParagraphStyle paragraph;
};

struct ListLevel {
    NumberFormat format = NumberFormat::Decimal;
    // A template in which "%1" to "%9" stand for the current numbers of the levels, so "%1.%2" can
    // show a parent's number too.
    QString text = QStringLiteral("%1.");
    int start = 1;
};

using AbstractList = std::array<ListLevel, kLevels>;

// Links a paragraph's numId to its abstract list and keeps the running numbers. Two numIds may
// share one abstract list and still count apart, because counters are kept by numId.
struct Numbering {
    QHash<QString, AbstractList> abstracts;
    QHash<int, QString> abstractOfNum;
    // The last number given out on each level, so a level not yet used holds its start less one.
    QHash<int, std::array<int, kLevels>> counters;
    QHash<int, int> lastLevel;

    // The text a list paragraph starts with: its number or bullet and a space, one tab
    // per level of indent before it.
    QString nextLabel(int numId, int level)
    {
        // A list without a definition, or a level outside 0 to 8, gives no label and leaves the
        // counters alone.
        const auto abstract = abstracts.constFind(abstractOfNum.value(numId));
        if (abstract == abstracts.constEnd() || level < 0 || level >= kLevels)
            return {};
        auto counter = counters.find(numId);
        if (counter == counters.end()) {
            // A list starting at 5 is set to 4 here, and the increment below makes its first item
            // 5.
            std::array<int, kLevels> fresh {};
            for (int i = 0; i < kLevels; ++i)
                fresh[size_t(i)] = (*abstract)[size_t(i)].start - 1;
            counter = counters.insert(numId, fresh);
        }
        std::array<int, kLevels> &count = *counter;
        ++count[size_t(level)];
        // An item restarts the levels below it: after 1, 1.1, 1.2 and 2, the next item one level
        // down is 2.1 and not 2.3.
        for (int deeper = level + 1; deeper < kLevels; ++deeper)
            count[size_t(deeper)] = (*abstract)[size_t(deeper)].start - 1;

        const ListLevel &style = (*abstract)[size_t(level)];
        QString label;
        if (style.format == NumberFormat::Bullet) {
            label = printableBullet(style.text);
        } else if (style.format != NumberFormat::None) {
            label = style.text;
            // Each number is written in the format of its own level, not in that of the level
            // being labelled. A parent level that has had no item yet stands at 0 when its start
            // is 1 and is shown as 1, so a list opening on its second level with "%1.%2" begins
            // with 1.1.
            for (int i = 0; i < kLevels; ++i) {
                const QString placeholder = u'%' + QString::number(i + 1);
                if (label.contains(placeholder))
                    label.replace(
                        placeholder,
                        formatListNumber(std::max(count[size_t(i)], 1), (*abstract)[size_t(i)].format));
            }
        }
        // A level without a number still keeps its indent. At level 0 this is an empty string, and
        // the paragraph then gets no label run.
        if (label.isEmpty())
            return QString(level, u'\t');
        return QString(level, u'\t') + label + u' ';
    }
};

// A format that is not listed, or is missing, falls back to decimal so that the item still shows a
// number.
NumberFormat numberFormat(QStringView value)
{
    if (value == u"bullet")
        return NumberFormat::Bullet;
    if (value == u"lowerLetter")
        return NumberFormat::LowerLetter;
    if (value == u"upperLetter")
        return NumberFormat::UpperLetter;
    if (value == u"lowerRoman")
        return NumberFormat::LowerRoman;
    if (value == u"upperRoman")
        return NumberFormat::UpperRoman;
    if (value == u"none")
        return NumberFormat::None;
    return NumberFormat::Decimal;
}

// An unknown or missing value gives no alignment instead of Left, so the paragraph's style can
// still decide.
std::optional<ParagraphAlignment> alignment(QStringView value)
{
    if (value == u"center")
        return ParagraphAlignment::Centre;
    if (value == u"right" || value == u"end")
        return ParagraphAlignment::Right;
    if (value == u"both" || value == u"distribute")
        return ParagraphAlignment::Justify;
    if (value == u"left" || value == u"start")
        return ParagraphAlignment::Left;
    return std::nullopt;
}

// w:rPr: the current element. `characterStyle` receives w:rStyle.
RunStyle readRunProperties(SafeXml &xml, QString *characterStyle = nullptr)
{
    // Properties that are absent stay unset, which is how the callers tell "not stated" from
    // "switched off" when they fill in inherited values.
    RunStyle style;
    while (xml.nextChild()) {
        const QStringView name = xml.name();
        const QStringView val = xml.attribute(u"val");
        if (name == u"b")
            style.bold = toggleValue(val);
        else if (name == u"i")
            style.italic = toggleValue(val);
        else if (name == u"u")
            style.underline = !val.isNull() ? toggleValue(val) : true;
        else if (name == u"strike" || name == u"dstrike")
            style.strike = toggleValue(val);
        else if (name == u"vanish")
            style.hidden = toggleValue(val);
        else if (name == u"color") {
            // "auto", a value that is not hexadecimal and one not six characters long all store an
            // empty colour, which stands for the script's own text colour. "FF8000" is kept as
            // 0xFF8000.
            bool ok = false;
            const uint rgb = val.toUInt(&ok, 16);
            if (val == u"auto" || !ok || val.size() != 6)
                style.colour = std::optional<quint32>();
            else
                style.colour = std::optional<quint32>(rgb);
        } else if (name == u"sz") {
            // Sizes come in half points: 21 becomes 10.5 points. A value outside 1 to 3276 leaves
            // the size unset, so an inherited one applies.
            bool ok = false;
            const int halfPoints = val.toInt(&ok);
            if (ok && halfPoints > 0 && halfPoints <= 3276)
                style.points = halfPoints / 2.0;
        } else if (name == u"rStyle" && characterStyle) {
            *characterStyle = val.toString();
        }
        xml.skip();
    }
    return style;
}

// w:pPr: the current element. `paragraphStyle` receives w:pStyle.
ParagraphStyle readParagraphProperties(SafeXml &xml, QString *paragraphStyle)
{
    ParagraphStyle style;
    while (xml.nextChild()) {
        const QStringView name = xml.name();
        if (name == u"pStyle" && paragraphStyle) {
            *paragraphStyle = xml.attribute(u"val").toString();
        } else if (name == u"jc") {
            style.alignment = alignment(xml.attribute(u"val"));
        } else if (name == u"numPr") {
            // The two children may come in either order. A numId of 0 is stored as well, because
            // it lets a paragraph switch off the list its style would give it.
            while (xml.nextChild()) {
                bool ok = false;
                const int value = xml.attribute(u"val").toInt(&ok);
                if (ok && xml.name() == u"numId")
                    style.numId = value;
                else if (ok && xml.name() == u"ilvl")
                    style.level = value;
                xml.skip();
            }
            // The inner loop has already read numPr to its end, so it must not be skipped as well.
            continue;
        }
        // This also passes over an rPr inside pPr, which formats the paragraph mark and not the
        // text of the runs.
        xml.skip();
    }
    return style;
}

// Keeps the styles as written and resolves them on request, so a style may stand in the file
// before the one it is based on.
class StyleSheet {
public:
    RunStyle defaults;
    QHash<QString, Style> styles;
    QString defaultParagraphStyle;

    void read(SafeXml &xml)
    {
        // Steps into the root element; the loop below then goes through its children.
        if (!xml.nextChild())
            return;
        while (xml.nextChild()) {
            if (xml.name() == u"docDefaults") {
                readDefaults(xml);
                continue;
            }
            if (xml.name() == u"style") {
                readStyle(xml);
                continue;
            }
            xml.skip();
        }
    }

    // The style with everything it inherits filled in.
    Style resolved(const QString &id) const
    {
        // The document defaults are not mixed in here. Character styles are resolved by this
        // method too, and defaults carried by them would win over the paragraph's style.
        Style result;
        QString next = id;
        // A loop of basedOn references is broken off after a few dozen steps.
        for (int guard = 0; guard < 64 && !next.isEmpty(); ++guard) {
            const auto found = styles.constFind(next);
            // An unknown id ends the chain and keeps what was gathered so far; an unknown first id
            // gives a style with nothing set.
            if (found == styles.constEnd())
                break;
            // The chain runs from the style to its bases and only gaps are filled, so the nearest
            // style that states a property wins.
            result.run.inheritFrom(found->run);
            if (!result.paragraph.alignment)
                result.paragraph.alignment = found->paragraph.alignment;
            // The level is taken along until a list is found. A style stating only level 1, based
            // on one with list 5 at level 0, ends up in list 5 at level 1. Once a list is known,
            // levels further up the chain no longer count.
            if (!result.paragraph.numId) {
                result.paragraph.numId = found->paragraph.numId;
                if (!result.paragraph.level)
                    result.paragraph.level = found->paragraph.level;
            }
            next = found->basedOn;
        }
        return result;
    }

private:
    // Only the run defaults are kept; a paragraph without an alignment of its own or from its
    // styles is set Left by BodyReader.
    void readDefaults(SafeXml &xml)
    {
        while (xml.nextChild()) {
            if (xml.name() == u"rPrDefault") {
                while (xml.nextChild()) {
                    if (xml.name() == u"rPr")
                        defaults = readRunProperties(xml);
                    else
                        xml.skip();
                }
                continue;
            }
            xml.skip();
        }
    }

    void readStyle(SafeXml &xml)
    {
        // The attributes belong to the style element itself and must be fetched before nextChild
        // moves on to its children.
        const QString id = xml.attribute(u"styleId").toString();
        const bool paragraph = xml.attribute(u"type") == u"paragraph";
        // The null check is needed because toggleValue takes a missing attribute as on, which
        // would make each such style the default.
        const bool isDefault = toggleValue(xml.attribute(u"default")) && !xml.attribute(u"default").isNull();
        Style style;
        while (xml.nextChild()) {
            const QStringView name = xml.name();
            if (name == u"basedOn") {
                style.basedOn = xml.attribute(u"val").toString();
            } else if (name == u"rPr") {
                style.run = readRunProperties(xml);
                continue;
            } else if (name == u"pPr") {
                // A style names its base with basedOn, so there is no pStyle to collect here.
                style.paragraph = readParagraphProperties(xml, nullptr);
                continue;
            }
            xml.skip();
        }
        // Only a paragraph style may become the default for paragraphs; if several are marked, the
        // last one is used.
        if (paragraph && isDefault)
            defaultParagraphStyle = id;
        styles.insert(id, style);
    }
};

// Fills the two lookup tables that nextLabel goes through, from numId to abstract list to levels.
// Their entries may come in any order, since nothing is looked up until the body is read.
void readNumbering(SafeXml &xml, Numbering &numbering)
{
    if (!xml.nextChild())
        return;
    while (xml.nextChild()) {
        if (xml.name() == u"abstractNum") {
            const QString id = xml.attribute(u"abstractNumId").toString();
            // A level the list does not define counts by itself, like "%2." for the second.
            AbstractList levels;
            for (int level = 0; level < kLevels; ++level)
                levels[size_t(level)].text = u'%' + QString::number(level + 1) + u'.';
            while (xml.nextChild()) {
                bool ok = false;
                const int level = xml.attribute(u"ilvl").toInt(&ok);
                // A level outside 0 to 8 would index past the array, so it is dropped together
                // with its content.
                if (xml.name() != u"lvl" || !ok || level < 0 || level >= kLevels) {
                    xml.skip();
                    continue;
                }
                // Writes over the prepared level in place, so whatever the file leaves out keeps
                // its default.
                ListLevel &style = levels[size_t(level)];
                while (xml.nextChild()) {
                    const QStringView val = xml.attribute(u"val");
                    if (xml.name() == u"numFmt")
                        style.format = numberFormat(val);
                    else if (xml.name() == u"lvlText")
                        style.text = val.toString();
                    else if (xml.name() == u"start")
                        style.start = std::clamp(val.toInt(), 0, 1000000);
                    xml.skip();
                }
            }
            numbering.abstracts.insert(id, levels);
            continue;
        }
        if (xml.name() == u"num") {
            bool ok = false;
            // Without a readable numId the element is still read to its end, but nothing is
            // stored.
            const int numId = xml.attribute(u"numId").toInt(&ok);
            while (xml.nextChild()) {
                if (ok && xml.name() == u"abstractNumId")
                    numbering.abstractOfNum.insert(numId, xml.attribute(u"val").toString());
                xml.skip();
            }
            continue;
        }
        xml.skip();
    }
}

// Elements whose content is not part of the script's text.
bool isLeftOut(QStringView name)
{
    // Moved text stands in the file twice, under moveFrom and moveTo; leaving out the first keeps
    // it once. instrText is a field's code, while the field's shown result stays in as ordinary
    // runs. The names ending in Pr hold settings, which paragraph and run read for themselves
    // where they need them.
    return name == u"del" || name == u"moveFrom" || name == u"delText" || name == u"instrText"
        || name == u"drawing" || name == u"pict" || name == u"object" || name == u"AlternateContent"
        || name == u"commentReference" || name == u"footnoteReference" || name == u"endnoteReference"
        || name == u"rPr" || name == u"pPr" || name == u"sectPr" || name == u"tblPr" || name == u"tblGrid"
        || name == u"trPr" || name == u"tcPr" || name == u"fldData";
}

// Holds references only, so the reader, the styles and the numbering must outlive it. The
// numbering is changed while reading, and lists inside table cells move the same counters on as
// those outside.
class BodyReader {
public:
    BodyReader(SafeXml &xml, const StyleSheet &styles, Numbering &numbering)
        : m_xml(xml), m_styles(styles), m_numbering(numbering)
    {
    }

    // Block content (body, table cell, content control) into `out`.
    void blocks(FormattedText &out)
    {
        while (m_xml.nextChild()) {
            const QStringView name = m_xml.name();
            if (name == u"p")
                paragraph(out);
            else if (name == u"tbl")
                table(out);
            else if (isLeftOut(name))
                m_xml.skip();
            else
                blocks(out); // sdt, sdtContent, ins, customXml...: their content counts
        }
    }

private:
    // What the runs of one paragraph need from it: the format they fall back on, and the alignment
    // to repeat after a break.
    struct Context {
        RunStyle paragraphRun;
        ParagraphAlignment alignment = ParagraphAlignment::Left;
    };

    void paragraph(FormattedText &out)
    {
        // The default style stays in force unless pPr names another; a pPr without pStyle leaves
        // this value as it is.
        QString styleId = m_styles.defaultParagraphStyle;
        ParagraphStyle direct;
        Context context;
        bool started = false;
        QString label;
        size_t first = 0; // a break inside the paragraph starts another one after it
        const auto start = [&] {
            // The paragraph's properties come first; its runs need them resolved.
            if (started)
                return;
            started = true;
            const Style style = m_styles.resolved(styleId);
            context.paragraphRun = style.run;
            // The defaults come after the style chain, so they reach only what no style has set.
            context.paragraphRun.inheritFrom(m_styles.defaults);
            context.alignment
                = direct.alignment.value_or(style.paragraph.alignment.value_or(ParagraphAlignment::Left));
            // A direct numId of 0 hides the style's list here, and the test for a positive number
            // below then gives no label.
            const std::optional<int> numId = direct.numId ? direct.numId : style.paragraph.numId;
            const int level = direct.level.value_or(style.paragraph.level.value_or(0));
            if (numId && *numId > 0)
                label = m_numbering.nextLabel(*numId, level);
            // Kept as an index, because breaks append to the vector and may move its elements.
            first = out.paragraphs.size();
            out.paragraphs.emplace_back();
            out.paragraphs.back().alignment = context.alignment;
        };

        while (m_xml.nextChild()) {
            // A pPr that comes after other content is left to inline_, which skips it, as the
            // properties are settled by then.
            if (m_xml.name() == u"pPr" && !started) {
                direct = readParagraphProperties(m_xml, &styleId);
                continue;
            }
            start();
            inline_(out, context);
        }
        // An element without any content gets here unstarted and still has to give an empty
        // paragraph, which is a blank line in the script.
        start();
        if (!label.isEmpty()) {
            // The label is added last so that it can copy the format of the first text, as when a
            // bold item gets a bold number. With breaks inside the item it goes to the part before
            // the first break. An item without text takes its label's format from the paragraph's
            // style.
            TextParagraph &opening = out.paragraphs[first];
            TextRun run
                = opening.runs.empty() ? context.paragraphRun.makeRun(QString()) : opening.runs.front();
            run.text = label;
            prependRun(opening, run);
        }
    }

    // Content inside a paragraph: runs and the elements that wrap them.
    void inline_(FormattedText &out, const Context &context)
    {
        // Wrappers such as hyperlinks may nest, so the method calls itself until it meets runs;
        // the wrapper itself adds no formatting.
        const QStringView name = m_xml.name();
        if (name == u"r") {
            run(out, context);
        } else if (isLeftOut(name)) {
            m_xml.skip();
        } else {
            // ins, moveTo, hyperlink, smartTag, sdt, sdtContent, fldSimple, customXml...
            while (m_xml.nextChild())
                inline_(out, context);
        }
    }

    void run(FormattedText &out, const Context &context)
    {
        RunStyle style;
        QString characterStyle;
        while (m_xml.nextChild()) {
            const QStringView name = m_xml.name();
            if (name == u"rPr") {
                style = readRunProperties(m_xml, &characterStyle);
                // The order gives the priority: direct properties are already set, the character
                // style fills gaps, and the paragraph's format fills what remains.
                if (!characterStyle.isEmpty())
                    style.inheritFrom(m_styles.resolved(characterStyle).run);
                style.inheritFrom(context.paragraphRun);
                continue;
            }
            if (name == u"t") {
                QString text;
                // Collects the text of the element; any element nested in it is dropped.
                while (m_xml.nextChild(&text))
                    m_xml.skip();
                addText(out, context, style, text);
                continue;
            }
            // Tabs and hyphens are elements of their own and become characters here. Every br
            // starts a new paragraph whatever its type, so a page break becomes a line break too.
            if (name == u"tab" || name == u"ptab")
                addText(out, context, style, QStringLiteral("\t"));
            else if (name == u"noBreakHyphen")
                addText(out, context, style, QStringLiteral("-"));
            else if (name == u"br" || name == u"cr")
                lineBreak(out, context);
            m_xml.skip();
        }
    }

    void addText(FormattedText &out, const Context &context, RunStyle style, const QString &text)
    {
        // A run without rPr arrives with nothing set and gets the paragraph's format here.
        style.inheritFrom(context.paragraphRun);
        // Tested after inheriting, so text hidden by a style is left out, while a run that
        // switches hiding off is kept.
        if (style.hidden.value_or(false))
            return;
        QString clean = text;
        // A run must not contain line breaks; those in the XML source are mere white space and
        // become spaces.
        clean.replace(u'\n', u' ').replace(u'\r', u' ');
        // Relies on paragraph having called start first, so that there is a last paragraph to add
        // to.
        appendRun(out.paragraphs.back(), style.makeRun(clean));
    }

    void lineBreak(FormattedText &out, const Context &context)
    {
        // The new paragraph repeats the alignment but gets no label, so a list item with a break
        // is counted once.
        out.paragraphs.emplace_back();
        out.paragraphs.back().alignment = context.alignment;
    }

    void table(FormattedText &out)
    {
        while (m_xml.nextChild()) {
            if (m_xml.name() != u"tr") {
                if (m_xml.name() == u"tbl" || isLeftOut(m_xml.name()))
                    m_xml.skip();
                else
                    table(out); // sdt and the like around rows
                continue;
            }
            TextParagraph row;
            bool firstCell = true;
            while (m_xml.nextChild()) {
                if (m_xml.name() != u"tc") {
                    m_xml.skip();
                    continue;
                }
                // The cell is read into a text of its own, because blocks may give several
                // paragraphs, even the rows of an inner table, and appendCell has to join them
                // into one line.
                FormattedText cell;
                blocks(cell);
                appendCell(row, std::move(cell), firstCell);
                firstCell = false;
            }
            // Cells "A", empty and "B" give "A", two tabs and "B". A row without text is added as
            // well, so the number of lines matches the rows.
            out.paragraphs.push_back(std::move(row));
        }
    }

    SafeXml &m_xml;
    const StyleSheet &m_styles;
    Numbering &m_numbering;
};

} // namespace

// Goes from the container inwards and stops at the first error.
DocumentReadResult readDocx(const QByteArray &bytes)
{
    DocumentReadResult result;
    // A password-protected .docx is an OLE compound file holding the encrypted package.
    if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        result.error = DocumentReadError::Encrypted;
        return result;
    }
    ZipArchive zip(bytes);
    if (zip.status() != ZipArchive::Status::Ok) {
        result.error = documentReadError(zip.status());
        return result;
    }
    const std::optional<QByteArray> document = zip.read(QStringLiteral("word/document.xml"));
    if (!document) {
        result.error = documentReadError(zip.lastStatus());
        return result;
    }

    StyleSheet styles;
    Numbering numbering;
    // Returns false only after setting the error, so the caller can return the result as it is. A
    // part that does not exist counts as read and leaves the defaults in place.
    const auto readPart = [&](const QString &name, const auto &parse) -> bool {
        const std::optional<QByteArray> part = zip.read(name);
        if (!part) {
            if (zip.lastStatus() == ZipArchive::Status::Missing)
                return true; // optional parts
            result.error = documentReadError(zip.lastStatus());
            return false;
        }
        SafeXml xml(*part);
        parse(xml);
        if (xml.failed()) {
            result.error = DocumentReadError::Broken;
            result.detail = name + QStringLiteral(": ") + xml.reader().errorString();
            return false;
        }
        return true;
    };
    if (!readPart(QStringLiteral("word/styles.xml"), [&](SafeXml &xml) { styles.read(xml); }))
        return result;
    if (!readPart(QStringLiteral("word/numbering.xml"), [&](SafeXml &xml) { readNumbering(xml, numbering); }))
        return result;

    SafeXml xml(*document);
    if (xml.nextChild() && xml.name() == u"document") {
        BodyReader body(xml, styles, numbering);
        while (xml.nextChild()) {
            if (xml.name() == u"body")
                body.blocks(result.text);
            else
                xml.skip();
        }
    } else if (!xml.failed()) {
        // Well-formed XML with another root is a different kind of file; if the parser failed
        // instead, the check below reports it as broken.
        result.error = DocumentReadError::NotDocument;
        return result;
    }
    if (xml.failed()) {
        // Drops the paragraphs read before the error, so a failed read does not hand back half a
        // script.
        result = {};
        result.error = DocumentReadError::Broken;
        result.detail = QStringLiteral("word/document.xml: ") + xml.reader().errorString();
        return result;
    }
    // Has to wait for the whole body, because the body size is the one most characters have.
    assignSizeSteps(result.text);
    return result;
}

} // namespace tellora
