/*
 * Collects a surface's frames and, on a one-second timer running from construction, prints their
 * summary to stderr unless the surface is reported as not showing.
 */
#include "display/framestatsreporter.h"

#include <QTimer>

#include <cstdio>

namespace tellora {

namespace {
constexpr int kIntervalMs = 1000;
}

FrameStatsReporter::FrameStatsReporter(const QString &surface, std::function<bool()> running,
                                       std::function<bool()> showing)
    : m_surface(surface), m_stats(surface), m_running(std::move(running)), m_showing(std::move(showing)),
      m_timer(new QTimer(this))
{
    m_timer->setInterval(kIntervalMs);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &FrameStatsReporter::writeLine);
    m_timer->start();
}

// m_running is called unchecked, so it must hold a callable: an empty std::function throws
// std::bad_function_call. m_showing may be empty.
void FrameStatsReporter::writeLine()
{
    // Taken every second, shown or not, so a line covers only its own second.
    const QByteArray line = m_stats.takeLine(m_running()).toLatin1() + '\n';
    if (m_showing && !m_showing())
        return;
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}

} // namespace tellora
