/*
 * Classifies file names by their ending, without looking at the file itself. Opening and saving
 * have separate rules because more formats can be read than written. Both test the last three
 * characters before the ending after the dot, so "txt" wins with or without a dot.
 */
#include "files/scriptfilekind.h"

namespace tellora {

namespace {

// A name shorter than three characters is taken whole.
QString lastThreeLowered(QStringView fileName) { return fileName.right(3).toString().toLower(); }

// The ending after the last dot of the name (not of a folder), lower-cased.
QString suffixLowered(QStringView fileName)
{
    // Without a slash this is -1, and mid(0) below keeps the whole name. With "dir.odt/notes" only
    // "notes" is searched, so the folder's dot gives no ending.
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const QStringView name = fileName.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toString().toLower();
}

} // namespace

ScriptFileKind scriptFileKind(QStringView fileName)
{
    const QString ending = lastThreeLowered(fileName);
    if (ending == u"txt")
        return ScriptFileKind::Text;
    if (ending == u"doc")
        return ScriptFileKind::WordDocument;
    // "a.docx" gets here because its last three characters are "ocx". Unlike "notestxt", a name
    // such as "notesodt" has no dot and stays unsupported.
    const QString suffix = suffixLowered(fileName);
    if (suffix == u"docx")
        return ScriptFileKind::OfficeDocument;
    if (suffix == u"odt")
        return ScriptFileKind::OpenDocument;
    if (suffix == u"md")
        return ScriptFileKind::Markdown;
    if (suffix == u"html" || suffix == u"htm")
        return ScriptFileKind::Html;
    if (suffix == u"rtf")
        return ScriptFileKind::RichText;
    return ScriptFileKind::Unsupported;
}

SaveFileKind saveFileKind(QStringView fileName)
{
    // Names ending in "doc", "docx", "md" or "rtf" come out Unsupported here although
    // scriptFileKind() accepts them.
    if (lastThreeLowered(fileName) == u"txt")
        return SaveFileKind::Text;
    const QString suffix = suffixLowered(fileName);
    if (suffix == u"odt")
        return SaveFileKind::OpenDocument;
    if (suffix == u"html" || suffix == u"htm")
        return SaveFileKind::Html;
    return SaveFileKind::Unsupported;
}

bool isTextFileName(QStringView fileName) { return scriptFileKind(fileName) == ScriptFileKind::Text; }

} // namespace tellora
