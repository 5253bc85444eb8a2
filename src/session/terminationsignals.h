#pragma once

#include <QObject>

class QSocketNotifier;

namespace tellora {

// SIGTERM, SIGHUP and SIGINT as a Qt signal on the event loop: the handler itself only
// writes one byte to a socket pair (all a signal handler may safely do); the loop reads
// it and emits terminationRequested, so the program can end as if its window closed.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    bool installed() const { return m_notifier != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace tellora
