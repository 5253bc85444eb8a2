/*
 * Shows the file name beside a busy bar while a document is read: showReading fills the label,
 * lays both parts out by hand and shows the strip, and hideReading hides it.
 */
#include "editor/conversionpanel.h"

#include "editor/editormessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace tellora {

ConversionPanel::ConversionPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picConvert"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lblConvert"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("prgConvert"));
    m_bar->setRange(0, 0); // no end known: the bar moves to show that work goes on
    m_bar->setTextVisible(false);
    // Hidden explicitly, or Qt would show the panel along with its parent window.
    hide();
}

void ConversionPanel::showReading(const QString &fileName)
{
    const QString text = QCoreApplication::translate(editormessages::kContext, editormessages::kReadingWord)
                             .arg(QFileInfo(fileName).fileName());
    m_label->setText(text);
    m_label->setToolTip(QDir::toNativeSeparators(fileName));
    m_bar->setAccessibleName(text);
    setAccessibleName(text);
    // A new text changes the label's size hint without causing a resize event, so the split is
    // worked out again here.
    arrange();
    show();
    raise();
}

void ConversionPanel::hideReading() { hide(); }

void ConversionPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

// The label gets at most half: at width 400 a hint of 120 gives it 128 and the bar 272, while a
// hint of 300 is cut to 200.
void ConversionPanel::arrange()
{
    // The words on the left, the moving bar in the rest.
    const int labelWidth = std::min(width() / 2, m_label->sizeHint().width() + 8);
    m_label->setGeometry(0, 0, labelWidth, height());
    m_bar->setGeometry(labelWidth, (height() - 12) / 2, width() - labelWidth, 12);
}

} // namespace tellora
