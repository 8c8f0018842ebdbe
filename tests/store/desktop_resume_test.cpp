// Phones that come back with their resume token instead of a new code.
#include "desktop_link_fixture.h"

#include <QFile>
#include <cstdio>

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
    struct Speech {
        const char *what;
        Json message;
        const char *answer;
    };
    // Whatever the phone sends first on the resumed link shows it holds the new token.
    const std::vector<Speech> speeches = {{"a request", Msg::requestSync(), "deckSync"},
                                          {"a ping", Msg::ping(), "pong"}};
    for (const Speech &speech : speeches) {
        SCOPED_TRACE(speech.what);
        const QString first = tokenOf(pairWith(*connect(), store->generatePairingCode().code, speech.what));
        // The answer carrying the next token never reaches the phone: it tries the old one.
        const QString lost = tokenOf(resumeWith(*connect(), first, speech.what));
        auto peer = connect();
        const Json answer = resumeWith(*peer, first, speech.what);
        ASSERT_EQ(answer["ok"], true);
        EXPECT_NE(tokenOf(answer), lost);
        // Once it speaks on that link, it holds the newest token and the old one is spent.
        peer->send(speech.message);
        ASSERT_TRUE(peer->next(speech.answer));
        EXPECT_EQ(resumeWith(*connect(), first, speech.what)["error"], kExpired);
        EXPECT_EQ(resumeWith(*connect(), tokenOf(answer), speech.what)["ok"], true);
    }
}

TEST_F(DesktopLinkTest, WrongTokensAreRefusedAndSlowDownOnlyTheirSender)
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
    ConsoleCapture console;
    auto guesser = connectFrom(2);
    for (int round = 0; round < 2; ++round) {
        for (const Refused &r : refused) {
            const Json answer = resumeWith(guesser->peer, r.token);
            EXPECT_EQ(answer["ok"], false) << r.what;
            EXPECT_EQ(answer["error"], kExpired) << r.what;
        }
    }
    // Ten wrong tokens from one address: it is not even compared any more, while another
    // address comes back as before.
    ASSERT_EQ(2 * int(refused.size()), WrongTokenGuard::kWrongPerMinuteFromOneAddress);
    EXPECT_EQ(resumeWith(guesser->peer, annNow)["error"], kTooMany);
    EXPECT_TRUE(console.contains("Resumes from 127.0.0.2 refused for a minute: too many wrong tokens"));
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

TEST_F(DesktopLinkTest, AWrongTokenStormLocksNoPhoneOutAndSpendsNoCode)
{
    start();
    QString token = tokenOf(pairWith(connectFrom(20)->peer, store->generatePairingCode().code));
    ASSERT_FALSE(store->pairing) << "the code was used: no code is active, as on a desktop without --pair";
    ConsoleCapture console;
    std::vector<std::unique_ptr<PeerAt>> stormers;
    for (int a = 0; a < 4; ++a)
        stormers.push_back(connectFrom(10 + a));
    const auto storm = [&](int each) {
        for (auto &stormer : stormers)
            for (int i = 0; i < each; ++i)
                EXPECT_EQ(resumeWith(stormer->peer, ResumeTokens::makeToken())["error"], kExpired);
    };
    // Ann comes back between the storm's waves and after them, each time speaking on her link.
    const auto annComesBack = [&] {
        auto ann = connectFrom(20);
        const Json answer = resumeWith(ann->peer, token);
        EXPECT_EQ(answer["ok"], true) << answer.dump();
        token = tokenOf(answer);
        ann->peer.send(Msg::ping());
        EXPECT_TRUE(ann->peer.next("pong"));
    };
    for (int wave = 0; wave < 5; ++wave) { // 20 in all: what once locked out every phone
        storm(1);
        annComesBack();
    }
    annComesBack();
    EXPECT_FALSE(console.contains("127.0.0.20")) << console.lines().join('\n').toStdString();

    // A code that is up during a storm keeps its whole budget.
    const QString code = store->generatePairingCode().code;
    storm(5);
    ASSERT_TRUE(store->pairing);
    EXPECT_EQ(store->pairing->code, code);
    for (int i = 0; i < PairingGuard::kWrongPerCodeFromOneAddress - 1; ++i)
        EXPECT_EQ(pairWith(stormers[0]->peer, wrongFor(code))["error"], "Code didn’t match.");
    EXPECT_EQ(pairWith(stormers[1]->peer, code, "Bea")["ok"], true);

    // The stormers' own budgets are spent: they are refused, even with a good token.
    EXPECT_EQ(resumeWith(stormers[2]->peer, token)["error"], kTooMany);
    annComesBack();
}

TEST_F(DesktopLinkTest, WhatAPhoneSaysOfItselfIsKeptCutToSize)
{
    start();
    const std::string huge(8 * 1024 * 1024, 'n');
    const std::string big(1024 * 1024, 'm');
    auto phone = connect();
    phone->send(
        Msg::pair(store->generatePairingCode().code, {{"name", huge}, {"platform", big}, {"model", big}, {"os", big}}));
    const auto answer = phone->next("pairResult", 20s);
    ASSERT_TRUE(answer);
    ASSERT_EQ((*answer)["ok"], true);
    ASSERT_EQ(store->devices.size(), 1);
    const Device &stored = store->devices[0];
    const auto cut = [](char c) { return QString(kMaxNameLength - 1, QChar(c)) + QStringLiteral("…"); };
    EXPECT_EQ(stored.name, cut('n'));
    EXPECT_EQ(stored.platform, cut('m'));
    EXPECT_EQ(stored.model, cut('m'));
    EXPECT_EQ(stored.os, cut('m'));

    // Coming back with the same at length changes nothing: the record stays as it was.
    auto again = connect();
    again->send(Msg::resume(tokenOf(*answer), {{"name", huge}, {"model", big}}));
    ASSERT_EQ(again->next("pairResult", 20s).value_or(Json())["ok"], true);
    ASSERT_EQ(store->devices.size(), 1);
    EXPECT_EQ(store->devices[0].name, cut('n'));
    const QByteArray onDisk = preferencesFile(f);
    std::printf("preferences.json: %lld bytes after an 8 MB name\n", qlonglong(onDisk.size()));
    EXPECT_LT(onDisk.size(), 64 * 1024);
}

TEST_F(DesktopLinkTest, ATokenHandedOutOverTlsIsTakenOnlyOverTlsAndOutlivesARestart)
{
    start();
    auto phone = connect(/*tls=*/true);
    QString token = tokenOf(pairWith(*phone, store->generatePairingCode().code));
    ASSERT_EQ(token.size(), 43);
    ASSERT_EQ(store->devices.size(), 1);
    EXPECT_TRUE(store->devices[0].encrypted);

    // Over a plain link it is refused with its reason, and is not spent by that.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "this run" : "after a restart");
        const Json refused = resumeWith(*connect(), token);
        EXPECT_EQ(refused["ok"], false);
        EXPECT_EQ(toQString(refused.value("error", "")), kEncryptedPairing);
        EXPECT_FALSE(refused.contains("token"));
        const Json back = resumeWith(*connect(true), token);
        ASSERT_EQ(back["ok"], true) << back.dump();
        token = tokenOf(back);
        store.reset();
        f.reopen();
        startOnStoredDocument();
    }
    EXPECT_EQ(store->devices.size(), 1);
    EXPECT_TRUE(store->devices[0].encrypted);
}

TEST_F(DesktopLinkTest, APlainPairingComesBackOverEitherAndOverTlsOnlyOverTlsAfterwards)
{
    start();
    QString token = tokenOf(pairWith(*connect(), store->generatePairingCode().code));
    ASSERT_FALSE(store->devices[0].encrypted);
    Json answer = resumeWith(*connect(), token);
    ASSERT_EQ(answer["ok"], true);
    EXPECT_FALSE(store->devices[0].encrypted);
    token = tokenOf(answer);

    // Resumed over TLS: the record says so, and the token it got needs TLS.
    auto secure = connect(true);
    answer = resumeWith(*secure, token);
    ASSERT_EQ(answer["ok"], true);
    EXPECT_TRUE(store->devices[0].encrypted);
    const QString next = tokenOf(answer);
    secure->send(Msg::ping()); // it holds the new one
    ASSERT_TRUE(secure->next("pong"));
    EXPECT_EQ(toQString(resumeWith(*connect(), next).value("error", "")), kEncryptedPairing);
    EXPECT_EQ(resumeWith(*connect(true), next)["ok"], true);
}

TEST_F(DesktopLinkTest, OnlyEncryptedPhonesRefusesPlainPairingAndResumingWithAClearText)
{
    start();
    const QString plainToken = tokenOf(pairWith(*connect(), store->generatePairingCode().code, "Ann"));
    store->settings.onlyEncryptedPhones = true;

    struct Case {
        const char *name;
        std::function<Json(WsPeer &)> attempt;
    };
    const QString code = store->generatePairingCode().code;
    const std::vector<Case> plainCases{
        {"a code", [&](WsPeer &peer) { return pairWith(peer, code, "Bea"); }},
        {"a token", [&](WsPeer &peer) { return resumeWith(peer, plainToken); }},
    };
    for (const Case &c : plainCases) {
        SCOPED_TRACE(c.name);
        const Json refused = c.attempt(*connect());
        EXPECT_EQ(refused["ok"], false);
        EXPECT_EQ(toQString(refused.value("error", "")), kOnlyEncryptedPhones);
    }
    ASSERT_TRUE(store->pairing) << "a refused plain pairing spends no code";
    EXPECT_EQ(store->devices.size(), 1);

    // Over TLS both go on as ever.
    EXPECT_EQ(resumeWith(*connect(true), plainToken)["ok"], true);
    EXPECT_EQ(pairWith(*connect(true), code, "Bea")["ok"], true);
    EXPECT_EQ(store->devices.size(), 2);
}
