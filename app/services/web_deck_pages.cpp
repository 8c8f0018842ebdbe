#include "services/web_deck_pages.h"

#include "icons.h"
#include "services/web_deck_constants.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <nlohmann/json.hpp>

namespace orvane {

namespace {

const QByteArray kPrefix = "/deck";
// Compiled in from web/deck; an asset name is one path segment of these characters,
// so no request can name anything outside that folder.
const QString kResourceDir = QStringLiteral(":/web/deck/");
const QRegularExpression kAssetName(QStringLiteral("^[a-z0-9][a-z0-9_-]*\\.[a-z0-9]+$"));

QByteArray contentTypeOf(const QString &name)
{
    static const QHash<QString, QByteArray> types = {
        {"html", "text/html; charset=utf-8"},
        {"js", "text/javascript; charset=utf-8"},
        {"css", "text/css; charset=utf-8"},
        {"json", "application/json"},
        {"webmanifest", "application/manifest+json"},
        {"png", "image/png"},
        {"svg", "image/svg+xml"},
        {"ttf", "font/ttf"},
    };
    return types.value(name.section(QLatin1Char('.'), -1), "application/octet-stream");
}

// The icon names of tiles with the font ligature that draws each, so the page
// draws the same symbol as the phone app without a table of its own.
QByteArray iconTableJson()
{
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    for (const auto &[name, glyph] : iconGlyphs())
        table[name.toStdString()] = splitGlyph(glyph).base.toStdString();
    return QByteArray::fromStdString(table.dump());
}

struct Request {
    QByteArray method;
    QByteArray path;
    QByteArray host;
    bool encrypted = false;
};

Request parseHead(const QByteArray &head)
{
    Request request;
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> parts = lines.value(0).trimmed().split(' ');
    request.method = parts.value(0);
    QByteArray target = parts.value(1);
    const qsizetype cut = target.indexOf('?');
    request.path = cut < 0 ? target : target.left(cut);
    for (const QByteArray &raw : lines.mid(1)) {
        const QByteArray line = raw.trimmed();
        if (line.toLower().startsWith("host:"))
            request.host = line.mid(5).trimmed();
    }
    return request;
}

// A Host header safe to name in a header: a name or IPv4/IPv6 address, an optional port.
bool isPlainHost(const QByteArray &host)
{
    static const QRegularExpression plain(
        QStringLiteral("^([A-Za-z0-9.-]{1,253}|\\[[0-9A-Fa-f:.]{2,45}\\])(:[0-9]{1,5})?$"));
    return plain.match(QString::fromLatin1(host)).hasMatch();
}

// The Content-Security-Policy for a page reached under `host` (the request's Host
// header), over TLS or not. The screen view reads the stream itself, on another port of
// the same host, and shows each frame as a blob: picture.
QByteArray contentSecurityPolicy(const QByteArray &host, bool encrypted)
{
    QByteArray sockets = "'self'";
    if (isPlainHost(host)) {
        const QByteArray hostName = host.startsWith('[') ? host.left(host.indexOf(']') + 1) : host.split(':').first();
        sockets += encrypted ? " wss://" + host + " https://" + hostName + ":*"
                             : " ws://" + host + " http://" + hostName + ":*";
    }
    return "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data: blob:; connect-src " + sockets
        + "; font-src 'self'; manifest-src 'self'; worker-src 'self'; base-uri 'none'; form-action 'none'; "
          "frame-ancestors 'none'";
}

QByteArray response(const QByteArray &status, const QByteArray &type, const QByteArray &body, const Request &request,
                    const QByteArray &extraHeaders = {})
{
    QByteArray out = "HTTP/1.1 " + status + "\r\n";
    out += "Content-Type: " + type + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "Content-Security-Policy: " + contentSecurityPolicy(request.host, request.encrypted) + "\r\n";
    out += "X-Content-Type-Options: nosniff\r\n"
           "Referrer-Policy: no-referrer\r\n"
           "X-Frame-Options: DENY\r\n"
           "Cross-Origin-Opener-Policy: same-origin\r\n"
           "Cross-Origin-Resource-Policy: same-origin\r\n"
           // The page checks back each time, so an updated program is seen at once;
           // the service worker keeps the copy used when the desktop is away.
           "Cache-Control: no-cache\r\n";
    out += extraHeaders;
    out += "Connection: close\r\n\r\n";
    if (request.method != "HEAD")
        out += body;
    return out;
}

QByteArray plainError(const QByteArray &status, const Request &request, const QByteArray &extraHeaders = {})
{
    return response(status, "text/plain; charset=utf-8", status.mid(4), request, extraHeaders);
}

} // namespace

std::optional<QByteArray> WebDeckPages::answer(const QByteArray &head, const QByteArray &looks, bool encrypted)
{
    Request request = parseHead(head);
    request.encrypted = encrypted;
    if (request.path != kPrefix && !request.path.startsWith(kPrefix + '/'))
        return std::nullopt;
    if (request.method != "GET" && request.method != "HEAD")
        return plainError("405 Method Not Allowed", request, "Allow: GET, HEAD\r\n");

    QString name = QString::fromLatin1(request.path.mid(kPrefix.size()));
    if (name.isEmpty() || name == QLatin1String("/"))
        name = QStringLiteral("/index.html");
    name = name.mid(1);
    if (name == QLatin1String("icons.json"))
        return response("200 OK", contentTypeOf(name), iconTableJson(), request);
    if (name == QLatin1String("constants.json"))
        return response("200 OK", contentTypeOf(name), webDeckConstantsJson(), request);
    if (name == QLatin1String("looks.json") && !looks.isEmpty())
        return response("200 OK", contentTypeOf(name), looks, request);
    if (!kAssetName.match(name).hasMatch())
        return plainError("404 Not Found", request);
    QFile file(kResourceDir + name);
    if (!file.open(QIODevice::ReadOnly))
        return plainError("404 Not Found", request);
    // The worker sits in /deck/ but looks after the page at /deck as well.
    const QByteArray extra = name == QLatin1String("sw.js") ? "Service-Worker-Allowed: /deck\r\n" : "";
    return response("200 OK", contentTypeOf(name), file.readAll(), request, extra);
}

} // namespace orvane
