#pragma once

#include "layout/wrappedlines.h"

#include <QPoint>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QTextEdit>

#include <memory>
#include <utility>
#include <vector>

class QTextDocument;

namespace tellora {

// One font for the whole box; size in points, fractions kept.
struct BoxFont {
    QString name = QStringLiteral("MS Sans Serif");
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
};

struct RichContentData;

// The formatted content of a box (TextRTF). Opaque: only copied from one box to another,
// keeping every character at the same position and its colour. A value: later changes to
// either box do not reach it. The first box given it takes its document over without a
// copy (the box copies it only if it changes while this value still exists).
class RichContent {
public:
    RichContent();
    ~RichContent();
    RichContent(const RichContent &);
    RichContent &operator=(const RichContent &);
    bool isNull() const;

private:
    friend class RichTextBox;
    QSharedPointer<RichContentData> m_data;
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
class RichTextBox : public QTextEdit {
    Q_OBJECT

public:
    enum class Mode {
        Display, // rtDoc: no pointer or keyboard input of its own (it reaches the container)
        SelectOnly, // rtMirror: read-only, text selectable with mouse and keyboard
        Editable, // rtBody: a normal editing box filling its place in a layout
    };

    explicit RichTextBox(Mode mode, QWidget *container = nullptr);
    ~RichTextBox() override;

    // Plain text, lines separated by CR LF. Setting it replaces the content.
    QString Text() const;
    void SetText(const QString &text);
    // Replaces the content with text all in one colour (colourvalue.h convention), in one
    // edit: colouring a laid-out script afterwards costs a second pass over it, and on a
    // very tall layout Qt does not return from that pass.
    void SetTextInColour(const QString &text, qint32 colour);
    // Length of Text() in selection-position units.
    qint32 TextLength() const;

    RichContent TextRTF() const;
    void SetTextRTF(const RichContent &content);
    // Replaces the content with a copy of a formatted document (one read from a file);
    // the box's own font stays the font of the whole text.
    void SetFormattedText(const QTextDocument &source);
    // The same, taking the document over instead of copying it.
    void SetFormattedText(std::unique_ptr<QTextDocument> source);
    // Takes another box's content over without a copy; that box is left empty. For an
    // editing box, whose document no other box shows.
    void TakeContentOf(RichTextBox &other);
    // Shows another box's document itself (no copy, no second layout). Used for the
    // marking copy, which is read-only. While shared, only `other`'s width lays the text
    // out: this box's own width never re-wraps it. Each call takes `other`'s font as
    // shown; the document itself is taken once. Never SetFont a box while it shares: the
    // font would reach `other`'s document without `other`'s size limit.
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
    // The document position of a box position (CR LF counting two), clamped to the text.
    int documentPosition(qint32 textPosition) const;

    // Empty on success; otherwise a sentence for the user. The content is unchanged on failure.
    QString LoadFile(const QString &path);
    // What LoadFile would show, read into `text` without touching any box.
    static QString ReadTextFile(const QString &path, QString *text);

    BoxFont Font() const;
    void SetFont(const BoxFont &font);
    // The most points the text is shown at (0: no limit); Font() keeps the size asked
    // for, so a hand-written size that would not fit is shown smaller but not lost.
    void SetDisplaySizeLimit(double points);
    double DisplaySize() const { return m_qtFont.pointSizeF(); }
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
    void SetVisible(bool visible);

    Mode mode() const { return m_mode; }

    // Another widget paints this box (the script surface): it keeps its geometry, layout,
    // selection and Visible, but shows no widget of its own.
    void setPaintedElsewhere(bool elsewhere);
    bool paintedElsewhere() const { return m_paintedElsewhere; }

    // The logical rectangle in logical pixels, as it reaches Qt (sizes never negative).
    QRect pixelRect() const;
    // How far the visible part is scrolled into the box, in logical pixels.
    QPoint contentOffset() const { return m_offset; }

protected:
    // Keeps the visible part in step when the container is resized.
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // Shift+Enter starts a new line like Enter: a break inside a line is not CR LF in Text().
    void keyPressEvent(QKeyEvent *event) override;
    // Copies the pixels that stay visible and repaints only what a move uncovers, also
    // when widgets lie above the box (the reading-line band).
    void scrollContentsBy(int dx, int dy) override;

private:
    void syncViewport();
    std::vector<std::pair<int, int>> coveredRows() const;
    void applyOffset();
    void keepVerticalRange(int min, int max);
    void keepHorizontalRange(int min, int max);
    void keepVerticalOffset(int value);
    void keepHorizontalOffset(int value);
    void adoptDocument(const QSharedPointer<QTextDocument> &document);
    void markLinesDirty();
    void applyFontToDocument();
    void applyBackColor();
    void setCursorQuietly(const QTextCursor &cursor);
    void watchContainer(QWidget *container);
    qint32 textPosition(int documentPosition) const;
    qint32 clampPosition(qint32 position) const;
    void detachSnapshot();

    QSharedPointer<QTextDocument> m_doc;
    // The box whose document this one shows (ShareDocumentOf); its width lays it out.
    QPointer<const RichTextBox> m_lender;
    QWidget *m_container = nullptr;
    QPoint m_offset;
    int m_wrapWidth = -1;
    WrappedLines m_lines;

    Mode m_mode;
    BoxFont m_font;
    qint32 m_backColor = 0;
    QString m_tag;
    float m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_visible = true;
    bool m_geometrySet = false;
    bool m_paintedElsewhere = false;
    QFont m_qtFont;
    double m_sizeLimit = 0;
};

} // namespace tellora
