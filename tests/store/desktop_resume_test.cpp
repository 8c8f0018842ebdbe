// Phones that come back with their resume token instead of a new code.
#include "desktop_link_fixture.h"

#include <QFile>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

QString tokenOf(const Json &answer) { return toQString(answer.value("token", "")); }

Json resumeWith(WsPeer &peer, const QString &token, const QString &name = "Ann")
{
    peer.send(Msg::resume(token, {{"name", name.toStdString()}, {"platform", "phone"}}));
    return peer.next("pairResult").value_or(Json());
}

// Everything the desktop keeps on disk.
QByteArray preferencesFile(StoreFixture &f)
{
    f.prefs->flush();
    QFile file(f.prefs->filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const char *kExpired = "Pairing expired. Enter a new code.";

} // namespace

TEST_F(DesktopLinkTest, APhoneComesBackWithItsTokenAsTheSameDeviceAgainAndAgain)
{
    ConsoleCapture console;
    start();
    auto peer = connect();
    QString token = tokenOf(pairWith(*peer, store->generatePairingCode().code));
    ASSERT_EQ(token.size(), 43);
    ASSERT_EQ(store->devices.size(), 1);
    const Device paired = store->devices[0];
    QStringList handedOut{token};

    for (int i = 0; i < 6; ++i) {
        peer = connect(); // the old link is gone: sleep, a Wi-Fi change
        spin(2ms);        // so that lastSeenAt moves on
        const Json answer = resumeWith(*peer, token);
        ASSERT_EQ(answer["ok"], true) << answer.dump();
        EXPECT_EQ(answer["mac"]["name"], "Desk");
        const QString next = tokenOf(answer);
        EXPECT_EQ(next.size(), 43);
        EXPECT_FALSE(handedOut.contains(next));
        handedOut.append(next);
        token = next;
        // Paired exactly as after a code: it asks for the decks and runs tiles.
        peer->send(Msg::requestSync());
        ASSERT_TRUE(peer->next("deckSync"));
        EXPECT_EQ(runTile(*peer, storedTileJson("tile_delay"))["status"], "success");
    }
    EXPECT_EQ(store->connectionStatus, ConnectionStatus::connected);
    ASSERT_EQ(store->devices.size(), 1) << "resuming never adds a record";
    EXPECT_EQ(store->devices[0].id, paired.id);
    EXPECT_EQ(store->devices[0].pairedAt, paired.pairedAt);
    EXPECT_GT(store->devices[0].lastSeenAt, paired.lastSeenAt);

    // Only hashes are kept, and no token reaches the console.
    const QByteArray onDisk = preferencesFile(f);
    EXPECT_TRUE(onDisk.contains("orvane.resume.v1"));
    for (const QString &t : handedOut) {
        EXPECT_FALSE(onDisk.contains(t.toUtf8())) << "a token was stored";
        EXPECT_FALSE(console.contains(t)) << "a token was logged";
    }

    // A desktop that starts again still knows the token.
    store.reset();
    f.reopen();
    startOnStoredDocument();
    EXPECT_EQ(resumeWith(*connect(), token)["ok"], true);
    EXPECT_EQ(store->devices.size(), 1);
}

TEST_F(DesktopLinkTest, AResumeAnswerLostWithTheLinkDoesNotStrandThePhone)
{
    start();
    const QString first = tokenOf(pairWith(*connect(), store->generatePairingCode().code));
    // The answer carrying the next token never reaches the phone: it tries the old one.
    const QString lost = tokenOf(resumeWith(*connect(), first));
    auto peer = connect();
    const Json answer = resumeWith(*peer, first);
    ASSERT_EQ(answer["ok"], true);
    EXPECT_NE(tokenOf(answer), lost);
    // Once it speaks on that link, it holds the newest token and the old one is spent.
    peer->send(Msg::requestSync());
    ASSERT_TRUE(peer->next("deckSync"));
    EXPECT_EQ(resumeWith(*connect(), first)["error"], kExpired);
    EXPECT_EQ(resumeWith(*connect(), tokenOf(answer))["ok"], true);
}

TEST_F(DesktopLinkTest, TokensThatDoNotWorkAreRefusedAndCountAsWrongCodes)
{
    start();
    // Ann resumed once and spoke: her first token is rotated out.
    const QString annFirst = tokenOf(pairWith(*connect(), store->generatePairingCode().code, "Ann"));
    auto ann = connect();
    const QString annNow = tokenOf(resumeWith(*ann, annFirst));
    ann->send(Msg::requestSync());
    ASSERT_TRUE(ann->next("deckSync"));
    // Bea was forgotten on the desktop: her link closes and her token dies with her record.
    auto bea = connect();
    const QString beaToken = tokenOf(pairWith(*bea, store->generatePairingCode().code, "Bea"));
    ASSERT_EQ(store->devices.size(), 2);
    ASSERT_EQ(store->devices[0].name, "Bea");
    store->forgetDevice(store->devices[0].id);
    EXPECT_TRUE(bea->waitClosed());
    EXPECT_TRUE(ann->isOpen());
    ASSERT_EQ(store->devices.size(), 1);

    struct Refused {
        const char *what;
        QString token;
    };
    const std::vector<Refused> refused = {
        {"forged", ResumeTokens::makeToken()},        {"rotated out", annFirst},
        {"of a forgotten device", beaToken},          {"forged again", ResumeTokens::makeToken()},
        {"not even token-shaped", QString(200, 'x')},
    };
    auto guesser = connectFrom(2);
    for (const Refused &r : refused) {
        const Json answer = resumeWith(guesser->peer, r.token);
        EXPECT_EQ(answer["ok"], false) << r.what;
        EXPECT_EQ(answer["error"], kExpired) << r.what;
    }
    // Five wrong tries from one address: it is not even compared any more, like a
    // guesser of codes, while another address comes back as before.
    EXPECT_EQ(resumeWith(guesser->peer, annNow)["error"], kTooMany);
    auto annAgain = connectFrom(3);
    EXPECT_EQ(resumeWith(annAgain->peer, annNow)["ok"], true);
    EXPECT_EQ(store->devices.size(), 1);

    // Malformed resumes get no answer and cost nothing.
    auto peer = connect();
    peer->send(Json{{"type", "resume"}});
    peer->send(Json{{"type", "resume"}, {"token", 5}});
    peer->send(Json{{"type", "resume"}, {"token", "abc"}, {"device", "phone"}});
    EXPECT_TRUE(peer->silentFor(200ms, "pairResult"));
}
