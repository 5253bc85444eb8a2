/*
 * Turns the zipped XML of a text document into paragraphs of formatted runs. readOdt checks the
 * archive, fills one StyleSheet from styles.xml and then content.xml, and hands each text body to
 * a BodyReader, which walks it by recursion over one shared XML reader. Styles must be in the
 * sheet before the body that names them is read, since names are looked up on the spot. White
 * space, alignment and list numbering are members of BodyReader, so they carry over from one
 * element to the next. A failure returns an error without the text read so far.
 */
#include "formats/odtreader.h"

#include "formats/runstyle.h"
#include "formats/safexml.h"
#include "formats/ziparchive.h"

#include <QHash>

#include <array>
#include <functional>

namespace tellora {

namespace {

constexpr int kLevels = 10;

// An optional left empty means the style says nothing on the matter, so the inherited value
// stands.
struct Style {
    QString parent;
    RunStyle run;
    std::optional<double> percent; // a size relative to the parent style's
    std::optional<ParagraphAlignment> alignment;
};

// The defaults make a level that the file doesn't define a plain bullet.
struct ListLevel {
    NumberFormat format = NumberFormat::Bullet;
    QString bullet = QStringLiteral("\u2022");
    QString prefix, suffix;
    int start = 1;
    // How many levels the number shows, this one included: with 2, an item on the second level
    // reads 2.1 instead of 1.
    int displayLevels = 1;
};

using ListStyle = std::array<ListLevel, kLevels>;

// fo:font-size: a length, or a percentage of the inherited size.
void readFontSize(QStringView value, Style &style)
{
    // A value that isn't a number, isn't above 0 or comes to 10000 or more changes nothing, so the
    // inherited size stands. Example: 1cm is 72 / 2.54, about 28.35 points.
    const QString text = value.trimmed().toString();
    static const std::array<std::pair<const char *, double>, 6> kUnits {
        {{"pt", 1.0}, {"pc", 12.0}, {"in", 72.0}, {"cm", 72.0 / 2.54}, {"mm", 72.0 / 25.4}, {"px", 0.75}}};
    // A percentage is only stored here; the size it refers to isn't known until apply() goes
    // through the chain of parents.
    if (text.endsWith(u'%')) {
        bool ok = false;
        const double percent = QStringView(text).chopped(1).toDouble(&ok);
        if (ok && percent > 0 && percent < 10000)
            style.percent = percent;
        return;
    }
    for (const auto &[unit, points] : kUnits) {
        // Each unit has two letters, which is what chopped(2) takes off. A number without a unit
        // matches none of them and is ignored.
        if (text.endsWith(QLatin1String(unit))) {
            bool ok = false;
            const double amount = QStringView(text).chopped(2).toDouble(&ok);
            if (ok && amount > 0 && amount * points < 10000)
                style.run.points = amount * points;
            return;
        }
    }
}

std::optional<quint32> colourValue(QStringView value)
{
    // Takes a # and six hex digits: #ff8000 gives 0xff8000.
    bool ok = false;
    const uint rgb = value.mid(1).toUInt(&ok, 16);
    if (value.size() == 7 && value.startsWith(u'#') && ok)
        return rgb;
    return std::nullopt;
}

void readTextProperties(SafeXml &xml, Style &style)
{
    // Names are compared in full but without their prefix, so variants such as font-size-asian
    // don't match. Attributes take effect in the order they are written.
    for (const QXmlStreamAttribute &attribute : xml.reader().attributes()) {
        const QStringView name = attribute.name();
        const QStringView value = attribute.value();
        if (name == u"font-weight") {
            // A weight is a word or a number: 700 is bold, 400 isn't. The word normal sets false
            // instead of leaving bold unset.
            bool numeric = false;
            const int weight = value.toInt(&numeric);
            style.run.bold = numeric ? weight >= 600 : value == u"bold";
        } else if (name == u"font-style") {
            style.run.italic = value == u"italic" || value == u"oblique";
        } else if (name == u"text-underline-style") {
            style.run.underline = value != u"none";
        } else if (name == u"text-line-through-style") {
            style.run.strike = value != u"none";
        } else if (name == u"color") {
            // A colour that can't be read is passed over, so it doesn't replace an inherited one.
            if (const std::optional<quint32> rgb = colourValue(value))
                style.run.colour = std::optional<quint32>(*rgb);
        } else if (name == u"use-window-font-color" && value == u"true") {
            style.run.colour = std::optional<quint32>();
        } else if (name == u"font-size") {
            readFontSize(value, style);
        } else if (name == u"display" && value == u"none") {
            style.run.hidden = true;
        }
    }
}

std::optional<ParagraphAlignment> alignment(QStringView value)
{
    // start and end count as left and right whatever the writing direction. An unknown word gives
    // no value, and the inherited alignment stays.
    if (value == u"center")
        return ParagraphAlignment::Centre;
    if (value == u"end" || value == u"right")
        return ParagraphAlignment::Right;
    if (value == u"justify")
        return ParagraphAlignment::Justify;
    if (value == u"start" || value == u"left")
        return ParagraphAlignment::Left;
    return std::nullopt;
}

NumberFormat numberFormat(QStringView value)
{
    if (value == u"a")
        return NumberFormat::LowerLetter;
    if (value == u"A")
        return NumberFormat::UpperLetter;
    if (value == u"i")
        return NumberFormat::LowerRoman;
    if (value == u"I")
        return NumberFormat::UpperRoman;
    // An empty format asks for no number at all, so it must be caught before the fall-through to
    // decimal.
    if (value.isEmpty())
        return NumberFormat::None;
    return NumberFormat::Decimal;
}

// Holds each style with just its own settings. resolved() works out the inheritance at lookup, so
// a style may name a parent that is defined after it.
class StyleSheet {
public:
    // Keyed by family and name: a paragraph style and a text style may share a name.
    QHash<QString, Style> styles;
    QHash<QString, ListStyle> lists;
    // What a paragraph starts from, and all it gets when its style name is empty or unknown.
    Style paragraphDefault;

    // office:styles or office:automatic-styles: the current element.
    void read(SafeXml &xml)
    {
        while (xml.nextChild()) {
            const QStringView name = xml.name();
            if (name == u"style" || name == u"default-style") {
                // Worked out before the inner loop, because name is a view and the reader moves on
                // below.
                const bool isDefault = name == u"default-style";
                const QString family = xml.attribute(u"family").toString();
                const QString key = family + u'/' + xml.attribute(u"name").toString();
                Style style;
                style.parent = xml.attribute(u"parent-style-name").toString();
                while (xml.nextChild()) {
                    if (xml.name() == u"text-properties")
                        readTextProperties(xml, style);
                    else if (xml.name() == u"paragraph-properties")
                        style.alignment = alignment(xml.attribute(u"text-align"));
                    xml.skip();
                }
                // A default style has no name to be found by. The paragraph family's is kept
                // apart, those of other families are dropped.
                if (isDefault && family == u"paragraph")
                    paragraphDefault = style;
                else if (!isDefault)
                    styles.insert(key, style);
                // No skip here: the inner loop has already read the style to its end.
                continue;
            }
            if (name == u"list-style") {
                readListStyle(xml);
                continue;
            }
            xml.skip();
        }
    }

    // The style with what it inherits; `base` is what its family inherits at the root.
    Style resolved(QStringView family, const QString &name, const Style &base) const
    {
        // Gathers the chain from the named style up to its root. The pointers stay valid because
        // nothing is inserted into the hash meanwhile. If the first name is empty or unknown, the
        // chain is empty and the result is base itself.
        std::vector<const Style *> chain;
        QString next = name;
        // The bound ends a chain whose parents form a circle.
        for (int guard = 0; guard < 64 && !next.isEmpty(); ++guard) {
            const auto found = styles.constFind(family.toString() + u'/' + next);
            if (found == styles.constEnd())
                break;
            chain.push_back(&*found);
            next = found->parent;
        }
        // From the root down, so percentages apply to what they are based on.
        Style result = base;
        // Example: with a base of 12 pt, a root style of 150% and a child of 50%, the size goes
        // from 12 to 18 to 9.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            apply(result, **it);
        return result;
    }

    // Lays one style over what has been gathered so far: its own settings win, the rest comes from
    // result.
    static void apply(Style &result, const Style &over)
    {
        RunStyle run = over.run;
        run.inheritFrom(result.run);
        // The test is on over.run because run may already hold the inherited size after
        // inheritFrom. A size of the style's own goes before a percentage.
        if (over.percent && !over.run.points && result.run.points)
            run.points = *result.run.points * *over.percent / 100.0;
        result.run = run;
        if (over.alignment)
            result.alignment = over.alignment;
    }

private:
    void readListStyle(SafeXml &xml)
    {
        const QString name = xml.attribute(u"name").toString();
        ListStyle levels;
        while (xml.nextChild()) {
            bool ok = false;
            // The file counts levels from 1, the array from 0. A level that is missing or outside
            // 1 to 10 is skipped, which keeps the index below in range.
            const int level = xml.attribute(u"level").toInt(&ok) - 1;
            if (!ok || level < 0 || level >= kLevels) {
                xml.skip();
                continue;
            }
            ListLevel &style = levels[size_t(level)];
            if (xml.name() == u"list-level-style-number") {
                style.format = numberFormat(xml.attribute(u"num-format"));
                style.prefix = xml.attribute(u"num-prefix").toString();
                style.suffix = xml.attribute(u"num-suffix").toString();
                const int start = xml.attribute(u"start-value").toInt(&ok);
                // The upper bound leaves the counter room to go up by one per item without
                // overflow.
                style.start = ok ? std::clamp(start, 0, 1000000) : 1;
                const int shown = xml.attribute(u"display-levels").toInt(&ok);
                style.displayLevels = ok ? std::clamp(shown, 1, kLevels) : 1;
            } else if (xml.name() == u"list-level-style-bullet") {
                style.format = NumberFormat::Bullet;
                style.bullet = printableBullet(xml.attribute(u"bullet-char"));
            } else {
                // Other kinds of level, such as image bullets, give items without a label.
                style.format = NumberFormat::None;
            }
            xml.skip();
        }
        lists.insert(name, levels);
    }
};

// Numbering of a top-level list and the lists nested in it. It is kept after the list ends so that
// a later one can continue it.
struct ListState {
    QString styleName;
    // A counter at 0 makes the next item take its level's start value.
    std::array<int, kLevels> counters {};
};

// Writes the body as a flat list of paragraphs. The methods for elements expect the reader to
// stand on theirs and read it to its end, so no skip follows a call to them.
class BodyReader {
public:
    BodyReader(SafeXml &xml, const StyleSheet &styles) : m_xml(xml), m_styles(styles) { }

    void blocks(FormattedText &out)
    {
        while (m_xml.nextChild()) {
            const QStringView name = m_xml.name();
            if (name == u"p" || name == u"h")
                paragraph(out, QString());
            else if (name == u"list")
                list(out, 0);
            else if (name == u"table")
                table(out);
            else if (isLeftOut(name))
                m_xml.skip();
            else
                blocks(out); // section, index body, table-of-content...: their content counts
        }
    }

private:
    static bool isLeftOut(QStringView name)
    {
        // Tested before the fall-back that descends into an element, so the text of anything not
        // named here is kept. A frame is what holds images and text boxes.
        return name == u"tracked-changes" || name == u"change" || name == u"annotation" || name == u"note"
            || name == u"frame" || name == u"sequence-decls" || name == u"forms"
            || name == u"index-title-template" || name == u"table-of-content-source"
            || name == u"table-columns" || name == u"table-column" || name == u"soft-page-break"
            || name == u"bookmark" || name == u"reference-mark" || name == u"variable-decls"
            || name == u"user-field-decls";
    }

    void paragraph(FormattedText &out, const QString &label)
    {
        const Style style = m_styles.resolved(u"paragraph", m_xml.attribute(u"style-name").toString(),
                                              m_styles.paragraphDefault);
        // Kept as a member because a line break inside nested spans starts a paragraph that needs
        // it.
        m_alignment = style.alignment.value_or(ParagraphAlignment::Left);
        out.paragraphs.emplace_back();
        out.paragraphs.back().alignment = m_alignment;
        m_lastWasSpace = false;
        m_atLineStart = true;
        if (!label.isEmpty()) {
            // The label takes the paragraph's own run format, not that of a span at its start.
            appendRun(out.paragraphs.back(), style.run.makeRun(label));
            m_atLineStart = false;
        }
        content(out, style);
    }

    // Text and spans inside a paragraph. White space is collapsed as the format asks:
    // a run of spaces, tabs and line ends is one space; text:s, text:tab and
    // text:line-break stand for the others.
    void content(FormattedText &out, const Style &style)
    {
        // nextChild gathers the text in front of the next child. That text must go out before the
        // child is handled, and what follows the last child goes out after the loop, or the order
        // would change.
        QString text;
        while (m_xml.nextChild(&text)) {
            addText(out, style, text);
            text.clear();
            const QStringView name = m_xml.name();
            if (name == u"s") {
                bool ok = false;
                const int count = m_xml.attribute(u"c").toInt(&ok);
                // A count that is missing or below 1 gives one space; the upper bound keeps a huge
                // one from filling memory.
                addExact(out, style, QString(ok ? std::clamp(count, 1, 1000) : 1, u' '));
                m_xml.skip();
            } else if (name == u"tab") {
                addExact(out, style, QStringLiteral("\t"));
                m_xml.skip();
            } else if (name == u"line-break") {
                // A line break starts a new paragraph with the same alignment, and white space at
                // its start is dropped as at the start of any paragraph.
                out.paragraphs.emplace_back();
                out.paragraphs.back().alignment = m_alignment;
                m_lastWasSpace = false;
                m_atLineStart = true;
                m_xml.skip();
            } else if (name == u"span") {
                // The enclosing style is the base, so a span within a span builds on the outer
                // one, and a percentage refers to the size around it.
                const Style span
                    = m_styles.resolved(u"text", m_xml.attribute(u"style-name").toString(), style);
                content(out, span);
            } else if (isLeftOut(name)) {
                m_xml.skip();
            } else {
                content(out, style); // a, meta, field values: their text counts
            }
        }
        addText(out, style, text);
    }

    void addText(FormattedText &out, const Style &style, const QString &text)
    {
        // The flags live on between calls, so white space collapses across spans too: "a "
        // followed by a span with " b" gives "a b". A no-break space isn't among the four
        // characters and is kept.
        QString collapsed;
        collapsed.reserve(text.size());
        for (const QChar c : text) {
            const bool space = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
            if (space && (m_atLineStart || m_lastWasSpace))
                continue;
            collapsed += space ? QChar(u' ') : c;
            m_lastWasSpace = space;
            m_atLineStart = false;
        }
        if (!collapsed.isEmpty())
            addExact(out, style, collapsed, false);
    }

    void addExact(FormattedText &out, const Style &style, const QString &text, bool exact = true)
    {
        // addText has already set the flags for its own text. For exact text, a tab doesn't count
        // as a space, so a space after it is kept.
        if (exact) {
            m_lastWasSpace = text.endsWith(u' ');
            m_atLineStart = false;
        }
        if (style.run.hidden.value_or(false))
            return;
        appendRun(out.paragraphs.back(), style.run.makeRun(text));
    }

    void list(FormattedText &out, int level)
    {
        const QString styleName = m_xml.attribute(u"style-name").toString();
        if (level == 0) {
            // The counters go on only if the list asks for it and has the same style name as the
            // last one; otherwise the state starts afresh.
            const bool continues = m_xml.attribute(u"continue-numbering") == u"true"
                || !m_xml.attribute(u"continue-list").isEmpty();
            if (!continues || m_list.styleName != styleName) {
                m_list = {};
                m_list.styleName = styleName;
            }
        } else if (!styleName.isEmpty() && m_list.styleName.isEmpty()) {
            // A nested list's style name is taken only while the state has none.
            m_list.styleName = styleName;
        }
        // Lists nested deeper than ten share the last level, so the array indexes stay in range.
        const int depth = std::min(level, kLevels - 1);
        while (m_xml.nextChild()) {
            const bool header = m_xml.name() == u"list-header";
            if (m_xml.name() != u"list-item" && !header) {
                m_xml.skip();
                continue;
            }
            // A header never gets a label. In an item, the first paragraph takes the label and
            // with it the next number; later ones get just the tabs.
            bool labelled = header;
            while (m_xml.nextChild()) {
                const QStringView name = m_xml.name();
                if (name == u"p" || name == u"h") {
                    paragraph(out, labelled ? QString(depth, u'\t') : nextLabel(depth));
                    labelled = true;
                } else if (name == u"list") {
                    list(out, level + 1);
                    labelled = true;
                } else {
                    m_xml.skip();
                }
            }
        }
    }

    // Counts one item and returns its label, indented by a tab per level. Each call moves the
    // counter on, so it must be called once per item.
    QString nextLabel(int level)
    {
        // An unknown style name gives bullets on every level. The fallback is a named local
        // because levels may refer to it until the end.
        const ListStyle fallback {};
        const auto found = m_styles.lists.constFind(m_list.styleName);
        const ListStyle &levels = found == m_styles.lists.constEnd() ? fallback : *found;
        std::array<int, kLevels> &count = m_list.counters;
        const ListLevel &style = levels[size_t(level)];
        // With a start of 3 the items get 3, 4, 5.
        count[size_t(level)] = count[size_t(level)] == 0 ? style.start : count[size_t(level)] + 1;
        // Deeper levels start again under the new item: after 2.3 and then 3, the next inner item
        // is 3.1.
        for (int deeper = level + 1; deeper < kLevels; ++deeper)
            count[size_t(deeper)] = 0;

        QString label;
        if (style.format == NumberFormat::Bullet) {
            label = style.bullet;
        } else if (style.format != NumberFormat::None) {
            QString number;
            // Example: at level 2 with displayLevels 2, shown runs from 1 to 2, so counters of 1,
            // 4, 2 and a suffix of "." give "4.2.".
            for (int shown = std::max(0, level - style.displayLevels + 1); shown <= level; ++shown) {
                if (!number.isEmpty())
                    number += u'.';
                const ListLevel &outer = levels[size_t(shown)];
                // An outer level that hasn't numbered an item yet stands at 0 and is shown as 1.
                number += formatListNumber(std::max(count[size_t(shown)], 1),
                                           shown == level ? style.format : outer.format);
            }
            label = style.prefix + number + style.suffix;
        }
        if (label.isEmpty())
            return QString(level, u'\t');
        return QString(level, u'\t') + label + u' ';
    }

    void table(FormattedText &out)
    {
        while (m_xml.nextChild()) {
            const QStringView name = m_xml.name();
            if (name == u"table-row") {
                row(out);
            } else if (isLeftOut(name) || name == u"table") {
                m_xml.skip();
            } else {
                table(out); // header rows, row groups
            }
        }
    }

    void row(FormattedText &out)
    {
        // A row becomes one paragraph, even when it has no cells.
        TextParagraph line;
        bool firstCell = true;
        while (m_xml.nextChild()) {
            if (m_xml.name() != u"table-cell" && m_xml.name() != u"covered-table-cell") {
                m_xml.skip();
                continue;
            }
            if (m_xml.name() == u"covered-table-cell") {
                m_xml.skip(); // the part of a merged cell that shows no text
                continue;
            }
            // The cell is read into a text of its own because paragraph() appends a new paragraph
            // to whatever it is given; appendCell then joins the result to the line.
            FormattedText cell;
            blocks(cell);
            appendCell(line, std::move(cell), firstCell);
            firstCell = false;
        }
        out.paragraphs.push_back(std::move(line));
    }

    SafeXml &m_xml;
    const StyleSheet &m_styles;
    ListState m_list;
    ParagraphAlignment m_alignment = ParagraphAlignment::Left;
    bool m_lastWasSpace = false;
    bool m_atLineStart = true;
};

// office:document-styles or office:document-content: reads their style sections.
// Automatic styles of styles.xml belong to its page styles (headers, footers) and may
// share names with those of content.xml, so only content.xml's are read.
void readStyleSections(SafeXml &xml, StyleSheet &styles, const std::function<void(SafeXml &)> &body)
{
    // This first step enters the root element; the loop goes through its children.
    if (!xml.nextChild())
        return;
    // The body function runs as soon as its element is met, so it sees only the styles read up to
    // then.
    while (xml.nextChild()) {
        const QStringView name = xml.name();
        if (name == u"styles" || (name == u"automatic-styles" && body))
            styles.read(xml);
        else if (name == u"body" && body)
            body(xml);
        else
            xml.skip();
    }
}

} // namespace

DocumentReadResult readOdt(const QByteArray &bytes)
{
    DocumentReadResult result;
    ZipArchive zip(bytes);
    if (zip.status() != ZipArchive::Status::Ok) {
        result.error = documentReadError(zip.status());
        return result;
    }
    // The manifest says when the parts are encrypted (their bytes are then meaningless).
    if (const std::optional<QByteArray> manifest = zip.read(QStringLiteral("META-INF/manifest.xml"))) {
        if (manifest->contains("encryption-data")) {
            result.error = DocumentReadError::Encrypted;
            return result;
        }
    }
    const std::optional<QByteArray> content = zip.read(QStringLiteral("content.xml"));
    if (!content) {
        // lastStatus() tells of the latest read, so it must be asked before another part is read.
        result.error = documentReadError(zip.lastStatus());
        return result;
    }
    // Clears the result first, so text read before the fault isn't returned along with the error.
    const auto broken = [&](const QString &part, const SafeXml &xml) {
        result = {};
        result.error = DocumentReadError::Broken;
        result.detail = part + QStringLiteral(": ") + const_cast<SafeXml &>(xml).reader().errorString();
        return result;
    };

    // One sheet serves both parts. content.xml comes second, so its styles replace those with the
    // same key and can inherit from the ones in styles.xml.
    StyleSheet styles;
    if (const std::optional<QByteArray> part = zip.read(QStringLiteral("styles.xml"))) {
        SafeXml xml(*part);
        readStyleSections(xml, styles, {});
        if (xml.failed())
            return broken(QStringLiteral("styles.xml"), xml);
    } else if (zip.lastStatus() != ZipArchive::Status::Missing) {
        // A package without styles.xml is still read; any other failure to get it is an error.
        result.error = documentReadError(zip.lastStatus());
        return result;
    }

    SafeXml xml(*content);
    // Set by the element itself, so an empty text document still counts. A spreadsheet has a
    // different element in its body and ends as NotDocument.
    bool sawText = false;
    readStyleSections(xml, styles, [&](SafeXml &body) {
        while (body.nextChild()) {
            if (body.name() == u"text") {
                sawText = true;
                BodyReader(body, styles).blocks(result.text);
            } else {
                body.skip();
            }
        }
    });
    // Tested before sawText, so XML that breaks off ahead of the text is reported as Broken, not
    // as NotDocument.
    if (xml.failed())
        return broken(QStringLiteral("content.xml"), xml);
    if (!sawText) {
        result = {};
        result.error = DocumentReadError::NotDocument;
        return result;
    }
    assignSizeSteps(result.text);
    return result;
}

} // namespace tellora
