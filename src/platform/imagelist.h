#pragma once

#include <QHash>
#include <QIcon>
#include <QString>

namespace tellora {

// 16 x 16 images found by key (imgTools).
class ImageList {
public:
    void Add(const QString &key, const QIcon &icon);
    bool contains(const QString &key) const;
    // The image as an icon picture for a button; a null icon for an unknown key.
    QIcon ExtractIcon(const QString &key) const;
    QStringList keys() const;

    // The program's seventeen tool images: the desktop's icon theme where it has a
    // matching icon, the program's own drawings otherwise.
    static ImageList toolImages();

private:
    QHash<QString, QIcon> m_images;
    QStringList m_order;
};

} // namespace tellora
