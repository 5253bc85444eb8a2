#pragma once

#include "markers/cmarker.h"

#include <memory>
#include <vector>

namespace tellora {

// The main window's markers, in the order they were made. Positions count from 1 and
// are valid only until the next removal. Records are shared: Item hands out the stored
// record itself, and a caller holding a removed record keeps a valid one.
class CMarkers {
public:
    using Record = std::shared_ptr<const CMarker>;

    void Add(Record oMarker);
    // Out-of-range positions throw std::out_of_range and leave the collection unchanged.
    void Remove(qint32 vKey);
    Record Item(qint32 vKey) const;
    qint32 Count() const;
    void Clear();

private:
    std::vector<Record> m_items;
};

} // namespace tellora
