#include "store/picture_cache.h"

#include <algorithm>

namespace orvane {

const std::string *PictureCache::find(const QString &hash)
{
    const auto it = m_entries.find(hash);
    if (it == m_entries.end())
        return nullptr;
    it->used = ++m_clock;
    return &it->base64;
}

void PictureCache::insert(const QString &hash, std::string base64)
{
    if (qsizetype(base64.size()) > kMaxBytes)
        return;
    if (const auto it = m_entries.find(hash); it != m_entries.end()) {
        it->used = ++m_clock;
        return;
    }
    m_bytes += qsizetype(base64.size());
    m_entries.insert(hash, Entry{std::move(base64), ++m_clock});
    while (m_entries.size() > kMaxPictures || m_bytes > kMaxBytes) {
        const auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
                                             [](const Entry &a, const Entry &b) { return a.used < b.used; });
        m_bytes -= qsizetype(oldest->base64.size());
        m_entries.erase(oldest);
    }
}

} // namespace orvane
