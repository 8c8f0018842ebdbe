// libFuzzer target: each input is one text frame sent by a paired phone to a real
// link server on loopback, whose callbacks are fakes. After every frame a ping must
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

struct Harness {
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<MacServer> server;
    std::unique_ptr<QWebSocket> phone;
    int pongs = 0;
};

Harness *harness = nullptr;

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

QCoro::Task<RunAnswer> fakeRun(Json tile)
{
    const Tile t = Tile::fromJson(tile); // throws for tiles that do not decode, as the store does
    co_return RunAnswer{QString::fromLatin1("ran"), QString::fromLatin1("success"), t.id};
}

void connectPhone()
{
    auto &h = *harness;
    h.phone = std::make_unique<QWebSocket>();
    QObject::connect(h.phone.get(), &QWebSocket::textMessageReceived, [](const QString &text) {
        if (text.contains(QLatin1String("\"pong\"")))
            ++harness->pongs;
    });
    h.phone->open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(h.server->port())));
    spinUntil([&] { return h.phone->state() == QAbstractSocket::ConnectedState; });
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
    cb.onPair = [](const QString &code, const Json &, const QString &) {
        return code == QLatin1String("123456") ? PairOutcome{std::nullopt, true}
                                               : PairOutcome{QString::fromLatin1("Code didn’t match."), false};
    };
    cb.onRun = fakeRun;
    cb.onConnectionChanged = [](bool, std::optional<QString>) {};
    cb.onRequestSync = [](MacServer::Connection c) { harness->server->sendTo(c, dumpJson(Msg::deckSync({}, {}))); };
    cb.onScreenShare = [](bool) {};
    cb.onRemoteInput = [](const Json &m) {
        readRemoteClick(m);
        readRemoteText(m);
    };
    cb.appIcon = [](QString) -> QCoro::Task<std::optional<QByteArray>> { co_return std::nullopt; };
    harness->server = std::make_unique<MacServer>(QStringLiteral("Fuzz"), std::nullopt, cb, QList<quint16>{0});
    bool started = false;
    QCoro::connect(harness->server->start(), harness->server.get(), [&](int) { started = true; });
    spinUntil([&] { return started; });
    connectPhone();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto &h = *harness;
    if (h.phone->state() != QAbstractSocket::ConnectedState)
        connectPhone();
    h.phone->sendTextMessage(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    const int before = h.pongs;
    h.phone->sendTextMessage(dumpJson(Msg::ping()));
    if (!spinUntil([&] { return h.pongs > before; }))
        std::abort(); // the link stopped answering
    return 0;
}
