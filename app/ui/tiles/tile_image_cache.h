#pragma once
// The tiles' custom images, keyed by content (tile_image_key.h): each is decoded the
// first time a view asks for it and kept, so a "deckSync" that brings the same
// pictures again decodes none. Images no deck uses are dropped (keepOnly, run by
// TileImageTracker); the texts and decoded pixels kept are bounded in total.
//
// Thread-safe: the QML image provider may ask from its loader thread.
#include "store/tile_picture.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSet>
#include <QString>
#include <memory>
#include <string_view>

namespace orvane::ui {

class TileImageCache {
public:
    // The Base64 texts kept for images not yet decoded (as much as the store keeps
    // of a sync), and the decoded images kept: a full deck set (24 tiles) needs a
    // tenth of either.
    static constexpr qsizetype kMaxTextBytes = TilePictureLimits::kMaxKeptBase64Bytes;
    static constexpr qsizetype kMaxDecodedBytes = 64 * 1024 * 1024;

    // The cache this process's views read (the provider, the slot models).
    static std::shared_ptr<TileImageCache> forProcess();

    // The key of the image with this text; the text is remembered the first time so
    // the image can be decoded when asked for. A text past the bounds is not kept:
    // its key gives an empty image.
    QString add(std::string_view base64);
    // Forgets every image whose key is not listed, decoded or not.
    void keepOnly(const QSet<QString> &keys);
    // The image under this key, decoded on the first request; null when the key is
    // unknown or its data is not a usable picture.
    QImage image(const QString &key);

    bool contains(const QString &key) const;
    // The Base64 text kept under this key; empty when the key is unknown.
    QByteArray base64(const QString &key) const;
    // How many decodes have run (for measurements and tests).
    int decodeCount() const;

private:
    struct Entry {
        QByteArray base64;
        QImage image;
        bool decoded = false;
        quint64 lastUse = 0;
    };
    // Drops decoded pixels, least recently used first, until they fit the bound;
    // their texts stay, so they decode again when asked for.
    void trimDecoded(const QString &keep);
    void forgetDecoded(Entry &entry);

    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries;
    qsizetype m_textBytes = 0;
    qsizetype m_decodedBytes = 0;
    quint64 m_clock = 0;
    int m_decodes = 0;
};

} // namespace orvane::ui
