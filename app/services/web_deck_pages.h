#pragma once
// The browser deck's files on the link port: GET /deck and /deck/<asset> from the
// program's own resources, with headers that keep the page static and locked down.
// Everything outside /deck is not ours to answer (the running text stays as it was).
#include <QByteArray>
#include <optional>

namespace orvane {

class WebDeckPages {
public:
    // The whole HTTP response for a request head under /deck; none for other paths.
    // `looks` is /deck/looks.json, the tables the page draws tiles with (the views
    // make it); empty: not found, and the page draws the default look.
    // `encrypted`: the request came over TLS, so the page links over wss:// and reads
    // the stream over https:// (what its Content-Security-Policy allows).
    static std::optional<QByteArray> answer(const QByteArray &head, const QByteArray &looks = {},
                                            bool encrypted = false);
};

} // namespace orvane
