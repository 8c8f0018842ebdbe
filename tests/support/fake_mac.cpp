#include "support/fake_mac.h"

#include "services/protocol.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace orvane::test {

using namespace std::chrono_literals;

FakeMac::FakeMac()
{
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&server, &QWebSocketServer::newConnection, [this] {
        while (QWebSocket *socket = server.nextPendingConnection()) {
            peers.append(socket);
            QObject::connect(socket, &QWebSocket::textMessageReceived, [this, socket](const QString &text) {
                auto msg = parseJson(text);
                received.append(msg ? *msg : Json());
                if (msg && answer)
                    answer(socket, *msg);
            });
            QObject::connect(socket, &QWebSocket::disconnected,
                             [this, socket] { closeCodes.append(socket->closeCode()); });
            if (greet)
                sendTo(socket, Msg::hello(name, address, desktopId));
        }
    });
    answer = [this](QWebSocket *socket, const Json &msg) {
        if (msg.value("type", "") == "pair") {
            const bool ok = msg.value("code", "") == toStd(kCode);
            sendTo(
                socket,
                Msg::pairResult(ok, ok ? std::nullopt : std::optional(QString::fromUtf8("Wrong code")), name, address));
        }
    };
}

FakeMac::~FakeMac()
{
    for (auto *peer : peers)
        delete peer;
}

std::optional<Json> FakeMac::next(const std::string &type)
{
    std::optional<Json> found;
    waitUntil(
        [&] {
            for (qsizetype i = 0; i < received.size(); ++i)
                if (!taken.contains(i) && received[i].value("type", "") == type) {
                    taken.insert(i);
                    found = received[i];
                    return true;
                }
            return false;
        },
        5s);
    return found;
}

} // namespace orvane::test
