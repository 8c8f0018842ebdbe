#include "host/plugins/stream_request.h"

#include <algorithm>

namespace orvane::host {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlphaNumeric(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A method or header name (RFC 9110 token).
bool isToken(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) {
        return isAlphaNumeric(c) || QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
    });
}

QByteArrayView trimmedSpaces(QByteArrayView text)
{
    while (!text.isEmpty() && text.front() == ' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    return text;
}

// A name or IPv4 address, or an [IPv6] literal, then an optional ":<port>".
bool isPlainHost(QByteArrayView host)
{
    qsizetype at = 0;
    if (host.startsWith('[')) {
        const qsizetype close = host.indexOf(']');
        if (close < 3 || close > 46)
            return false;
        if (!std::all_of(host.begin() + 1, host.begin() + close,
                         [](char c) { return isHexDigit(c) || c == ':' || c == '.'; }))
            return false;
        at = close + 1;
    } else {
        while (at < host.size() && (isAlphaNumeric(host[at]) || host[at] == '.' || host[at] == '-'))
            ++at;
        if (at == 0 || at > 253)
            return false;
    }
    if (at == host.size())
        return true;
    const QByteArrayView port = host.sliced(at).sliced(1);
    return host[at] == ':' && !port.isEmpty() && port.size() <= 5 && std::all_of(port.begin(), port.end(), isDigit);
}

// "<method> <target> HTTP/<digit>.<digit>", one space apart.
bool readRequestLine(QByteArrayView line, StreamRequest &request)
{
    const qsizetype first = line.indexOf(' ');
    const qsizetype second = first < 0 ? -1 : line.indexOf(' ', first + 1);
    if (second < 0 || line.indexOf(' ', second + 1) >= 0)
        return false;
    const QByteArrayView method = line.first(first);
    const QByteArrayView target = line.sliced(first + 1, second - first - 1);
    const QByteArrayView version = line.sliced(second + 1);
    if (!isToken(method) || target.isEmpty())
        return false;
    if (version.size() != 8 || !version.startsWith("HTTP/") || !isDigit(version[5]) || version[6] != '.'
        || !isDigit(version[7]))
        return false;
    request.method = method.toByteArray();
    request.target = target.toByteArray();
    return true;
}

} // namespace

bool StreamRequest::wantsStream() const
{
    return method == "GET" && (target == "/stream" || target.startsWith("/stream?"));
}

QByteArray StreamRequest::hostName() const
{
    if (host.startsWith('['))
        return host.left(host.indexOf(']') + 1);
    const qsizetype colon = host.indexOf(':');
    return colon < 0 ? host : host.left(colon);
}

std::optional<StreamRequest> parseStreamRequest(QByteArrayView head)
{
    const qsizetype blank = head.indexOf("\r\n\r\n");
    if (blank < 0)
        return std::nullopt;
    head = head.first(blank + 2); // every line with its CRLF
    // Every control character must be the CR or the LF of a line end.
    for (qsizetype i = 0; i < head.size(); ++i) {
        const uchar c = uchar(head[i]);
        if (c == '\r' && i + 1 < head.size() && head[i + 1] == '\n')
            ++i;
        else if (c < 0x20 || c == 0x7f)
            return std::nullopt;
    }

    StreamRequest request;
    bool hasHost = false;
    bool hasOrigin = false;
    for (qsizetype at = 0; at < head.size();) {
        const qsizetype end = head.indexOf("\r\n", at);
        const QByteArrayView line = head.sliced(at, end - at);
        if (at == 0) {
            at = end + 2;
            if (!readRequestLine(line, request))
                return std::nullopt;
            continue;
        }
        at = end + 2;
        // No space before the colon, so a line folded onto the one before is refused too.
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || !isToken(line.first(colon)))
            return std::nullopt;
        const QByteArrayView name = line.first(colon);
        const QByteArrayView value = trimmedSpaces(line.sliced(colon + 1));
        if (name.compare("Host", Qt::CaseInsensitive) == 0) {
            if (hasHost || !isPlainHost(value))
                return std::nullopt;
            hasHost = true;
            request.host = value.toByteArray();
        } else if (name.compare("Origin", Qt::CaseInsensitive) == 0) {
            if (hasOrigin)
                return std::nullopt;
            hasOrigin = true;
            request.origin = value.toByteArray();
        }
    }
    if (!hasHost)
        return std::nullopt;
    return request;
}

QByteArray allowedPageOrigin(const StreamRequest &request, quint16 pagePort, const QList<QByteArray> &ownHosts)
{
    const QByteArray hostName = request.hostName();
    if (pagePort == 0 || request.origin.isEmpty() || !ownHosts.contains(hostName))
        return {};
    // The page is served over http and https alike, on the one link port.
    const QByteArray page = hostName + ":" + QByteArray::number(pagePort);
    if (request.origin == "http://" + page || request.origin == "https://" + page)
        return request.origin;
    return {};
}

} // namespace orvane::host
