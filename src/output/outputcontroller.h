#pragma once

#include "output/outputsettings.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QKeyEvent;
class QScreen;

namespace tellora {

class FrameStatsReporter;
class FrmOutput;
class OutputSource;
class SettingsStore;

// Opens and closes the talent output, keeps it on its screen as screens come and go,
// keeps its settings in their own section and drives its frames.
class OutputController : public QObject {
    Q_OBJECT

public:
    // mainScreen: the screen the main window is on now.
    OutputController(SettingsStore &store, const OutputSource &source, std::function<QScreen *()> mainScreen,
                     QObject *parent = nullptr);
    ~OutputController() override;

    const OutputSettings &settings() const { return m_settings; }
    // Applies and stores them; an open output follows at once (a new screen included).
    void setSettings(const OutputSettings &settings);

    bool isOpen() const;
    // Empty when it opened (or closed); else why not, for the user.
    QString toggle();
    QString open();
    void close();
    // The program ends: the output goes without forgetting that it was open.
    void shutDown();
    // For `--output NAME`: opens on that screen and remembers it; an unknown name opens
    // nothing and gives the message listing the screens.
    QString openOnScreenNamed(const QString &name);
    // At start: reopens the output if it was open when the program last changed it.
    void restore();

    // The screen it shows on, or none.
    QScreen *screen() const;
    static QStringList screenNames();

    FrmOutput *window() const { return m_window.get(); }
    void setKeyHandler(std::function<void(QKeyEvent *)> handler);

    // The operator's surface showed a frame, or a change it shows at once. While its frames
    // follow its clock, the output's own clock runs and shows the same motion at its own
    // screen's rate; at rest, the output shows the change at once.
    void operatorShown();
    // One "frame-stats surface=talent ..." line a second on stderr while the output is open.
    void setFrameStats();

signals:
    // Opened, closed, moved, new settings, or screens came or went.
    void changed();

private:
    QString openOn(QScreen *screen);
    QScreen *chooseScreen(const QString &wanted) const;
    void rememberOpen(bool open);
    void screenAdded(QScreen *screen);
    void screenRemoved(QScreen *screen);
    void windowClosedByUser();

    SettingsStore &m_store;
    const OutputSource &m_source;
    std::function<QScreen *()> m_mainScreen;
    OutputSettings m_settings;
    std::unique_ptr<FrmOutput> m_window;
    std::unique_ptr<FrameStatsReporter> m_stats;
    // The screen lost while the output was on it: when it returns, the output goes back.
    QString m_lostScreen;
    QMetaObject::Connection m_screenGeometry;
    bool m_closingOurselves = false;
};

} // namespace tellora
