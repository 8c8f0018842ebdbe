#pragma once
// The request head a peer sends the stream server, read strictly. A head that is not
// well formed is answered 400 and never looked at again, so nothing odd in it (a bare
// carriage return, a second Host) can reach a header the server sends back.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

namespace orvane::host {

struct StreamRequest {
    QByteArray method;
    QByteArray target; // as sent, query included
    QByteArray host;   // the Host header's value
    QByteArray origin; // the Origin header's value; empty when there is none

    // GET /stream, with or without a query.
    bool wantsStream() const;
    // The host part of `host` without its port: a name, an IPv4 address or an [IPv6] literal.
    QByteArray hostName() const;
};

// None unless `head` holds a whole request head (through its blank line; what follows
// is not looked at) whose lines all end in CRLF with no other control character, whose
// request line is "<method> <target> HTTP/<digit>.<digit>", whose header lines are
// "<name>:<value>", with Host exactly once (a name or address, an optional port) and
// Origin at most once.
std::optional<StreamRequest> parseStreamRequest(QByteArrayView head);

// The origin a page may read the stream from: "http://<host>:<pagePort>" or
// "https://<host>:<pagePort>" (the page is served both ways on the link port) when the
// request's Host names one of `ownHosts` (the names the desktop is reached at) and its
// Origin is exactly that; else empty, as it is for pagePort 0.
QByteArray allowedPageOrigin(const StreamRequest &request, quint16 pagePort, const QList<QByteArray> &ownHosts);

} // namespace orvane::host
