#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

namespace tellora {

// The reading line the presenter sees: a band of uniform 128/255 opacity in picLine's
// colour, lying over the script at picLine's place, following it every 10 ms. Drawn
// inside the main window above the script, transparent to mouse and keyboard.
class FrmLine : public QWidget {
    Q_OBJECT

public:
    FrmLine(QWidget *picBack, QWidget *picLine);

    void ResizeLine();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void keepAboveSiblings();

    QWidget *m_picBack;
    QWidget *m_picLine;
    QTimer *m_timResize;
    QColor m_colour; // picLine's colour with alpha 128
};

} // namespace tellora
