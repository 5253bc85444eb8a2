#pragma once

#include "mainwindow/handledrops.h"

#include <QObject>
#include <QPointF>

class QRubberBand;
class QWidget;

namespace tellora {

// Dragging of the reading-line handles picMove and picResize: drag-over and drop
// notifications delivered to the control under the pointer, and the drop rules applied
// to the handles and picLine.
class ReadingLineHandles : public QObject {
    Q_OBJECT

public:
    ReadingLineHandles(QWidget *window, QWidget *picBack, QWidget *picMove, QWidget *picResize,
                       QWidget *picLine, QObject *parent = nullptr);

    // Whether a handle is being dragged (between its button press and release).
    bool dragging() const { return m_source != nullptr; }

signals:
    // A drop moved or resized the reading line.
    void lineMoved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BeginDrag(QWidget *source, QPointF globalPos, float grabOffset);
    void DragOver(QPointF globalPos);
    void DragDrop(QPointF globalPos);
    // The control under a screen point and the point's Y (twips) in that control.
    DropTarget targetAt(QPointF globalPos, float &y) const;
    bool overControlInBack(QPoint pointInBack) const;
    void placeOutline(QPointF globalPos);
    HandleGeometry readGeometry() const;
    void writeGeometry(const HandleGeometry &geometry);

    QWidget *m_window;
    QWidget *m_picBack;
    QWidget *m_picMove;
    QWidget *m_picResize;
    QWidget *m_picLine;
    QRubberBand *m_outline;
    QWidget *m_source = nullptr;
    float m_grabOffset = 0; // pixels from the dragged handle's top to the pointer
};

} // namespace tellora
