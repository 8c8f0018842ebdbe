// The headless desktop program with a stored document it cannot load or cannot save:
// nothing the user stored is lost, and the link server comes up regardless.
#include "orvane_process.h"
#include "models/action_result.h"
#include "models/deck.h"
#include "services/protocol.h"
#include "support/test_support.h"
#include "support/ws_peer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// A single deck, while the templates are three: a deck count of 3 in these tests means the
// templates were served, not this document.
const char *kStoredDeck = R"({"decks":[{"id":"deck_a","name":"Work","icon":"code","tiles":[
  {"id":"tile_wait","label":"Wait","icon":"timer","color":"amber","actionType":"delay","actionConfig":{"ms":5},"position":0}
]}],"activeDeckId":"deck_a","settings":{"macName":"Desk"}})";

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed assertion here marks the test as failed but returns from this helper alone; the caller
// carries on. The bytes are flushed when the file object goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// The copies kept beside preferences.json, oldest first.
QStringList brokenCopies(const QString &dir)
{
    // Matches names such as preferences.json.broken-20200101-000001, with an optional two-digit
    // ending. Date and time have a fixed width, so sorting the paths as text sorts them by age.
    static const QRegularExpression copyName("^preferences\\.json\\.broken-\\d{8}-\\d{6}(-\\d{2})?$");
    QStringList paths;
    for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden))
        if (copyName.match(name).hasMatch())
            paths << QDir(dir).filePath(name);
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Pairs with the printed code and returns the decks the desktop then sends.
Json pairAndSync(OrvaneProcess &app)
{
    // The peer is local, so the phone hangs up when the function returns, while its pairing has
    // already been made. The program must have been started with --pair, or there is no printed
    // code to wait for.
    WsPeer peer;
    EXPECT_TRUE(peer.open(app.url()));
    EXPECT_TRUE(peer.next("hello"));
    peer.send(Msg::pair(app.nextPairingCode(), {{"name", "Ann"}}));
    const auto paired = peer.next("pairResult");
    EXPECT_TRUE(paired && (*paired)["ok"] == true) << (paired ? paired->dump() : "no answer");
    peer.send(Msg::requestSync());
    const auto sync = peer.next("deckSync");
    // No sync gives a null Json whose size is 0, so the callers' checks for 3 decks fail cleanly.
    return sync ? (*sync)["decks"] : Json();
}

} // namespace

TEST(HeadlessStorage, TruncatedDocumentIsKeptBesideTheNewOne)
{
    OrvaneProcess app;
    app.writeDocument(kStoredDeck);
    const QString prefs = QDir(app.configDir).filePath("preferences.json");
    const QByteArray whole = readFile(prefs);
    const QByteArray truncated = whole.left(whole.size() * 2 / 3);
    writeFile(prefs, truncated);
    for (const char *old :
         {"20200101-000000", "20200101-000001", "20200101-000002", "20200101-000003", "20200101-000004"})
        writeFile(prefs + ".broken-" + old, "older");

    ASSERT_TRUE(app.start({"--headless", "--pair"})) << app.errors().toStdString();
    EXPECT_TRUE(app.errors().contains("Error loading prefs: "));
    const QStringList copies = brokenCopies(app.configDir);
    ASSERT_EQ(copies.size(), 5); // the oldest went
    EXPECT_TRUE(copies[0].endsWith(".broken-20200101-000001"));
    EXPECT_EQ(readFile(copies.last()), truncated);
    EXPECT_TRUE(app.errors().contains("kept as " + copies.last())) << app.errors().toStdString();
    EXPECT_EQ(QFile::permissions(copies.last()) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    EXPECT_EQ(pairAndSync(app).size(), 2u); // the templates, over the truncated document
    EXPECT_EQ(app.savedDocument()["decks"].size(), 2u);

    // The new document loads: it is never copied.
    ASSERT_TRUE(app.stop());
    OrvaneProcess restarted(app.configDir);
    ASSERT_TRUE(restarted.start({"--headless", "--pair"}));
    EXPECT_EQ(pairAndSync(restarted).size(), 2u);
    ASSERT_TRUE(restarted.stop());
    EXPECT_EQ(brokenCopies(app.configDir), copies);
    EXPECT_FALSE(restarted.errors().contains("Error loading prefs: ")) << restarted.errors().toStdString();
}

TEST(HeadlessStorage, DocumentThatDoesNotDecodeIsKeptBeforeTheFirstChange)
{
    OrvaneProcess app;
    app.writeDocument(R"({"decks":42,"settings":{"macName":"Desk"}})");
    const QString prefs = QDir(app.configDir).filePath("preferences.json");
    const QByteArray stored = readFile(prefs);
    ASSERT_TRUE(app.start({"--headless", "--pair"}));
    EXPECT_TRUE(brokenCopies(app.configDir).isEmpty()); // nothing written over it yet
    EXPECT_EQ(pairAndSync(app).size(), 2u);             // pairing saves the new device
    ASSERT_TRUE(waitUntil([&] { return app.savedDocument()["devices"].size() == 1; }));
    const QStringList copies = brokenCopies(app.configDir);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readFile(copies[0]), stored);
    EXPECT_TRUE(waitUntil([&] { return app.errors().contains("kept as " + copies[0]); }));
}

TEST(HeadlessStorage, ServesWhenPreferencesCannotBeSaved)
{
    struct Case {
        const char *name;
        // Prepares `base` and returns the config folder to start with.
        std::function<QString(const QString &base)> prepare;
        const char *logged;
        bool needsNonRoot; // file modes do not bind root
    };
    const std::vector<Case> cases = {
        {"config folder cannot be created: its parent is a file",
         [](const QString &base) {
             writeFile(base + "/file", "x");
             return base + "/file/config";
         },
         "Error saving prefs: ", false},
        {"preferences.json is a directory",
         [](const QString &base) {
             QDir().mkpath(base + "/preferences.json");
             return base;
         },
         "no copy of it can be kept", false},
        {"preferences.json is a dangling link",
         [](const QString &base) {
             QFile::link(base + "/gone/preferences.json", base + "/preferences.json");
             return base;
         },
         "which does not exist", false},
        {"read-only config folder",
         [](const QString &base) {
             QFile::setPermissions(base, QFile::ReadOwner | QFile::ExeOwner);
             return base;
         },
         "Error saving prefs: ", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && ::geteuid() == 0)
            continue;
        QTemporaryDir base;
        const QString configDir = c.prepare(base.path());
        {
            OrvaneProcess app(configDir);
            ASSERT_TRUE(app.start({"--headless", "--pair"})) << app.errors().toStdString();
            EXPECT_TRUE(app.errors().contains("Error saving prefs: ")) << app.errors().toStdString();
            EXPECT_TRUE(app.errors().contains(c.logged)) << app.errors().toStdString();
            const Json decks = pairAndSync(app); // pairs, though the device cannot be saved
            ASSERT_EQ(decks.size(), 2u);
            EXPECT_EQ(decks[0]["name"], "Media"); // the Linux desktop's first deck
            EXPECT_TRUE(app.stop());
        }
        QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

namespace {

// A deck whose pictures make the document large, and a quick tile to run.
QString pictureDeckDocument()
{
    Json tiles = Json::array();
    tiles.push_back({{"id", "tile_wait"},
                     {"label", "Wait"},
                     {"icon", "timer"},
                     {"color", "amber"},
                     {"actionType", "delay"},
                     {"actionConfig", {{"ms", 1}}},
                     {"position", 0}});
    for (int i = 1; i < 8; ++i)
        tiles.push_back(
            {{"id", "tile_img" + std::to_string(i)},
             {"label", "Picture"},
             {"icon", "image"},
             {"color", "teal"},
             {"actionType", "delay"},
             {"actionConfig",
              {{"ms", 1}, {"customImageBase64", QByteArray(75 * 1024, char('a' + i)).toBase64().toStdString()}}},
             {"position", i}});
    const Json doc = {
        {"decks", Json::array({{{"id", "deck_a"}, {"name", "Work"}, {"icon", "code"}, {"tiles", tiles}}})},
        {"activeDeckId", "deck_a"},
        {"settings", {{"macName", "Desk"}}}};
    return QString::fromStdString(doc.dump());
}

// Every stored document is whole: preferences.json and the document in it parse, the
// decks keep every picture, and each line of the run log but a last one cut short
// is a whole entry.
testing::AssertionResult documentsWhole(const QString &dir, const Json &decks)
{
    const auto prefs = parseJson(readFile(QDir(dir).filePath("preferences.json")));
    if (!prefs || !prefs->is_object() || !(*prefs)["orvane.v1"].is_string())
        return testing::AssertionFailure() << "preferences.json is not whole";
    const auto doc = parseJson(QByteArray::fromStdString((*prefs)["orvane.v1"].get<std::string>()));
    if (!doc || !doc->is_object() || !(*doc)["decks"].is_array() || (*doc)["decks"].size() != decks.size())
        return testing::AssertionFailure() << "the document's decks are not whole";
    for (std::size_t i = 0; i < decks.size(); ++i)
        if (Deck::fromJson((*doc)["decks"][i]) != Deck::fromJson(decks[i]))
            return testing::AssertionFailure() << "deck " << i << " is not as stored";
    const QByteArray log = readFile(QDir(dir).filePath("activity.jsonl"));
    const QList<QByteArray> lines = log.left(log.lastIndexOf('\n') + 1).split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (!parseJson(lines[i]))
            return testing::AssertionFailure()
                << "run log line " << i << " is not whole: " << lines[i].left(80).constData();
    return testing::AssertionSuccess();
}

} // namespace

// kill -9 at any moment of a stream of runs (each logged) and of pairings (each saving
// the document): every document stays whole, and every run whose result the phone got
// is in the log when the desktop starts again.
TEST(HeadlessStorage, KillsDuringRunsLeaveEveryDocumentWhole)
{
    OrvaneProcess app;
    app.writeDocument(pictureDeckDocument());
    const Json decks = parseJson(pictureDeckDocument()).value()["decks"];
    QRandomGenerator random(36);
    qsizetype answered = 0; // runs whose result arrived, over all rounds
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(app.start({"--headless", "--pair"})) << app.errors().toStdString();
        const qsizetype logged = app.savedDocument()["activity"].size();
        EXPECT_GE(logged, std::min<qsizetype>(answered, kActivityLimit)) << "a run the phone heard of was lost";
        WsPeer peer;
        ASSERT_TRUE(peer.open(app.url()));
        ASSERT_TRUE(peer.next("hello"));
        peer.send(Msg::pair(app.nextPairingCode(), {{"name", "Ann"}}));
        ASSERT_TRUE(peer.next("pairResult"));
        // Runs one after another, a new name now and then (a document save), until the kill.
        const auto killAt = std::chrono::milliseconds(random.bounded(5, 120));
        QElapsedTimer clock;
        clock.start();
        int sent = 0;
        while (clock.elapsed() < killAt.count()) {
            peer.send(Msg::run(QString::number(sent), {{"id", "tile_wait"}}));
            if (++sent % 5 == 0)
                peer.send(Msg::renameDevice(QString("Ann %1").arg(sent)));
            if (peer.next("result", std::chrono::seconds(1)))
                ++answered;
        }
        ASSERT_TRUE(app.kill());
        ASSERT_TRUE(documentsWhole(app.configDir, decks));
    }
    ASSERT_TRUE(app.start({"--headless"}));
    EXPECT_EQ(app.savedDocument()["activity"].size(), std::min<qsizetype>(answered, kActivityLimit));
}
