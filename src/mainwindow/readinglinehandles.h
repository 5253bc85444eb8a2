#pragma once

#include <QObject>

class QWidget;

namespace tellora {

// Dragging of the reading-line handles picMove and picResize: drag-over and drop
// notifications delivered to the control under the pointer, and the drop rules applied
// to the handles and picLine.
class ReadingLineHandles : public QObject
{
    Q_OBJECT

public:
    ReadingLineHandles(QWidget *window, QWidget *picBack, QWidget *picMove, QWidget *picResize,
                       QWidget *picLine, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace tellora
