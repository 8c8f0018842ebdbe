// Loading the stored document: first run, repairs, renames, fallbacks; saving it.
#include "store_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::test;

namespace {
// One deck as raw JSON. The deck sync test parses this same text, so what it sends equals what it
// stored.
const char *kDeck = R"({"id":"deck_a","name":"Work","icon":"code","tiles":[]})";

// `extra` is raw member text without a leading comma. document("") gives
// {"decks":[...],"settings":{"macName":"Desk"}}; an `extra` that brings its own settings
// suppresses the default ones, which would otherwise make a duplicate key.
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

// Joins the permissions in the order the store holds them, so comparing the text checks order as
// well as status.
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
              "microphone=ask,camera=ask,meeting=allowed,plugin=ask");
    const Json saved = f.storedJson();
    std::vector<std::string> keys;
    for (auto it = saved.begin(); it != saved.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"decks", "activeDeckId", "devices", "activity", "permissions", "settings"}));

    StoreFixture phone;
    EXPECT_EQ(phone.makeStore(false)->settings.macName, "My Mac");
}

TEST(StorePersistence, CleanMacName)
{
    // "studio-mac_mini.local" loses ".local", its hyphen and underscore become spaces, and its
    // words are capitalised. Separators are not merged, so "a--b" keeps two spaces. ".local" and
    // ".lan" also go from the middle of a name, while other dots stay: "my.local.lan.pc" ends as
    // "My.pc". The localhost test ignores case and sees the name without its suffix.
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
        {"desktop name Mac becomes the host name, localhost the fallback", document(R"("settings":{"macName":"Mac"})"),
         true, "localhost", true,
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
             EXPECT_EQ(permissionsText(s),
                       "openApp=allowed,openUrl=allowed,shortcut=allowed,shell=allowed,"
                       "snippet=allowed,media=allowed,microphone=ask,camera=ask,meeting=allowed,"
                       "plugin=ask,teleport=denied");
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

// Decoding goes part by part, and a failure keeps what came before it. Good devices survive bad
// permissions or bad settings, whereas the decks are replaced by the templates even when the
// stored ones were fine.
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
        // The capture has to exist before the store, because the error is printed during loading.
        ConsoleCapture console;
        auto store = f.makeStore(true);
        EXPECT_TRUE(console.contains("Error loading prefs: "));
        EXPECT_EQ(store->decks.size(), 3);
        EXPECT_EQ(store->decks[0].name, "Creator");
        EXPECT_EQ(store->activeDeckId, store->decks[0].id);
        EXPECT_EQ(store->devices.size(), c.devices);
        // A permission that could not be read must end at its default, ask, and not at anything
        // more generous.
        EXPECT_EQ(permissionOf(store->permissions, "shell"), PermStatus::ask);
        f.prefs->flush();
        EXPECT_EQ(f.storedDocument(), c.doc); // untouched until the next change
    }
}

TEST(StorePersistence, CorruptPreferencesFileStillStarts)
{
    StoreFixture f;
    {
        // The inner scope closes the file, so its bytes are written out before the preferences are
        // reopened.
        QFile file(f.dir.filePath("preferences.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The length is passed because the text starts with a NUL byte: 1 + 7 letters + 1 brace =
        // 9. Without it the text would end at that first byte and nothing would be written.
        file.write("\x00garbage{", 9);
    }
    f.reopen();
    ConsoleCapture console;
    auto store = f.makeStore(true);
    EXPECT_TRUE(console.contains("Error loading prefs: "));
    EXPECT_EQ(store->decks.size(), 3);
}

// The cap applies to saving, not loading. Of res_0 to res_74 all 75 are in memory, but the saved
// list has 60 and still begins with res_0, so the cut is made at the end.
TEST(StorePersistence, ActivityIsCappedAtSixtyOnSave)
{
    QString entries;
    for (int i = 0; i < 75; ++i)
        entries += QString(i ? "," : "") + QString(R"({"id":"res_%1","status":"success"})").arg(i);
    StoreFixture f;
    f.storeDocument(document(R"("activity":[)" + entries + "]"));
    auto store = f.makeStore(true);
    EXPECT_EQ(store->activity.size(), 75); // loads whole
    // Loading this document causes no save, so a rename is needed to trigger one.
    store->renameDeck("deck_a", "Renamed");
    f.prefs->flush();
    test::waitUntil([&] { return f.storedJson()["activity"].size() == 60; });
    const Json saved = f.storedJson();
    ASSERT_EQ(saved["activity"].size(), 60);
    EXPECT_EQ(saved["activity"][0]["id"], "res_0");
    EXPECT_EQ(saved["decks"][0]["name"], "Renamed");
}

// Fifty quick renames may be merged into fewer saves, but the last one, "Name 49", must survive
// when the store is destroyed right after it.
TEST(StorePersistence, LastChangeIsWhatReachesTheDisk)
{
    StoreFixture f;
    f.storeDocument(document(""));
    {
        auto store = f.makeStore(true);
        for (int i = 0; i < 50; ++i)
            store->renameDeck("deck_a", QString("Name %1").arg(i));
    } // disposal flushes
    // Reopening drops what the old preferences object held in memory, so the check below reads the
    // file.
    f.reopen();
    EXPECT_EQ(f.storedJson()["decks"][0]["name"], "Name 49");
}

TEST(StorePersistence, DesktopAndPhoneOnOneMachineKeepSeparateFiles)
{
    QTemporaryDir config;
    const QByteArray previous = qgetenv("ORVANE_CONFIG_DIR");
    // Set before either store is built, since both find their folder through it. The inner scope
    // ends both stores, and with them any pending save, before the variable is put back.
    qputenv("ORVANE_CONFIG_DIR", config.path().toUtf8());
    {
        AppStoreEnvironment env;
        env.startServices = false;
        AppStore desktop(true, env);
        AppStore phone(false, env);
        // Loading is not finished when the constructors return; decks[0] is used only once both
        // stores are ready.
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

namespace {
QString prefsPath(const StoreFixture &f) { return f.dir.filePath("preferences.json"); }

// Replaces the whole file. A failed ASSERT leaves just this helper, so the calling test is marked
// failed but carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// A file that cannot be opened reads as empty bytes.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The copies kept beside preferences.json, oldest first.
QStringList brokenCopies(const QString &dir)
{
    QStringList names;
    // Date and time, plus an optional two-digit suffix for copies made within one second. The
    // anchors keep out names such as "preferences.json.broken-20190101-000000.orig".
    static const QRegularExpression copyName("^preferences\\.json\\.broken-\\d{8}-\\d{6}(-\\d{2})?$");
    for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden))
        if (copyName.match(name).hasMatch())
            names << QDir(dir).filePath(name);
    // Sorting by name sorts by age: the digits have fixed width, and a name without a suffix comes
    // before the same name with one.
    std::sort(names.begin(), names.end());
    return names;
}

// A change saved through the change flow, waited for until it is on disk.
void changeAndSave(StoreFixture &f, AppStore &store, const QString &deckName)
{
    store.renameDeck(store.decks[0].id, deckName);
    // The save runs later than the rename, so the name is polled for; value_or covers the time
    // when no document is stored yet.
    EXPECT_TRUE(waitUntil([&] { return f.storedDocument().value_or("").contains(deckName); }));
    f.prefs->flush();
}

bool isRoot() { return ::geteuid() == 0; }
} // namespace

TEST(StorePersistence, DocumentThatDidNotLoadIsKeptBeforeItIsReplaced)
{
    // The file is a JSON object whose "orvane.v1" member holds the document as text, so the
    // document is JSON encoded twice. That is why the cases below escape its quotes.
    const QByteArray whole = QByteArray::fromStdString(Json{{"orvane.v1", document("").toStdString()}}.dump());
    struct Case {
        const char *name;
        QByteArray file;
        bool kept;        // a copy is made at all
        bool keptAtStart; // the load itself saves (a first run) and so copies first
    };
    // The first four cases yield no document at all, so the load acts like a first run, saves at
    // once and copies at once. A document that is text but does not decode is left in place, and
    // its copy waits for the first change.
    const std::vector<Case> cases = {
        {"truncated file", whole.left(whole.size() / 2), true, true},
        {"empty file", "", true, true},
        {"file is not an object", "[1,2]", true, true},
        {"document is not a text", R"({"orvane.v1":{"decks":[]}})", true, true},
        {"document does not decode", R"({"orvane.v1":"{\"decks\":42}"})", true, false},
        {"document with an empty deck list loads", R"({"orvane.v1":"{\"decks\":[]}"})", false, false},
        {"document loads", whole, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        // The fixture's preferences already exist, so the file is written behind them and then
        // reopened to be read.
        writeFile(prefsPath(f), c.file);
        f.reopen();
        ConsoleCapture console;
        auto store = f.makeStore(true);
        f.prefs->flush();
        EXPECT_EQ(brokenCopies(f.dir.path()).size(), c.keptAtStart ? 1 : 0);
        changeAndSave(f, *store, "First change");
        changeAndSave(f, *store, "Second change"); // copied once, not at every save

        const QStringList copies = brokenCopies(f.dir.path());
        ASSERT_EQ(copies.size(), c.kept ? 1 : 0);
        if (!c.kept)
            continue;
        // The copy must match the broken file byte for byte, as it may be all the user has left to
        // recover from.
        EXPECT_EQ(readFile(copies[0]), c.file);
        // Whatever remains after removing the owner's read and write bits must be nothing. Mode
        // 0600 leaves zero; 0644 would leave the read bits of group and others and fail.
        EXPECT_EQ(QFile::permissions(copies[0])
                      & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                  QFile::Permissions());
        EXPECT_TRUE(console.contains("kept as " + copies[0]));
        EXPECT_TRUE(console.contains("Error loading prefs: "));
        store.reset(); // it writes through the preferences it was given
        f.reopen();
        EXPECT_EQ(f.storedJson()["decks"][0]["name"], "Second change");
    }
}

// Three old copies and four new ones make seven, so the two oldest go: 000000 and 000001. What is
// left is 000002 followed by rounds 0 to 3.
TEST(StorePersistence, OnlyTheNewestFiveCopiesAreKept)
{
    StoreFixture f;
    const QString dir = f.dir.path();
    for (const char *old : {"20200101-000000", "20200101-000001", "20200101-000002"})
        writeFile(prefsPath(f) + ".broken-" + old, "old");
    // Names that only look like copies are the user's: never removed.
    for (const char *other : {"preferences.json.broken-notes", "preferences.json.broken-20190101-000000.orig"})
        writeFile(QDir(dir).filePath(other), "mine");

    // Each round breaks the file again, and the load's own save makes the copy, so no change to a
    // deck is needed.
    for (int round = 0; round < 4; ++round) { // several in the same second
        writeFile(prefsPath(f), QString("broken %1 {").arg(round).toUtf8());
        f.reopen();
        auto store = f.makeStore(true);
    }
    const QStringList copies = brokenCopies(dir);
    ASSERT_EQ(copies.size(), 5);
    EXPECT_TRUE(copies[0].endsWith(".broken-20200101-000002"));
    // copies[0] is the remaining old copy, so round 0 is found at index 1 and round 3 at index 4.
    for (int round = 0; round < 4; ++round)
        EXPECT_EQ(readFile(copies[round + 1]), QString("broken %1 {").arg(round).toUtf8()); // name order is age order
    EXPECT_TRUE(QFile::exists(QDir(dir).filePath("preferences.json.broken-notes")));
    EXPECT_TRUE(QFile::exists(QDir(dir).filePath("preferences.json.broken-20190101-000000.orig")));
}

// Each case makes the first save fail in its own way. The store must still become usable and
// report the failure, and where `repair` is set, the next change must reach the disk without a
// restart.
TEST(StorePersistence, FailingStartUpSavesDoNotStopStartUp)
{
    struct Case {
        const char *name;
        std::function<void(StoreFixture &)> prepare;
        const char *logged;
        std::function<void(StoreFixture &)> repair; // then the next change is saved
    };
    const auto prefsIsDirectory = [](StoreFixture &f) { ASSERT_TRUE(QDir().mkpath(prefsPath(f))); };
    const auto removeDirectory = [](StoreFixture &f) { ASSERT_TRUE(QDir(prefsPath(f)).removeRecursively()); };
    const std::vector<Case> cases = {
        {"config folder cannot be created",
         [](StoreFixture &f) {
             // A plain file takes the place of the parent folder, so "file/config" can never be
             // created below it.
             writeFile(f.dir.filePath("file"), "x");
             f.prefs = std::make_unique<PreferencesStore>(f.dir.filePath("file/config"));
         },
         "Error saving prefs: ", nullptr},
        {"preferences.json is a directory",
         [&](StoreFixture &f) {
             prefsIsDirectory(f);
             f.reopen();
         },
         "no copy of it can be kept", removeDirectory},
        {"renames cannot be saved",
         [&](StoreFixture &f) {
             // The order matters: the document is stored and reopened while the file is intact,
             // and only then does a directory take its place. The old phone name makes the load
             // save, and that save is the one to fail.
             f.storeDocument(document(R"("settings":{"phoneName":"My Phone"})"));
             f.reopen();
             ASSERT_TRUE(QFile::remove(prefsPath(f)));
             prefsIsDirectory(f);
         },
         "Error saving prefs: ", removeDirectory},
        {"preferences.json links to nowhere",
         [](StoreFixture &f) {
             // The link's target lies in a folder that does not exist, so the name is present but
             // leads to no file.
             ASSERT_TRUE(QFile::link(f.dir.filePath("gone/preferences.json"), prefsPath(f)));
             f.reopen();
         },
         "which does not exist", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        c.prepare(f);
        ConsoleCapture console;
        auto store = f.makeStore(true); // becomes ready
        EXPECT_FALSE(store->decks.isEmpty());
        EXPECT_EQ(store->settings.phoneName, "Tovans Phone");
        // The save may fail after the store is ready, so the message is waited for; the case's own
        // text is checked after that.
        EXPECT_TRUE(waitUntil([&] { return console.contains("Error saving prefs: "); }));
        EXPECT_TRUE(console.contains(c.logged));
        if (!c.repair)
            continue;
        c.repair(f);
        changeAndSave(f, *store, "Saved later");
        store.reset(); // it writes through the preferences it was given
        f.reopen();
        EXPECT_EQ(f.storedJson()["decks"][0]["name"], "Saved later");
        // The phone name set during the failed start-up save must not be lost: it goes out with
        // the later change.
        EXPECT_EQ(f.storedJson()["settings"]["phoneName"], "Tovans Phone");
    }
}

TEST(StorePersistence, FileThatCannotBeCopiedIsNeverWrittenOver)
{
    if (isRoot())
        GTEST_SKIP() << "file modes do not bind root";
    // Unreadable: the file itself is moved aside before the first save.
    {
        StoreFixture f;
        writeFile(prefsPath(f), "{\"orvane.v1\": \"secret\"}");
        // With no permissions the content cannot be copied, but renaming needs rights on the
        // folder, not on the file, so it can still be moved aside.
        ASSERT_TRUE(QFile::setPermissions(prefsPath(f), {}));
        f.reopen();
        auto store = f.makeStore(true);
        f.prefs->flush();
        const QStringList copies = brokenCopies(f.dir.path());
        ASSERT_EQ(copies.size(), 1);
        // The moved file kept its empty permissions, so the test has to grant itself reading
        // before it can compare the content.
        ASSERT_TRUE(QFile::setPermissions(copies[0], QFile::ReadOwner));
        EXPECT_EQ(readFile(copies[0]), "{\"orvane.v1\": \"secret\"}");
        EXPECT_TRUE(f.storedDocument()); // a fresh document took its place
    }
    // A folder that takes no new file: no copy, so the old document stays as it is.
    {
        StoreFixture f;
        writeFile(prefsPath(f), "{\"orvane.v1\": \"trunc");
        f.reopen();
        // The folder refuses new files, yet preferences.json itself can still be written in place.
        // The store has to refrain from that by itself, as the file system would not stop it.
        ASSERT_TRUE(QFile::setPermissions(f.dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        ConsoleCapture console;
        auto store = f.makeStore(true);
        changeAndSave(f, *store, "Not saved");
        EXPECT_TRUE(console.contains("Cannot keep a copy of " + prefsPath(f)));
        // The file is read directly because changeAndSave has just seen "Not saved" through
        // storedDocument(), which therefore does not prove what is on disk.
        EXPECT_EQ(readFile(prefsPath(f)), "{\"orvane.v1\": \"trunc");
        // Write permission is given back so that the folder's content can be removed afterwards.
        QFile::setPermissions(f.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST(StorePersistence, DeckSyncWritesOnlyWhatChanged)
{
    // The desktop sends its decks after each of its changes and runs: a sync that
    // brings what the phone already has neither announces nor rewrites the document.
    StoreFixture f;
    // The active deck id is stored explicitly, so the first sync below carries exactly what the
    // document already says.
    const QString stored = document(R"("activeDeckId":"deck_a")");
    f.storeDocument(stored);
    auto store = f.makeStore(false);
    // Attached after loading, so signals from start-up are not counted.
    QSignalSpy changes(store.get(), &AppStore::changed);
    const auto settle = [&] {
        // That nothing happens cannot be polled for, so a fixed wait gives an unwanted save time
        // to show up.
        test::spin(std::chrono::milliseconds(50)); // past the save's coalescing
        f.prefs->flush();
    };

    Json decks = Json::array({Json::parse(kDeck)});
    store->_applyDeckSync(decks, "deck_a");
    // An empty active id must not clear or change the current one, so this sync also counts as no
    // change.
    store->_applyDeckSync(decks, "");
    settle();
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(f.storedDocument(), stored);

    decks[0]["name"] = "Renamed";
    store->_applyDeckSync(decks, "deck_a");
    settle();
    // One signal for three syncs: the first two stayed silent and the rename was announced once.
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(f.storedJson()["decks"][0]["name"], "Renamed");
}

namespace {
ActionResult entryNumbered(int n)
{
    return ActionResult{.id = QString("res_%1").arg(n), .tileId = "tile", .status = "success", .startedAt = n};
}
} // namespace

// The run log: a line a crash cut short is left out and the next entry starts on a line
// of its own; past twice the kept count it is rewritten with the newest, which a store
// started on it (and an older document) then holds, each entry once.
TEST(StorePersistence, RunLogMendsACutLineAndKeepsTheNewest)
{
    StoreFixture f;
    const QString path = ActivityLog::besidePreferences(f.prefs->filePath());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(entryNumbered(1).toJson().dump()) + "\n{\"id\":\"res_2\",\"sta");
    }
    EXPECT_EQ(ActivityLog::read(path), QList<ActionResult>{entryNumbered(1)});
    {
        ActivityLog log(path);
        log.append(entryNumbered(3));
        log.flush();
    }
    EXPECT_EQ(ActivityLog::read(path), (QList<ActionResult>{entryNumbered(3), entryNumbered(1)}));

    {
        ActivityLog log(path);
        for (int n = 4; n <= 2 * kActivityLimit + 10; ++n)
            log.append(entryNumbered(n));
        log.flush();
    }
    const QList<ActionResult> kept = ActivityLog::read(path);
    ASSERT_LE(kept.size(), 2 * kActivityLimit);
    ASSERT_GE(kept.size(), kActivityLimit);
    EXPECT_EQ(kept.first(), entryNumbered(2 * kActivityLimit + 10));

    // The document still holds an older log with one entry also in the file.
    f.storeDocument(R"({"decks":[{"id":"d","name":"D","icon":"grid"}],"activity":[)"
                    + QString::fromStdString(entryNumbered(2 * kActivityLimit + 10).toJson().dump()) + ","
                    + QString::fromStdString(entryNumbered(0).toJson().dump()) + "]}");
    auto store = f.makeStore(true);
    ASSERT_TRUE(waitUntil([&] { return store->ready; }));
    ASSERT_EQ(store->activity.size(), kept.size() + 1);
    EXPECT_EQ(store->activity.first(), entryNumbered(2 * kActivityLimit + 10));
    EXPECT_EQ(store->activity.last(), entryNumbered(0));
}
