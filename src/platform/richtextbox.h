#pragma once

#include <QSharedPointer>
#include <QString>
#include <QTextEdit>

class QTextDocument;

namespace tellora {

// One font for the whole box; size in points, fractions kept.
struct BoxFont
{
    QString name = QStringLiteral("MS Sans Serif");
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
};

// The formatted content of a box (TextRTF). Opaque: only copied from one box to another,
// keeping every character at the same position and its colour.
class RichContent
{
public:
    RichContent();
    ~RichContent();
    RichContent(const RichContent &);
    RichContent &operator=(const RichContent &);
    bool isNull() const;

private:
    friend class RichTextBox;
    QSharedPointer<QTextDocument> m_document;
};

// The rich text box that holds the script (rtDoc), its marking copy (rtMirror) and the
// editor's box (rtBody).
//
// Geometry is logical and in twips inside the container (the parent widget): Left, Top,
// Width, Height may describe a box far taller than the container and far above it (Top
// very negative). The Qt widget itself only covers the part of the box that the
// container shows, and scrolls its content to match, so painting and moving cost only
// what is visible. QWidget::geometry() is therefore NOT the box's geometry: use
// Left()/Top()/Width()/Height().
//
// Positions count characters of Text() from 0: a line break is the two characters CR LF,
// so Text()'s length and every selection position agree. A position that falls between
// the CR and the LF of a break counts as the end of that line.
class RichTextBox : public QTextEdit
{
    Q_OBJECT

public:
    enum class Mode {
        Display,    // rtDoc: no pointer or keyboard input of its own (it reaches the container)
        SelectOnly, // rtMirror: read-only, text selectable with mouse and keyboard
        Editable,   // rtBody: a normal editing box filling its place in a layout
    };

    explicit RichTextBox(Mode mode, QWidget *container = nullptr);
    ~RichTextBox() override;

    // Plain text, lines separated by CR LF. Setting it replaces the content.
    QString Text() const;
    void SetText(const QString &text);
    // Length of Text() in selection-position units.
    qint32 TextLength() const;

    RichContent TextRTF() const;
    void SetTextRTF(const RichContent &content);
    // Shows another box's document itself (no copy, no second layout). Used for the
    // marking copy, which is read-only.
    void ShareDocumentOf(const RichTextBox &other);

    // Start is set before length; both are limited to the text; length 0: no selection.
    qint32 SelStart() const;
    void SetSelStart(qint32 start);
    qint32 SelLength() const;
    void SetSelLength(qint32 length);
    QString SelText() const;
    void SetSelColor(qint32 colour); // colour value convention of colourvalue.h

    // 0-based line holding that character, lines as wrapped at the current width; the
    // layout is completed first so the answer is exact.
    qint32 GetLineFromChar(qint32 position) const;

    // Empty on success; otherwise a sentence for the user. The content is unchanged on failure.
    QString LoadFile(const QString &path);

    BoxFont Font() const;
    void SetFont(const BoxFont &font);
    // The face actually used (a fallback when the named one does not exist).
    QFont qtFont() const;

    qint32 BackColor() const;
    void SetBackColor(qint32 colour);

    QString Tag() const;
    void SetTag(const QString &tag);

    float Left() const;
    float Top() const;
    float Width() const;
    float Height() const;
    void SetLeft(float twips);
    void SetTop(float twips);
    void SetWidth(float twips);
    void SetHeight(float twips);
    void Move(float left, float top, float width, float height);
    bool Visible() const;
    void SetVisible(bool visible) override;

    Mode mode() const { return m_mode; }

protected:
    // Keeps the visible part in step when the container is resized.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void syncViewport();

    Mode m_mode;
    BoxFont m_font;
    qint32 m_backColor = 0;
    QString m_tag;
    float m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_visible = true;
};

} // namespace tellora
