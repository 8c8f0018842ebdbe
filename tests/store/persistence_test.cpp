// Loading the stored document: first run, repairs, renames, fallbacks; saving it.
#include "store_fixture.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {
const char *kDeck = R"({"id":"deck_a","name":"Work","icon":"code","tiles":[]})";

QString document(const QString &extra, const QString &decks = QString("[") + kDeck + "]")
{
    QString doc = "{\"decks\":" + decks;
    if (!extra.isEmpty())
        doc += "," + extra;
    // A named desktop, so that only what a case changes causes a save.
    if (!extra.contains("\"settings\""))
        doc += R"(,"settings":{"macName":"Desk"})";
    return doc + "}";
}

QString permissionsText(const AppStore &store)
{
    QStringList parts;
    for (const auto &[name, status] : store.permissions)
        parts << name + "=" + permStatusName(status);
    return parts.join(",");
}
} // namespace

TEST(StorePersistence, FirstRunBuildsTemplatesAndSaves)
{
    StoreFixture f;
    auto store = f.makeStore(true);
    ASSERT_EQ(store->decks.size(), 3);
    EXPECT_EQ(store->decks[0].name, "Creator");
    EXPECT_EQ(store->activeDeckId, store->decks[0].id);
    EXPECT_EQ(store->settings.macName, "Studio Mac Mini");
    EXPECT_EQ(store->settings.phoneName, "Tovans Phone");
    EXPECT_EQ(store->macName, "Mac"); // keeps its initial value on a first run
    EXPECT_EQ(permissionsText(*store),
              "openApp=allowed,openUrl=allowed,shortcut=allowed,shell=ask,snippet=allowed,media=allowed,"
              "microphone=ask,camera=ask,meeting=allowed");
    const Json saved = f.storedJson();
    std::vector<std::string> keys;
    for (auto it = saved.begin(); it != saved.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"decks", "activeDeckId", "devices", "activity", "permissions", "settings"}));

    StoreFixture phone;
    EXPECT_EQ(phone.makeStore(false)->settings.macName, "My Mac");
}

TEST(StorePersistence, CleanMacName)
{
    const QList<QPair<QString, QString>> cases = {
        {"studio-mac_mini.local", "Studio Mac Mini"},
        {"localhost", "Tovan\u2019s MacBook Pro"},
        {"LOCALHOST.lan", "Tovan\u2019s MacBook Pro"},
        {"", "Tovan\u2019s MacBook Pro"},
        {"box.home", "Box"},
        {"a--b", "A  B"},
        {"my.local.lan.pc", "My.pc"},
    };
    for (const auto &[host, expected] : cases)
        EXPECT_EQ(AppStore::_cleanMacName(host), expected) << host.toStdString();
}

TEST(StorePersistence, RepairsAndRenames)
{
    struct Case {
        const char *name;
        QString doc;
        bool isMac;
        QString host;
        bool savesAtOnce;
        std::function<void(const AppStore &)> check;
    };
    const std::vector<Case> cases = {
        {"empty deck list loads templates without saving", document("", "[]"), true, "box", false,
         [](const AppStore &s) {
             EXPECT_EQ(s.decks.size(), 3);
             EXPECT_EQ(s.activeDeckId, s.decks[0].id);
         }},
        {"missing active deck id picks the first", document(""), true, "box", false,
         [](const AppStore &s) { EXPECT_EQ(s.activeDeckId, "deck_a"); }},
        {"old phone name renamed", document(R"("settings":{"phoneName":"My Phone"})"), true, "box", true,
         [](const AppStore &s) { EXPECT_EQ(s.settings.phoneName, "Tovans Phone"); }},
        {"desktop name Mac becomes the host name, localhost the fallback",
         document(R"("settings":{"macName":"Mac"})"), true, "localhost", true,
         [](const AppStore &s) {
             EXPECT_EQ(s.settings.macName, "Tovan\u2019s MacBook Pro");
             EXPECT_EQ(s.macName, s.settings.macName);
         }},
        {"old phone device migrated",
         document(R"("devices":[{"id":"dev_1","name":"iPhone","platform":"iphone","pairedAt":5}])"), true, "box", true,
         [](const AppStore &s) {
             ASSERT_EQ(s.devices.size(), 1);
             EXPECT_EQ(s.devices[0].name, "Tovans Phone");
             EXPECT_EQ(s.devices[0].model, QString("Phone"));
             EXPECT_EQ(s.devices[0].os, QString("OS"));
             EXPECT_EQ(s.devices[0].pairedAt, 5);
         }},
        {"phone keeps the paired desktop's name and address",
         document(R"("devices":[{"id":"dev_1","name":"My Mac","platform":"mac","macAddress":"aa:bb:cc:dd:ee:ff"}])"),
         false, "box", true,
         [](const AppStore &s) {
             EXPECT_EQ(s.devices[0].name, "Tovan\u2019s MacBook Pro");
             EXPECT_EQ(s.macName, "Tovan\u2019s MacBook Pro");
             EXPECT_EQ(s.macAddress, QString("aa:bb:cc:dd:ee:ff"));
         }},
        {"permission merge keeps extra categories",
         document(R"("permissions":{"shell":"allowed","teleport":"denied","camera":"bogus"})"), true, "box", false,
         [](const AppStore &s) {
             EXPECT_EQ(permissionsText(s), "openApp=allowed,openUrl=allowed,shortcut=allowed,shell=allowed,"
                                           "snippet=allowed,media=allowed,microphone=ask,camera=ask,meeting=allowed,"
                                           "teleport=denied");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        f.storeDocument(c.doc);
        auto store = f.makeStore(c.isMac, false, c.host);
        c.check(*store);
        f.prefs->flush();
        EXPECT_EQ(f.storedDocument() != c.doc, c.savesAtOnce);
    }
}

TEST(StorePersistence, CorruptDocumentFallsBackAndKeepsWhatDecoded)
{
    struct Case {
        const char *name;
        QString doc;
        int devices;
        bool settingsKept;
    };
    const QString goodDevices = R"("devices":[{"id":"dev_1","name":"Ann"}])";
    const std::vector<Case> cases = {
        {"not JSON", "{{{", 0, false},
        {"not an object", "[1]", 0, false},
        {"decks missing", "{}", 0, false},
        {"deck without a name", R"({"decks":[{"id":"d","icon":"x"}]})", 0, false},
        {"bad permission after good devices", document(goodDevices + R"(,"permissions":{"shell":1})"), 1, false},
        {"bad settings after devices", document(goodDevices + R"(,"settings":{"soundFeedback":"no"})"), 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        f.storeDocument(c.doc);
        ConsoleCapture console;
        auto store = f.makeStore(true);
        EXPECT_TRUE(console.contains("Error loading prefs: "));
        EXPECT_EQ(store->decks.size(), 3);
        EXPECT_EQ(store->decks[0].name, "Creator");
        EXPECT_EQ(store->activeDeckId, store->decks[0].id);
        EXPECT_EQ(store->devices.size(), c.devices);
        EXPECT_EQ(permissionOf(store->permissions, "shell"), PermStatus::ask);
        f.prefs->flush();
        EXPECT_EQ(f.storedDocument(), c.doc); // untouched until the next change
    }
}

TEST(StorePersistence, CorruptPreferencesFileStillStarts)
{
    StoreFixture f;
    {
        QFile file(f.dir.filePath("preferences.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x00garbage{", 9);
    }
    f.reopen();
    ConsoleCapture console;
    auto store = f.makeStore(true);
    EXPECT_TRUE(console.contains("Error loading prefs: "));
    EXPECT_EQ(store->decks.size(), 3);
}

TEST(StorePersistence, ActivityIsCappedAtSixtyOnSave)
{
    QString entries;
    for (int i = 0; i < 75; ++i)
        entries += QString(i ? "," : "") + QString(R"({"id":"res_%1","status":"success"})").arg(i);
    StoreFixture f;
    f.storeDocument(document(R"("activity":[)" + entries + "]"));
    auto store = f.makeStore(true);
    EXPECT_EQ(store->activity.size(), 75); // loads whole
    store->renameDeck("deck_a", "Renamed");
    f.prefs->flush();
    test::waitUntil([&] { return f.storedJson()["activity"].size() == 60; });
    const Json saved = f.storedJson();
    ASSERT_EQ(saved["activity"].size(), 60);
    EXPECT_EQ(saved["activity"][0]["id"], "res_0");
    EXPECT_EQ(saved["decks"][0]["name"], "Renamed");
}

TEST(StorePersistence, LastChangeIsWhatReachesTheDisk)
{
    StoreFixture f;
    f.storeDocument(document(""));
    {
        auto store = f.makeStore(true);
        for (int i = 0; i < 50; ++i)
            store->renameDeck("deck_a", QString("Name %1").arg(i));
    } // disposal flushes
    f.reopen();
    EXPECT_EQ(f.storedJson()["decks"][0]["name"], "Name 49");
}

TEST(StorePersistence, DesktopAndPhoneOnOneMachineKeepSeparateFiles)
{
    QTemporaryDir config;
    const QByteArray previous = qgetenv("ORVANE_CONFIG_DIR");
    qputenv("ORVANE_CONFIG_DIR", config.path().toUtf8());
    {
        AppStoreEnvironment env;
        env.startServices = false;
        AppStore desktop(true, env);
        AppStore phone(false, env);
        ASSERT_TRUE(waitUntil([&] { return desktop.ready && phone.ready; }));
        desktop.renameDeck(desktop.decks[0].id, "Desk only");
    }
    qputenv("ORVANE_CONFIG_DIR", previous);
    EXPECT_TRUE(QFile::exists(config.filePath("preferences.json")));
    EXPECT_TRUE(QFile::exists(config.filePath("phone/preferences.json")));
    QFile phoneFile(config.filePath("phone/preferences.json"));
    ASSERT_TRUE(phoneFile.open(QIODevice::ReadOnly));
    EXPECT_FALSE(phoneFile.readAll().contains("Desk only"));
}
