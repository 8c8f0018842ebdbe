// libFuzzer target: each input is what a store finds on disk at start. It is written
// to a fresh config directory as preferences.json and a desktop or phone store loads
// it through the public path the program uses (PreferencesStore, then AppStore), then
// encodes what it loaded as it would save it and send it to phones. Nothing a file
// holds may crash, hang or bloat the store.
//
// The first byte chooses the case, the rest is the text:
//   bit 0  0: the desktop's store   1: the phone's store
//   bit 1  0: the text is the whole preferences.json
//          1: the text is the stored document, kept under "orvane.v1" of a fresh file
// Seeds start with '0' to '3' so that they stay readable.
#include "services/actions/command_set.h"
#include "services/actions/recording_process_runner.h"
#include "services/protocol.h"
#include "store/app_store.h"
#include "store/preferences_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace orvane;

namespace {

QCoreApplication *app = nullptr;
QTemporaryDir *root = nullptr;

bool spinUntil(const std::function<bool()> &done, int limitMs = 10000)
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

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort(); // the harness itself failed: no result would mean anything
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ORVANE_BROADCAST_ADDR", "127.255.255.255");
    app = new QCoreApplication(*argc, *argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // Memory-backed when possible: every input is written and read back.
    root = QDir(QStringLiteral("/dev/shm")).exists()
        ? new QTemporaryDir(QStringLiteral("/dev/shm/orvane-fuzz-store-XXXXXX"))
        : new QTemporaryDir;
    if (!root->isValid())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool isMac = (data[0] & 1) == 0;
    const bool documentOnly = (data[0] & 2) != 0;
    const QByteArray text(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));

    // A fresh directory per input: nothing one input left (a saved file, a copy of a
    // broken one) reaches the next.
    const QString dir = QDir(root->path()).filePath(QStringLiteral("config"));
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    const QString file = QDir(dir).filePath(QStringLiteral("preferences.json"));
    QByteArray written = text;
    if (documentOnly) {
        Json prefs = Json::object();
        prefs["orvane.v1"] = text.toStdString();
        written = dumpJson(prefs).toUtf8();
    }
    writeFile(file, written);

    {
        PreferencesStore prefs(dir);
        AppStoreEnvironment env;
        env.prefs = &prefs;
        env.tools = makeCommandSet(QStringLiteral("mac"), std::make_shared<RecordingProcessRunner>());
        env.hostName = [] { return std::optional<QString>(QStringLiteral("fuzz-desk.local")); };
        env.linkPorts = {0};
        env.discoveryPort = 0;
        env.startServices = false;
        AppStore store(isMac, env);
        if (!spinUntil([&] { return store.ready; }))
            std::abort(); // loading wedged
        // What was loaded goes out as it would to a phone.
        dumpJson(Msg::deckSync(store.decks, store.activeDeckId));
        for (const Device &d : std::as_const(store.devices))
            dumpJson(d.toJson());
        for (const ActionResult &r : std::as_const(store.activity))
            dumpJson(r.toJson());
        dumpJson(store.settings.toJson());
        store.flushPendingSave();
    }

    // A file the store wrote must load again: a document that does not read back is lost.
    QFile saved(file);
    if (saved.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = saved.readAll();
        if (bytes != written) {
            const auto prefs = parseJson(bytes);
            if (!prefs || !prefs->is_object())
                std::abort();
            const auto document = prefs->find("orvane.v1");
            if (document != prefs->end()
                && (!document->is_string() || !parseJson(QByteArray::fromStdString(document->get<std::string>()))))
                std::abort();
        }
    }
    return 0;
}
