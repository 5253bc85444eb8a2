#pragma once

#include <QDialog>

class QPushButton;

namespace tellora {

class CMarkers;
class ListView;

// Picks one marker: the caller sets oMarkers and sAction, shows it modally and reads
// lSelectedIndex (1-based, or -1). Created on first use and kept hidden between uses.
class DlgSelectMarker : public QDialog {
    Q_OBJECT

public:
    explicit DlgSelectMarker(QWidget *owner = nullptr);
    ~DlgSelectMarker() override;

    CMarkers *oMarkers = nullptr;
    qint32 lSelectedIndex = -1;
    QString sAction;

    // A marker's text as one readable row: line breaks become a visible symbol, runs of
    // spaces and tabs one space, and a very long text is cut short with an ellipsis.
    static QString RowText(const QString &sText);
    // The whole text for the row's tooltip, as plain text (never read as markup); a text
    // longer than a screen can hold is cut short.
    static QString RowToolTip(const QString &sText);

    void cmdSelect_Click();
    void cmdCancel_Click();
    void lvwMarkers_DblClick();

    // Closing through the frame or Esc counts as Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void FillList();

    ListView *m_lvwMarkers = nullptr;
    QPushButton *m_cmdSelect = nullptr;
    QPushButton *m_cmdCancel = nullptr;
};

} // namespace tellora
