#include "markers/cmarkers.h"

#include <stdexcept>
#include <string>

namespace tellora {

namespace {

void checkPosition(qint32 vKey, std::size_t count)
{
    if (vKey < 1 || std::size_t(vKey) > count)
        throw std::out_of_range("marker position " + std::to_string(vKey) + " is not in 1.."
                                + std::to_string(count));
}

} // namespace

void CMarkers::Add(Record oMarker) { m_items.push_back(std::move(oMarker)); }

void CMarkers::Remove(qint32 vKey)
{
    checkPosition(vKey, m_items.size());
    m_items.erase(m_items.begin() + (vKey - 1));
}

CMarkers::Record CMarkers::Item(qint32 vKey) const
{
    checkPosition(vKey, m_items.size());
    return m_items[std::size_t(vKey - 1)];
}

qint32 CMarkers::Count() const { return qint32(m_items.size()); }

void CMarkers::Clear()
{
    // Last entry first, each through Remove, as a removal of the entry that is last now.
    for (qint32 position = Count(); position >= 1; --position)
        Remove(position);
}

} // namespace tellora
