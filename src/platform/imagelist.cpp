/*
 * Holds icons under string keys, with a separate list that remembers the order in which the keys
 * were first added, since a QHash keeps none. toolImages fills such a list from a table,
 * preferring the desktop theme's icon over the drawing in the program's resources.
 */
#include "platform/imagelist.h"

#include <QFile>

namespace tellora {

void ImageList::Add(const QString &key, const QIcon &icon)
{
    // A key added again replaces its icon but keeps its place. The test must run before the
    // insert, after which the key would always be found.
    if (!m_images.contains(key))
        m_order.append(key);
    m_images.insert(key, icon);
}

bool ImageList::contains(const QString &key) const { return m_images.contains(key); }

QIcon ImageList::ExtractIcon(const QString &key) const { return m_images.value(key); }

QStringList ImageList::keys() const { return m_order; }

ImageList ImageList::toolImages()
{
    // Tool key and the freedesktop icon name that shows the same idea.
    static const struct {
        const char *key;
        const char *themeName;
    } kTools[] = {
        {"Stop", "media-playback-stop"},
        {"Help", "help-contents"},
        {"Plus", "list-add"},
        {"Minus", "list-remove"},
        {"Cancel", "dialog-cancel"},
        {"JumpTo", "go-jump"},
        {"Unmark", "edit-clear"},
        {"ClearAll", "edit-delete"},
        {"Edit", "accessories-text-editor"},
        {"Mark", "bookmark-new"},
        {"Exit", "application-exit"},
        {"Down", "go-down"},
        {"Up", "go-up"},
        {"Options", "preferences-system"},
        {"FullScreen", "view-fullscreen"},
        {"Start", "media-playback-start"},
        {"Reset", "go-top"},
        {"Open", "document-open"},
        {"Save", "document-save"},
        {"Clear", "edit-clear"},
        {"Done", "dialog-ok"},
    };
    ImageList list;
    for (const auto &tool : kTools) {
        const QString key = QString::fromLatin1(tool.key);
        // The key doubles as the file name: "Stop" gives :/tools/Stop.svg. With neither a theme
        // icon nor a drawing, the key is still listed, with a null icon.
        const QString drawn = QStringLiteral(":/tools/%1.svg").arg(key);
        const QIcon fallback = QFile::exists(drawn) ? QIcon(drawn) : QIcon();
        list.Add(key, QIcon::fromTheme(QString::fromLatin1(tool.themeName), fallback));
    }
    return list;
}

} // namespace tellora
