#pragma once
// The browser deck's files on the link port: GET /deck and /deck/<asset> from the
// program's own resources, with headers that keep the page static and locked down.
// Everything outside /deck is not ours to answer (the running text stays as it was).
#include <QByteArray>
#include <QString>
#include <optional>

namespace orvane {

class WebDeckPages {
public:
    // The whole HTTP response for a request head under /deck; none for other paths.
    static std::optional<QByteArray> answer(const QByteArray &head);

    // The Content-Security-Policy for a page reached under `host` (the request's Host
    // header): pictures may come from that host's other ports (the screen stream).
    static QByteArray contentSecurityPolicy(const QByteArray &host);

    // A Host header safe to name in a header: a name or IPv4/IPv6 address, an optional port.
    static bool isPlainHost(const QByteArray &host);
};

} // namespace orvane
