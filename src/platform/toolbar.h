#pragma once

#include <QString>
#include <QWidget>

class QToolButton;

namespace tellora {

class ImageList;

// tlbMain: push buttons with caption and picture, added left to right by key. Docked to
// the bottom edge of its window by the window's layout; wraps onto further rows when the
// window is too narrow for one, so every button stays visible.
class Toolbar : public QWidget {
    Q_OBJECT

public:
    explicit Toolbar(QWidget *parent = nullptr);

    void SetImageList(const ImageList *images);
    // Adds a button at the end; returns it (its objectName is the key).
    QToolButton *AddButton(const QString &key, const QString &caption, const QString &imageKey);
    void SetToolTipText(const QString &key, const QString &text);
    QToolButton *button(const QString &key) const;
    QStringList keys() const;

    // The height, in twips, that the buttons take at the toolbar's current width
    // (all rows).
    float ButtonHeight() const;
    // The same for a given width in twips, without changing anything.
    float ButtonHeightForWidth(float widthTwips) const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void ButtonClick(const QString &key);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int layoutButtons(int width, bool apply) const;

    const ImageList *m_images = nullptr;
    QList<QToolButton *> m_buttons;
};

} // namespace tellora
