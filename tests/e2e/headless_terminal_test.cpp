// `make run` on a machine without a display: scripts/run-desktop started by a person
// at a terminal guides them to pair a phone; started by a service it prints no code.
#include "orvane_process.h"
#include "support/test_support.h"
#include "support/ws_peer.h"
#include "terminal_session.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

const QRegularExpression kPortLine("Link server listening on port (\\d+)");
const QRegularExpression kCodeLine("Pairing code: (\\d{6})");
const QChar kQrBlock(0x2588);

// A fresh machine's session: no display, no XDG_RUNTIME_DIR, its own config and
// temporary folders, discovery on loopback.
class HeadlessTerminal : public ::testing::Test {
protected:
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM"})
            env.remove(name);
        env.insert("ORVANE_CONFIG_DIR", config.path());
        env.insert("ORVANE_BROADCAST_ADDR", "127.255.255.255");
        env.insert("ORVANE_TOOLS", "linux");
        env.insert("TMPDIR", temp.path());
        return env;
    }

    bool startAtTerminal(TerminalSession &session) const
    {
        return session.start(ORVANE_RUN_DESKTOP, {ORVANE_EXE, "--port", "0"}, environment());
    }

    QString runtimeFolder() const { return QDir(temp.path()).filePath(QString("orvane-runtime-%1").arg(::getuid())); }

    QTemporaryDir config;
    QTemporaryDir temp;
};

std::unique_ptr<WsPeer> peerAt(int port)
{
    auto peer = std::make_unique<WsPeer>();
    EXPECT_TRUE(peer->open(QString("ws://127.0.0.1:%1").arg(port)));
    EXPECT_TRUE(peer->next("hello"));
    return peer;
}

// Where phones connect: the LAN addresses with the port, or a plain word that there are none.
bool namesTheLinkPort(const QString &screen, int port)
{
    const QRegularExpression line(QString("Phones connect to [0-9.]+:%1|besides loopback.*link port %1").arg(port));
    return line.match(screen).hasMatch();
}

} // namespace

TEST_F(HeadlessTerminal, AtATerminalShowsTheCodeUntilAPhoneIsPaired)
{
    TerminalSession first;
    ASSERT_TRUE(startAtTerminal(first));
    const int port = first.next(kPortLine).toInt();
    ASSERT_GT(port, 0) << first.screen().toStdString();
    const QString code = first.next(kCodeLine);
    ASSERT_EQ(code.size(), 6) << first.screen().toStdString();
    EXPECT_TRUE(first.screen().contains(kQrBlock));
    EXPECT_TRUE(first.screen().contains("&code=" + code));
    EXPECT_TRUE(namesTheLinkPort(first.screen(), port)) << first.screen().toStdString();
    EXPECT_FALSE(first.screen().contains("XDG_RUNTIME_DIR")) << first.screen().toStdString();
    struct stat runtime {};
    ASSERT_EQ(::lstat(QFile::encodeName(runtimeFolder()).constData(), &runtime), 0);
    EXPECT_TRUE(S_ISDIR(runtime.st_mode));
    EXPECT_EQ(runtime.st_mode & 07777, 0700u); // only we enter the toolkit's runtime folder

    // The name comes from the phone: its escape sequence must not reach the terminal.
    auto phone = peerAt(port);
    EXPECT_EQ(pairWithCode(*phone, code, "Ann\x1b[2J")["ok"], true);
    first.type("\n");
    EXPECT_EQ(first.next(kCodeLine).size(), 6);
    ASSERT_TRUE(first.stop());

    TerminalSession again;
    ASSERT_TRUE(startAtTerminal(again));
    const QString paired = again.next(QRegularExpression("Paired phones: [^\\r\\n]*"));
    EXPECT_EQ(paired, "Paired phones: Ann?[2J (press Enter for a code to pair another, or start with --pair).");
    EXPECT_FALSE(again.screen().contains("Pairing code:"));
    again.type("\n");
    const QString second = again.next(kCodeLine);
    ASSERT_EQ(second.size(), 6) << again.screen().toStdString();
    const int secondPort = kPortLine.match(again.screen()).captured(1).toInt();
    auto other = peerAt(secondPort);
    EXPECT_EQ(pairWithCode(*other, second, "Bea")["ok"], true);
}

TEST_F(HeadlessTerminal, WithoutATerminalPrintsNoCodeAndReadsNoKeys)
{
    QProcess service;
    service.setProcessEnvironment(environment());
    service.start(ORVANE_RUN_DESKTOP, {ORVANE_EXE, "--port", "0"});
    ASSERT_TRUE(service.waitForStarted(5000));
    QString out;
    QString err;
    auto collect = [&] {
        out += QString::fromUtf8(service.readAllStandardOutput());
        err += QString::fromUtf8(service.readAllStandardError());
    };
    int port = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            collect();
            port = kPortLine.match(err).captured(1).toInt();
            return port > 0 && namesTheLinkPort(out, port);
        },
        20s))
        << out.toStdString() << err.toStdString();

    // A key on standard input is not read: no code follows.
    service.write("\n");
    spin(500ms);
    collect();
    EXPECT_FALSE(out.contains("Pairing code")) << out.toStdString();
    EXPECT_FALSE(out.contains(kQrBlock));
    EXPECT_FALSE(err.contains("XDG_RUNTIME_DIR")) << err.toStdString();
    EXPECT_TRUE(out.contains("No phone is paired yet: start with --pair")) << out.toStdString();
    service.terminate();
    EXPECT_TRUE(service.waitForFinished(10000));
}
