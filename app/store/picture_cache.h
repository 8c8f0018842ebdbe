#pragma once
// The phone's pictures by content hash, fetched once from the desktop and kept within
// bounds of count and bytes; the longest unused go first.
#include <QHash>
#include <QString>
#include <string>

namespace orvane {

class PictureCache {
public:
    static constexpr qsizetype kMaxPictures = 256;
    static constexpr qsizetype kMaxBytes = 64 * 1024 * 1024;

    // Null when it holds no picture of that hash; a picture found counts as used.
    const std::string *find(const QString &hash);
    void insert(const QString &hash, std::string base64);
    qsizetype size() const { return m_entries.size(); }
    qsizetype bytes() const { return m_bytes; }

private:
    struct Entry {
        std::string base64;
        quint64 used = 0;
    };
    QHash<QString, Entry> m_entries;
    qsizetype m_bytes = 0;
    quint64 m_clock = 0;
};

} // namespace orvane
