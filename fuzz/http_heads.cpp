// libFuzzer target: each input is the start of a plain HTTP connection, read by both
// of the desktop's request-head readers. The stream server's (parseStreamRequest, then
// the page origin it may allow) and the link port's front door (its head cut as the
// door cuts it, the WebSocket check, then the /deck router). Nothing may crash or
// hang, and no byte of a request may break a header line of an answer: every answer
// head is CRLF lines of visible text, and a /deck body is as long as it says.
#include "host/plugins/mjpeg_server.h"
#include "host/plugins/stream_request.h"
#include "services/http_front_door.h"
#include "services/web_deck_pages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace orvane;

namespace {

const QList<QByteArray> kOwnHosts{"127.0.0.1", "localhost", "[::1]", "127.0.0.30"};
constexpr quint16 kPagePort = 53117;

bool isVisibleText(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) >= 0x20 && uchar(c) != 0x7f; });
}

// The head of `response` (through its blank line) is lines of visible text, each ending in CRLF.
QByteArrayView checkedHead(const QByteArray &response)
{
    const qsizetype end = response.indexOf("\r\n\r\n");
    if (!response.startsWith("HTTP/1.1 ") || end < 0)
        std::abort();
    const QByteArrayView head = QByteArrayView(response).first(end + 2);
    for (qsizetype at = 0; at < head.size();) {
        const qsizetype lineEnd = head.indexOf("\r\n", at);
        if (!isVisibleText(head.sliced(at, lineEnd - at)))
            std::abort();
        at = lineEnd + 2;
    }
    return head;
}

void streamServer(QByteArrayView input)
{
    const std::optional<host::StreamRequest> request = host::parseStreamRequest(input);
    if (!request)
        return;
    for (const QByteArray *field : {&request->method, &request->target, &request->host, &request->origin})
        if (!isVisibleText(*field))
            std::abort();
    if (request->host.contains(' ') || request->hostName().isEmpty())
        std::abort();
    const QByteArray origin = host::allowedPageOrigin(*request, kPagePort, kOwnHosts);
    if (!origin.isEmpty()) {
        bool known = false;
        for (const QByteArray &own : kOwnHosts)
            known = known || origin == "http://" + own + ":" + QByteArray::number(kPagePort);
        if (!known)
            std::abort();
    }
    checkedHead(host::MJPEGServer::streamHeader(origin));
}

void frontDoor(QByteArrayView input)
{
    // As HttpFrontDoor::inspect: the head is what comes before the first blank line
    // within its size limit; a connection without one is never routed.
    const QByteArray peeked =
        input.first(std::min<qsizetype>(input.size(), HttpFrontDoor::kMaxHeadBytes + 4)).toByteArray();
    const qsizetype end = peeked.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QByteArray head = peeked.left(end);
    if (isWebSocketUpgrade(head))
        return;
    const std::optional<QByteArray> answer = WebDeckPages::answer(head);
    if (!answer)
        return;
    const QByteArrayView answerHead = checkedHead(*answer);
    const qsizetype lengthAt = answerHead.indexOf("\r\nContent-Length: ");
    if (lengthAt < 0)
        std::abort();
    const qsizetype valueAt = lengthAt + 18;
    bool ok = false;
    const qint64 length = answerHead.sliced(valueAt, answerHead.indexOf("\r\n", valueAt) - valueAt).toLongLong(&ok);
    const qsizetype body = answer->size() - answerHead.size() - 2;
    // A HEAD request gets the length without the body.
    if (!ok || (body != length && body != 0))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The router answers from the program's resources: without them every input would be a 404.
    const auto page = WebDeckPages::answer("GET /deck HTTP/1.1\r\nHost: 127.0.0.1:53117");
    if (!page || !page->startsWith("HTTP/1.1 200 OK"))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    streamServer(input);
    frontDoor(input);
    return 0;
}
