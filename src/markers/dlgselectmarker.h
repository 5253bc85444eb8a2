#pragma once

#include <QDialog>

namespace tellora {

class CMarkers;
class ListView;

// Picks one marker: the caller sets oMarkers and sAction, shows it modally and reads
// lSelectedIndex (1-based, or -1). Created on first use and kept hidden between uses.
class DlgSelectMarker : public QDialog
{
    Q_OBJECT

public:
    explicit DlgSelectMarker(QWidget *owner = nullptr);
    ~DlgSelectMarker() override;

    CMarkers *oMarkers = nullptr;
    qint32 lSelectedIndex = -1;
    QString sAction;
};

} // namespace tellora
