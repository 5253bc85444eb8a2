#pragma once

#include <QTreeWidget>

namespace tellora {

// lvwMarkers: a report view. Columns have a key, header text and width in twips (0
// hides the column); rows are added at a 1-based position and get sub-items for the
// following columns. SelectedIndex is 1-based, 0 when no row is selected.
class ListView : public QTreeWidget {
    Q_OBJECT

public:
    explicit ListView(QWidget *parent = nullptr);

    void ClearColumnHeaders();
    void AddColumnHeader(const QString &key, const QString &text, float widthTwips);
    void ClearListItems();
    // Adds a row with that text at a 1-based position; returns it.
    QTreeWidgetItem *AddListItem(int position, const QString &text = {});
    void AddListSubItem(QTreeWidgetItem *item, const QString &text);
    int SelectedIndex() const;
    int ListItemCount() const;

signals:
    void DblClick();

private:
    int m_columnCount = 0;
};

} // namespace tellora
