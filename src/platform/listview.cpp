/*
 * Turns a QTreeWidget into a flat table with columns sized in twips and rows counted from 1.
 * Columns are appended in order, and each row remembers how many sub-items it has, so repeated
 * AddListSubItem calls fill it column by column.
 */
#include "platform/listview.h"

#include "core/twips.h"

#include <QHeaderView>

#include <algorithm>

namespace tellora {

namespace {
// How many sub-items a row already has (the next one goes into that column + 1).
constexpr int kSubItemCountRole = Qt::UserRole + 1;
} // namespace

ListView::ListView(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(false);
    // QTreeWidget starts with a column of its own; this removes it, so that the first header added
    // becomes column 0.
    ClearColumnHeaders();
    connect(this, &QTreeWidget::itemDoubleClicked, this, &ListView::DblClick);
}

void ListView::ClearColumnHeaders()
{
    clear();
    m_columnCount = 0;
    setColumnCount(0);
}

void ListView::AddColumnHeader(const QString &key, const QString &text, float widthTwips)
{
    const int column = m_columnCount++;
    setColumnCount(m_columnCount);
    setColumnHidden(column, false);
    headerItem()->setText(column, text);
    headerItem()->setData(column, Qt::UserRole, key);
    const int width = std::max(0, twipsToPixels(widthTwips));
    setColumnWidth(column, width);
    // A column whose width rounds to 0 is hidden but still takes a number, so rows need a sub-item
    // for it as well.
    setColumnHidden(column, width == 0);
}

void ListView::ClearListItems() { clear(); }

QTreeWidgetItem *ListView::AddListItem(int position, const QString &text)
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setData(0, kSubItemCountRole, 0);
    // Position 3 becomes index 2; 0 goes to the top, and a position past the end appends the row.
    insertTopLevelItem(std::clamp(position - 1, 0, topLevelItemCount()), item);
    return item;
}

void ListView::AddListSubItem(QTreeWidgetItem *item, const QString &text)
{
    const int column = item->data(0, kSubItemCountRole).toInt() + 1;
    item->setText(column, text);
    item->setData(0, kSubItemCountRole, column);
}

int ListView::SelectedIndex() const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    if (selected.isEmpty())
        return 0;
    return indexOfTopLevelItem(selected.first()) + 1;
}

int ListView::ListItemCount() const { return topLevelItemCount(); }

} // namespace tellora
