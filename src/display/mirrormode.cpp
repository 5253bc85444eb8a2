/*
 * Steps through the mirror modes and converts them to and from settings words, all from one table
 * indexed by the enum's value.
 */
#include "display/mirrormode.h"

#include <array>

namespace tellora {

namespace {
constexpr std::array<const char *, 4> kNames {"none", "horizontal", "vertical", "both"};
}

// Both is 3, so (3 + 1) % 4 wraps round to None.
MirrorMode nextMirrorMode(MirrorMode mode) { return MirrorMode((int(mode) + 1) % int(kNames.size())); }

QString mirrorModeName(MirrorMode mode) { return QLatin1String(kNames[size_t(mode)]); }

MirrorMode mirrorModeFromName(const QString &name)
{
    const QString word = name.trimmed().toLower();
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (word == QLatin1String(kNames[i]))
            return MirrorMode(i);
    }
    return MirrorMode::None;
}

} // namespace tellora
