#pragma once
// One page of the GIPHY service's search or trending list, read from its JSON
// answer. The answer is untrusted: only so many entries are read, texts are cut,
// and only web addresses (http, https) are taken.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace orvane {

struct GiphyGif {
    QString id;
    QString title;
    QUrl previewUrl;  // a small animated rendition to show in the list
    QUrl originalUrl; // images.original.url; empty when the entry has none

    bool canPick() const { return !originalUrl.isEmpty(); }
};

struct GiphyPage {
    QList<GiphyGif> gifs;
    int offset = 0;     // where this page starts in the whole list
    int nextOffset = 0; // where the next page starts
    int totalCount = 0; // as the service reports it
    bool hasMore = false;
};

struct GiphyPageLimits {
    int maxEntries = 50;                    // entries read from one answer, whatever it holds
    static constexpr int kMaxOffset = 4999; // the service answers no offset beyond this
    static constexpr int kMaxTitle = 120;
    static constexpr int kMaxId = 64;
    static constexpr int kMaxUrl = 2048;
};

// The page an answer for `offset` holds; the reason when it is not a GIPHY list.
struct GiphyPageRead {
    std::optional<GiphyPage> page;
    QString error;
};
GiphyPageRead readGiphyPage(const QByteArray &body, int offset, GiphyPageLimits limits = {});

} // namespace orvane
