// The headless desktop program with a stored document it cannot load or cannot save:
// nothing the user stored is lost, and the link server comes up regardless.
#include "orvane_process.h"
#include "services/protocol.h"
#include "support/test_support.h"
#include "support/ws_peer.h"

#include <QDir>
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

const char *kStoredDeck = R"({"decks":[{"id":"deck_a","name":"Work","icon":"code","tiles":[
  {"id":"tile_wait","label":"Wait","icon":"timer","color":"amber","actionType":"delay","actionConfig":{"ms":5},"position":0}
]}],"activeDeckId":"deck_a","settings":{"macName":"Desk"}})";

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// The copies kept beside preferences.json, oldest first.
QStringList brokenCopies(const QString &dir)
{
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
    WsPeer peer;
    EXPECT_TRUE(peer.open(app.url()));
    EXPECT_TRUE(peer.next("hello"));
    peer.send(Msg::pair(app.nextPairingCode(), {{"name", "Ann"}}));
    const auto paired = peer.next("pairResult");
    EXPECT_TRUE(paired && (*paired)["ok"] == true) << (paired ? paired->dump() : "no answer");
    peer.send(Msg::requestSync());
    const auto sync = peer.next("deckSync");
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
