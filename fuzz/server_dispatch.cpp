// libFuzzer target: each input is one text frame sent by a paired phone to a real
// link server on loopback, whose handlers are fakes that read each message as the
// store's do. After every frame a ping must
// still be answered: nothing a peer sends may crash the server or wedge its link.
#include "services/mac_server.h"
#include "services/protocol.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWebSocket>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace orvane;

namespace {

// One harness serves the whole process: it is built in LLVMFuzzerInitialize and not freed, so the
// server, the connection and the pong count carry over from one input to the next.
struct Harness {
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<MacServer> server;
    std::unique_ptr<QWebSocket> phone;
    // Only grows; each input compares it with an earlier reading instead of resetting it.
    int pongs = 0;
};

Harness *harness = nullptr;

// Sockets and timers of this thread make progress only while events are processed, so waiting has
// to pump the loop. The condition is tested before the clock, so one that already holds succeeds
// without processing an event.
bool spinUntil(const std::function<bool()> &done, int limitMs = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Being a coroutine, it holds an exception from readRun or Tile::fromJson in its task until that
// is awaited. fakeAppIcon is a plain function, so its exceptions leave the handler directly.
QCoro::Task<MacServer::Reply> fakeRun(Json message)
{
    const RunRequest run = readRun(message);
    const Tile t = Tile::fromJson(run.tile); // throws for tiles that do not decode, as the store does
    co_return dumpJson(Msg::result(run.requestId, t.id, QString::fromLatin1("success"), QString::fromLatin1("ran")));
}

MacServer::Reply fakeAppIcon(const Json &message)
{
    const AppIconRequest request = readGetAppIcon(message);
    return dumpJson(Msg::appIconResult(request.requestId, request.appPath, std::nullopt));
}

// Also used to reconnect: assigning a new socket destroys the old one, and pairing starts over on
// the new link.
void connectPhone()
{
    auto &h = *harness;
    h.phone = std::make_unique<QWebSocket>();
    QObject::connect(h.phone.get(), &QWebSocket::textMessageReceived, [](const QString &text) {
        if (text.contains(QLatin1String("\"pong\"")))
            ++harness->pongs;
    });
    h.phone->open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(h.server->port())));
    // Opening is asynchronous, and the pairing message can be sent only once the socket is
    // connected.
    spinUntil([&] { return h.phone->state() == QAbstractSocket::ConnectedState; });
    // This code has to equal the one onPair accepts in LLVMFuzzerInitialize.
    h.phone->sendTextMessage(dumpJson(Msg::pair(QStringLiteral("123456"), Json::object())));
    spinUntil([&] { return h.server->pairedPeerAddresses().size() > 0; });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ORVANE_BROADCAST_ADDR", "127.255.255.255");
    harness = new Harness;
    harness->app = std::make_unique<QCoreApplication>(*argc, *argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});

    MacServer::Callbacks cb;
    cb.onPair = [](const QString &code, const Json &, const LinkPeer &) {
        return code == QLatin1String("123456") ? PairOutcome{std::nullopt, true}
                                               : PairOutcome{QString::fromLatin1("Code didn’t match."), false};
    };
    cb.onResume = [](const QString &token, const Json &, const LinkPeer &) {
        return token == QLatin1String("known") ? PairOutcome{std::nullopt, true, QStringLiteral("next"), "dev_1"}
                                               : PairOutcome{QString::fromLatin1("Pairing expired."), false};
    };
    cb.onTokenHeld = [](const QString &) {};
    cb.onConnectionChanged = [](bool, std::optional<QString>) {};
    harness->server = std::make_unique<MacServer>(QStringLiteral("Fuzz"), std::nullopt, cb, QList<quint16>{0});
    MacServer &server = *harness->server;
    server.handle(MsgType::run, fakeRun);
    server.handle(MsgType::getAppIcon, [](Json m) { return MacServer::replyNow(fakeAppIcon(m)); });
    server.handle(MsgType::requestSync, [](Json) { return MacServer::replyNow(dumpJson(Msg::deckSync({}, {}))); });
    server.handle(MsgType::requestScreenShare, [](Json) { return MacServer::replyNow(); });
    server.handle(MsgType::stopScreenShare, [](Json) { return MacServer::replyNow(); });
    server.handle(MsgType::remoteClick, [](Json m) {
        (void)readRemoteClick(m);
        return MacServer::replyNow();
    });
    server.handle(MsgType::remoteScroll, [](Json m) {
        (void)readRemoteScroll(m);
        return MacServer::replyNow();
    });
    server.handle(MsgType::remoteMove, [](Json m) {
        (void)readRemoteMove(m);
        return MacServer::replyNow();
    });
    server.handle(MsgType::remoteText, [](Json m) {
        (void)readRemoteText(m);
        return MacServer::replyNow();
    });
    bool started = false;
    QCoro::connect(harness->server->start(), harness->server.get(), [&](int) { started = true; });
    spinUntil([&] { return started; });
    connectPhone();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto &h = *harness;
    // An earlier input may have ended the connection, which is not counted as a failure; the phone
    // just connects and pairs again.
    if (h.phone->state() != QAbstractSocket::ConnectedState)
        connectPhone();
    h.phone->sendTextMessage(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    // Replies are handled only inside spinUntil, so reading the count after sending the frame
    // misses none. If it is 7 here, the wait ends at 8.
    const int before = h.pongs;
    h.phone->sendTextMessage(dumpJson(Msg::ping()));
    // With no pong in 5 seconds the process aborts, which libFuzzer reports as a crash together
    // with the input.
    if (!spinUntil([&] { return h.pongs > before; }))
        std::abort(); // the link stopped answering
    return 0;
}
