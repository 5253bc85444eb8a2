#pragma once

#include <QObject>
#include <QPointer>

class QToolButton;

namespace tellora {

class FrmMain;

// What a glance or a screen reader needs of the prompter's state beyond the designed
// controls: the main window reports the window role (AT-SPI "frame"), Start shows
// pressed while the prompter runs, and the speed slider tells its value when it changes.
class PrompterIndicators : public QObject {
    Q_OBJECT

public:
    explicit PrompterIndicators(FrmMain &window);

    // The accessible interface of the main window: a window, not a plain panel.
    static void installWindowRole();

private:
    void showRunning();
    void showSpeed();

    FrmMain &m_window;
    QPointer<QToolButton> m_start;
};

} // namespace tellora
