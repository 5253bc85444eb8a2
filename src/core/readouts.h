#pragma once

#include <QString>

namespace tellora {

class PrompterView;

// Minutes, a colon and two-digit seconds: 0 -> "0:00", 75 -> "1:15", 3600 -> "60:00".
// Negative input is shown as 0.
QString FormatTime(qint32 lSeconds);

// Refreshes the progress bar and (under the reference rule held in lblToGo's Tag) the
// time-left label. bSmooth: the refresh comes from the running prompter.
void UpdateProgress(PrompterView &view, bool bSmooth);

} // namespace tellora
