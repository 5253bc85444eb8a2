#pragma once

#include <QtGlobal>

#include <optional>

namespace tellora {

// When the session is written after changes: once the changes have paused for a second,
// and never later than four seconds after the first unsaved one, so a crash loses at
// most the last few seconds even while the user keeps changing things. Times are the
// injected millisecond counter (wrapping arithmetic).
class SaveSchedule {
public:
    static constexpr quint32 kQuietMs = 1000;
    static constexpr quint32 kLatestMs = 4000;

    void changed(quint32 now);
    void saved() { m_pending = false; }
    bool pending() const { return m_pending; }
    // Milliseconds until a save is due (0: now); nothing when nothing is unsaved.
    std::optional<quint32> dueIn(quint32 now) const;

private:
    bool m_pending = false;
    quint32 m_firstChange = 0;
    quint32 m_lastChange = 0;
};

} // namespace tellora
