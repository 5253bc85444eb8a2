/*
 * Shows the markers of a CMarkers collection as one-line rows and records which one the user
 * picks. oMarkers and sAction must be set before the dialog is shown, because each fresh show
 * resets lSelectedIndex to -1, refills the list and labels the Select button from them. Accepting
 * leaves the chosen position, counted from 1, in lSelectedIndex, while rejecting leaves -1. Rows
 * and tooltips carry shortened copies of the text, so the full marker has to be fetched from the
 * collection by position.
 */
#include "markers/dlgselectmarker.h"

#include "core/twips.h"
#include "markers/cmarkers.h"
#include "platform/control.h"
#include "platform/listview.h"

#include <QPushButton>
#include <QShowEvent>
#include <QTextDocument>
#include <QTreeWidgetItem>

namespace tellora {

namespace {

// Client area and controls, twips.
constexpr float kClientWidth = 4680;
constexpr float kClientHeight = 3090;
constexpr float kMarkerColumnMargin = 80;

// A row shows about 50 characters at its width; the rest is elided by the view. The cut
// keeps the view from measuring a marker that spans the whole script.
constexpr qsizetype kRowTextLimit = 256;
constexpr qsizetype kToolTipLimit = 2000;

const QChar kLineBreakSymbol(0x00B6); // pilcrow
const QChar kEllipsis(0x2026);

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == QChar::LineSeparator
        || c == QChar::ParagraphSeparator;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// The result, ellipsis included, never exceeds limit: 300 characters cut at 256 keep 255 plus the
// ellipsis, or 254 if the 255th is the first half of a surrogate pair.
QString cutShort(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    qsizetype cut = limit - 1;
    // Never split a surrogate pair.
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + kEllipsis;
}

QFont buttonFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

} // namespace

DlgSelectMarker::DlgSelectMarker(QWidget *owner)
    : QDialog(owner,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("dlgSelectMarker"));
    setWindowTitle(tr("Select Marker"));
    setFixedSize(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight));

    m_lvwMarkers = new ListView(this);
    m_lvwMarkers->setObjectName(QStringLiteral("lvwMarkers"));
    Move(m_lvwMarkers, 90, 90, 4485, 2325);

    m_cmdSelect = new QPushButton(tr("&Select"), this);
    m_cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    m_cmdSelect->setFont(buttonFont());
    m_cmdSelect->setDefault(true);
    Move(m_cmdSelect, 900, 2550, 1305, 435);

    m_cmdCancel = new QPushButton(tr("&Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setFont(buttonFont());
    Move(m_cmdCancel, 2460, 2550, 1305, 435);

    setTabOrder(m_lvwMarkers, m_cmdSelect);
    setTabOrder(m_cmdSelect, m_cmdCancel);

    connect(m_cmdSelect, &QPushButton::clicked, this, &DlgSelectMarker::cmdSelect_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &DlgSelectMarker::cmdCancel_Click);
    connect(m_lvwMarkers, &ListView::DblClick, this, &DlgSelectMarker::lvwMarkers_DblClick);

    Form_Load();
}

DlgSelectMarker::~DlgSelectMarker() = default;

// Breaks and blanks are only noted, then written when the next other character arrives. Runs
// therefore collapse, leading and trailing ones vanish from a row that has other text, and a break
// wins over blanks beside it: "a", CR LF, tab, "b" becomes "a ¶ b".
QString DlgSelectMarker::RowText(const QString &sText)
{
    QString row;
    row.reserve(qMin(sText.size(), kRowTextLimit + 4));
    bool pendingBreak = false;
    bool pendingBlank = false;
    for (const QChar c : sText) {
        // Stops only past the limit, so an overlong row reaches cutShort with at least 257
        // characters and gets its ellipsis. The last pass can add four, from 256 to 260, hence the
        // spare four reserved.
        if (row.size() > kRowTextLimit)
            break;
        if (isLineBreak(c)) {
            pendingBreak = true;
            continue;
        }
        if (isBlank(c)) {
            pendingBlank = true;
            continue;
        }
        if (pendingBreak && !row.isEmpty()) {
            row += u' ';
            row += kLineBreakSymbol;
            row += u' ';
        } else if (pendingBlank && !row.isEmpty()) {
            row += u' ';
        }
        pendingBreak = pendingBlank = false;
        // Other control characters would show as boxes or nothing at all.
        row += (c.category() == QChar::Other_Control) ? QChar(u' ') : c;
    }
    // A marker of nothing but line breaks or blanks still needs something to show.
    if (row.isEmpty() && pendingBreak)
        row = kLineBreakSymbol;
    return cutShort(row, kRowTextLimit);
}

QString DlgSelectMarker::RowToolTip(const QString &sText)
{
    QString text = cutShort(sText, kToolTipLimit);
    // Pairs go first; replacing a lone CR before them would turn each CR LF into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    // Tooltips guess at markup; a marker reading "<b>" must show as typed.
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

void DlgSelectMarker::Form_Load()
{
    m_lvwMarkers->ClearColumnHeaders();
    // Zero width keeps the position column out of sight; the marker text and its tooltip go in
    // column 1.
    m_lvwMarkers->AddColumnHeader(QStringLiteral("Index"), tr("Index"), 0);
    m_lvwMarkers->AddColumnHeader(QStringLiteral("Marker"), tr("Marker"),
                                  Width(m_lvwMarkers) - kMarkerColumnMargin);
}

void DlgSelectMarker::FillList()
{
    m_lvwMarkers->ClearListItems();
    const qint32 count = oMarkers ? oMarkers->Count() : 0;
    for (qint32 i = 1; i <= count; ++i) {
        // Item returns a temporary pointer, but the collection still holds the record, so the
        // reference stays valid as long as the collection is unchanged.
        const QString &text = oMarkers->Item(i)->sText;
        QTreeWidgetItem *item = m_lvwMarkers->AddListItem(i);
        m_lvwMarkers->AddListSubItem(item, RowText(text));
        item->setToolTip(1, RowToolTip(text));
    }
}

void DlgSelectMarker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return; // the window system showing it again (de-iconified), not a new use
    lSelectedIndex = -1;
    FillList();
    m_cmdSelect->setText(sAction);
}

void DlgSelectMarker::cmdSelect_Click()
{
    const int index = m_lvwMarkers->SelectedIndex();
    if (index < 1)
        return; // nothing chosen yet: the dialog stays open
    lSelectedIndex = index;
    accept();
}

void DlgSelectMarker::cmdCancel_Click() { reject(); }

void DlgSelectMarker::lvwMarkers_DblClick() { cmdSelect_Click(); }

// Escape and the window's close button also arrive here through QDialog, so backing out that way
// clears the choice just as Cancel does.
void DlgSelectMarker::reject()
{
    lSelectedIndex = -1;
    QDialog::reject();
}

} // namespace tellora
