// Feeds arbitrary bytes to the handling of drops: as the uri-list a drag onto the window
// carries (which names the script to open), and as the geometry, source, target and
// position of a reading-line handle's drop.
#include "files/scriptfilekind.h"
#include "mainwindow/droppedscript.h"
#include "mainwindow/handledrops.h"

#include <QMimeData>
#include <QUrl>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

float floatAt(const uint8_t *data, size_t size, size_t index)
{
    float value = 0;
    if ((index + 1) * sizeof(float) <= size)
        std::memcpy(&value, data + index * sizeof(float), sizeof(float));
    // Geometry from Qt is always a finite number of twips.
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A drag from a file manager, or from anything else.
    QMimeData mime;
    mime.setData(QStringLiteral("text/uri-list"),
                 QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QString path = tellora::droppedScript(&mime);
    if (!path.isEmpty()) {
        if (mime.urls().size() != 1 || !mime.urls().constFirst().isLocalFile())
            std::abort();
        if (tellora::scriptFileKind(path) == tellora::ScriptFileKind::Unsupported)
            std::abort();
    }

    // A handle dropped somewhere.
    if (size < 11 * sizeof(float) + 2)
        return 0;
    tellora::HandleGeometry geometry;
    geometry.moveTop = floatAt(data, size, 0);
    geometry.moveHeight = std::fabs(floatAt(data, size, 1));
    geometry.resizeTop = floatAt(data, size, 2);
    geometry.resizeHeight = std::fabs(floatAt(data, size, 3));
    geometry.lineTop = floatAt(data, size, 4);
    geometry.lineHeight = std::fabs(floatAt(data, size, 5));
    geometry.backTop = floatAt(data, size, 6);
    geometry.backHeight = std::fabs(floatAt(data, size, 7));
    const float y = floatAt(data, size, 8);
    const auto source = tellora::DragSource(data[size - 2] % 3);
    const auto target = tellora::DropTarget(data[size - 1] % 4);
    const tellora::HandleGeometry before = geometry;
    const tellora::DropOutcome outcome = tellora::applyDrop(geometry, source, target, y);
    if (!outcome.geometryChanged && !(geometry == before))
        std::abort();
    if (geometry.moveHeight < 0)
        std::abort(); // the move handle never gets a negative height
    (void)tellora::dragOverPointer(source, target);
    return 0;
}
