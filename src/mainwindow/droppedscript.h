#pragma once

#include <QString>

class QMimeData;

namespace tellora {

// The script a drag carries: a single local file of a kind the editor opens, as the file
// manager drags it; empty otherwise.
QString droppedScript(const QMimeData *mime);

} // namespace tellora
