#pragma once
// One page of the GIPHY service's search or trending list, read from its JSON
// answer. The answer is untrusted: only so many entries are read, texts are cut,
// and only addresses on the service's own hosts are taken (isGiphyMediaUrl).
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

// Whether a list answer from `server` (the GIPHY server asked) may send us to `url`
// for a preview or a GIF:
// - http or https, and https only when the server is asked over https;
// - and either on the server's own host and port, or, when the server is named by a
//   domain, on its parent domain or a host under it, at the scheme's own port
//   (api.giphy.com: giphy.com, media1.giphy.com, i.giphy.com). A parent of one label
//   ("com") is no domain: the server's own name is taken instead. A server named by an
//   address (a stand-in on 127.0.0.1) or a single label has only its own host and port.
bool isGiphyMediaUrl(const QUrl &url, const QUrl &server);

// The page an answer of `server` for `offset` holds; the reason when it is not a
// GIPHY list.
struct GiphyPageRead {
    std::optional<GiphyPage> page;
    QString error;
};
GiphyPageRead readGiphyPage(const QByteArray &body, int offset, const QUrl &server, GiphyPageLimits limits = {});

} // namespace orvane
