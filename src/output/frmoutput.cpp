#include "output/frmoutput.h"

#include "output/outputsource.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWindow>

namespace tellora {

namespace {

constexpr int kBandAlpha = 128; // the same translucency as the operator's band

// The line of `document` that holds character `position`: its top and height in document units.
bool lineAt(const QTextDocument &document, int position, double &top, double &height)
{
    const QTextBlock block = document.findBlock(position);
    const QTextLayout *layout = block.isValid() ? block.layout() : nullptr;
    if (layout == nullptr || layout->lineCount() == 0)
        return false;
    const QTextLine line = layout->lineForTextPosition(position - block.position());
    if (!line.isValid())
        return false;
    const QRectF blockRect = document.documentLayout()->blockBoundingRect(block);
    top = blockRect.top() + line.y();
    height = line.height();
    return true;
}

} // namespace

FrmOutput::FrmOutput(const OutputSource &source)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_source(source)
{
    setObjectName(QStringLiteral("frmOutput"));
    setWindowTitle(tr("Tellora Talent Output"));
    // Painted edge to edge every frame: no background fill by Qt first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Opening the output must not take the keyboard from the operator's window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::BlankCursor);
    setFocusPolicy(Qt::StrongFocus);
}

FrmOutput::~FrmOutput() = default;

void FrmOutput::setLook(const OutputSettings &settings)
{
    if (settings == m_look)
        return;
    m_look = settings;
    m_stale = true;
    update();
}

void FrmOutput::showOn(QScreen *screen)
{
    if (screen == nullptr)
        return;
    if (windowHandle() == nullptr)
        create();
    if (isVisible() && windowHandle()->screen() != screen) {
        // Window managers keep a full-screen window where it is; leave the state to move it.
        setWindowState(Qt::WindowNoState);
    }
    windowHandle()->setScreen(screen);
    setGeometry(screen->geometry());
    showFullScreen();
    m_stale = true;
}

FrmOutput::State FrmOutput::currentState() const
{
    State state;
    state.document = m_source.scriptDocument();
    state.area = m_source.area();
    state.top = m_source.shownDocumentTop();
    state.size = size();
    state.background = m_source.scriptBackground();
    state.text = m_source.scriptText();
    state.line = m_source.lineColour();
    return state;
}

void FrmOutput::frame()
{
    if (!isVisible())
        return;
    if (!m_stale && currentState() == m_painted)
        return;
    update();
}

const QTextDocument *FrmOutput::drawnDocument() const { return m_drawn; }

const QTextDocument *FrmOutput::layoutFor(const State &state, const OutputFrame &geometry)
{
    if (!geometry.ownLayout || state.document == nullptr) {
        m_ownLayout.reset();
        return state.document;
    }
    if (m_ownLayoutOf != state.document) {
        if (m_ownLayoutOf)
            disconnect(m_ownLayoutOf, nullptr, this, nullptr);
        m_ownLayoutOf = state.document;
        connect(state.document, &QTextDocument::contentsChanged, this, [this] {
            m_ownLayoutStale = true;
            update();
        });
        m_ownLayoutStale = true;
    }
    if (m_ownLayoutStale || !m_ownLayout) {
        m_ownLayout.reset(state.document->clone());
        m_ownLayoutWidth = -1;
        m_ownLayoutStale = false;
    }
    if (m_ownLayoutWidth != geometry.wrapWidth) {
        m_ownLayout->setTextWidth(geometry.wrapWidth);
        m_ownLayoutWidth = geometry.wrapWidth;
    }
    return m_ownLayout.get();
}

// The operator's point on its reading line, found in the output's own layout: the same
// character's line there, at the same fraction of its height.
double FrmOutput::anchorIn(const QTextDocument &layout, const State &state) const
{
    const double anchor = operatorAnchor(state.area, state.top);
    if (&layout == state.document)
        return anchor;
    const QTextDocument &script = *state.document;
    const double scriptHeight = script.documentLayout()->documentSize().height();
    const double layoutHeight = layout.documentLayout()->documentSize().height();
    // Before the first line and past the last one there is no character to follow.
    if (anchor < 0)
        return anchor;
    if (anchor >= scriptHeight)
        return layoutHeight + (anchor - scriptHeight);
    const int position = script.documentLayout()->hitTest(QPointF(1, anchor), Qt::FuzzyHit);
    double lineTop = 0, lineHeight = 0, otherTop = 0, otherHeight = 0;
    if (position < 0 || !lineAt(script, position, lineTop, lineHeight)
        || !lineAt(layout, position, otherTop, otherHeight))
        return anchor;
    return anchorInOtherLayout(anchor, lineTop, lineHeight, otherTop, otherHeight);
}

void FrmOutput::paintEvent(QPaintEvent *)
{
    const State state = currentState();
    const OutputScreen screen {double(width()), double(height()), devicePixelRatioF()};
    const OutputFrame geometry = outputFrame(state.area, screen, m_look);

    QPainter painter(this);
    painter.fillRect(rect(), state.background);
    const MirrorMapping mirror = outputMirror(screen, m_look.flipHorizontal, m_look.flipVertical);
    painter.setTransform(QTransform(mirror.m11, 0, 0, mirror.m22, mirror.dx, mirror.dy));

    const QTextDocument *layout = layoutFor(state, geometry);
    m_drawn = layout;
    double anchor = 0, documentTop = 0;
    if (layout != nullptr) {
        anchor = anchorIn(*layout, state);
        documentTop = outputDocumentTop(geometry, anchor);
        painter.save();
        painter.setClipRect(QRectF(geometry.textLeft, 0, geometry.textWidth, height()));
        painter.translate(geometry.textLeft, documentTop);
        painter.scale(geometry.scale, geometry.scale);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, state.text);
        context.cursorPosition = -1;
        // Only the lines on the screen are drawn.
        context.clip = QRectF(0, -documentTop / geometry.scale, geometry.textWidth / geometry.scale,
                              height() / geometry.scale);
        layout->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    if (m_look.readingLine) {
        QColor band = state.line;
        band.setAlpha(kBandAlpha);
        painter.fillRect(QRectF(0, geometry.lineTop, width(), geometry.lineHeight), band);
    }

    m_painted = state;
    m_stale = false;
    ++m_shown.frames;
    m_shown.operatorTop = state.top;
    m_shown.anchor = operatorAnchor(state.area, state.top);
    m_shown.documentTop = documentTop;
    m_shown.geometry = geometry;
}

void FrmOutput::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit closedByUser();
}

void FrmOutput::keyPressEvent(QKeyEvent *event)
{
    if (m_keyHandler)
        m_keyHandler(event);
}

} // namespace tellora
