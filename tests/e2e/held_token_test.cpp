// The real headless desktop against a peer that holds a valid resume token and uses it
// over and over without ever speaking: it must never run the program out of
// descriptors, and phones, the browser deck and the link must stay served.
#include "orvane_process.h"
#include "services/protocol.h"
#include "support/test_support.h"
#include "support/ws_peer.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <cstdio>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

// Open descriptors of a process, from /proc.
int openDescriptors(qint64 pid)
{
    return int(QDir(QString("/proc/%1/fd").arg(pid)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

// The soft and hard limits on open files of a process, from /proc (0 when unreadable).
std::pair<quint64, quint64> openFileLimits(qint64 pid)
{
    QFile limits(QString("/proc/%1/limits").arg(pid));
    if (!limits.open(QIODevice::ReadOnly))
        return {0, 0};
    for (const QByteArray &line : limits.readAll().split('\n')) {
        if (!line.startsWith("Max open files"))
            continue;
        const QList<QByteArray> fields = line.mid(14).simplified().split(' ');
        return {fields.value(0).toULongLong(), fields.value(1).toULongLong()};
    }
    return {0, 0};
}

QByteArray plainGet(int port, const QByteArray &path)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    if (!socket.waitForConnected(3000))
        return {};
    socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n");
    QByteArray response;
    waitUntil([&] {
        response += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    });
    return response + socket.readAll();
}

} // namespace

TEST(HeldToken, OneTokenResumedOverAndOverHoldsOneLink)
{
    // Started as with a soft limit of 1024, which 1,010 such resumes used to exhaust.
    OrvaneProcess app;
    app.writeDocument(kOneTileDocument);
    app.openFileLimit = 1024;
    ASSERT_TRUE(app.start({"--headless", "--pair"})) << app.errors().toStdString();
    const auto [soft, hard] = openFileLimits(app.processId());
    EXPECT_EQ(soft, hard) << "the soft limit is raised to the hard one";
    if (hard > 1024) {
        EXPECT_TRUE(app.errors().contains(QString("Open file limit raised from 1024 to %1").arg(hard)))
            << app.errors().toStdString();
    }

    WsPeer ann;
    ASSERT_TRUE(ann.open(app.url()));
    ann.send(Msg::pair(app.nextPairingCode(), {{"name", "Ann"}}));
    const auto paired = ann.next("pairResult");
    ASSERT_TRUE(paired && (*paired)["ok"] == true);
    const QString token = QString::fromStdString((*paired)["token"].get<std::string>());
    ann.socket.close();
    ASSERT_TRUE(ann.waitClosed());
    const int before = openDescriptors(app.processId());

    // The holder never speaks on a resumed link, so the token it came with stays good;
    // it keeps every connection open from its side.
    const int resumes = 1100;
    std::vector<std::unique_ptr<WsPeer>> links;
    int accepted = 0;
    int peak = before;
    for (int i = 0; i < resumes; ++i) {
        auto link = std::make_unique<WsPeer>();
        if (!link->open(app.url()) || !link->next("hello"))
            break;
        link->send(Msg::resume(token, {{"name", "Ann"}, {"platform", "phone"}}));
        const auto answer = link->next("pairResult");
        accepted += answer && (*answer)["ok"] == true;
        links.push_back(std::move(link));
        if (i % 100 == 0)
            peak = std::max(peak, openDescriptors(app.processId()));
    }
    const auto openLinks = [&] {
        return std::count_if(links.cbegin(), links.cend(), [](const auto &l) { return l->isOpen(); });
    };
    EXPECT_TRUE(waitUntil([&] { return openLinks() <= 1; }, 15s)) << openLinks() << " links still open";
    const int after = openDescriptors(app.processId());
    std::printf("desktop open descriptors: %d before, %d at most while sampled, %d after %d resumes of one token "
                "(%d accepted, %lld links still open)\n",
                before, std::max(peak, after), after, resumes, accepted, qlonglong(openLinks()));
    EXPECT_EQ(accepted, resumes);
    ASSERT_EQ(openLinks(), 1) << "the newest link is the live one";
    EXPECT_LT(after, before + 32);
    EXPECT_LT(peak, before + 256);

    // The newest link is served, a new phone still pairs, and the browser deck answers.
    WsPeer &newest = *links.back();
    newest.send(Msg::ping());
    EXPECT_TRUE(newest.next("pong"));
    app.pressEnter();
    WsPeer bea;
    ASSERT_TRUE(bea.open(app.url()));
    bea.send(Msg::pair(app.nextPairingCode(), {{"name", "Bea"}}));
    const auto beaPaired = bea.next("pairResult");
    ASSERT_TRUE(beaPaired);
    EXPECT_EQ((*beaPaired)["ok"], true) << beaPaired->dump();
    EXPECT_TRUE(plainGet(app.port(), "/deck").startsWith("HTTP/1.1 200"));
    EXPECT_FALSE(app.errors().contains("Too many open files")) << app.errors().toStdString();
}
