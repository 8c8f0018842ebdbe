#include "link_rig.h"

#include "catalog/catalog.h"
#include "models/picture_ref.h"
#include "services/protocol.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

#include <QCoreApplication>
#include <cstdio>

namespace orvane::bench {

namespace {

Tile quietTile()
{
    return _t(QStringLiteral("Go to page"), QStringLiteral("grid"), QStringLiteral("blue"), ActionType::switchPage,
              Json{{"targetDeckId", ""}});
}

// 100 KB of Base64 per tile, each picture its own, 24 tiles over the three decks;
// their action does nothing. Returns the last.
Tile addImageTiles(AppStore &store)
{
    Tile t;
    for (int i = 0; i < 24; ++i) {
        const std::string image = QByteArray(75 * 1024, char('a' + i)).toBase64().toStdString();
        t = _t(QStringLiteral("Image %1").arg(i), QStringLiteral("image"), QStringLiteral("teal"),
               ActionType::switchPage, Json{{"targetDeckId", ""}, {kCustomImageKey, image}});
        store.addTile(store.decks[i % store.decks.size()].id, t);
    }
    return t;
}

bool startsWithType(const QString &text, QLatin1String type)
{
    // The prefix is 9 characters long, so the type starts at index 9; requiring a quote right
    // after it keeps "result" from matching a longer type such as "resultX". This relies on
    // compact JSON with type as the first key.
    return text.startsWith(QLatin1String("{\"type\":\"")) && QStringView(text).sliced(9).startsWith(type)
        && text.size() > 9 + type.size() && text.at(9 + type.size()) == QLatin1Char('"');
}

} // namespace

LinkRig::LinkRig(bool images)
{
    m_prefs = std::make_unique<PreferencesStore>(m_dir.path());
    AppStoreEnvironment env;
    env.prefs = m_prefs.get();
    env.linkPorts = {0};
    env.discoveryPort = 9; // discard port on loopback
    env.pollInterval = std::chrono::hours(1);
    m_store = std::make_unique<AppStore>(true, env);
    spinUntil([&] { return m_store->ready; }, 10000);
    if (!m_store->server) {
        std::printf("link server did not start\n");
        return;
    }
    Tile tile = quietTile();
    if (images)
        tile = addImageTiles(*m_store);
    else
        m_store->addTile(m_store->decks[0].id, tile);
    // As the phone app sends a tap: a request id of its clock's microseconds, the tile without its picture.
    m_runFrame = dumpJson(Msg::run(QStringLiteral("1767225600000000"), tileWithoutPicture(tile))).toStdString();
    m_wholeTileFrameBytes = dumpJson(Msg::run(QStringLiteral("1767225600000000"), tile.toJson())).toUtf8().size();
}

qint64 LinkRig::documentBytes() const { return QFileInfo(m_prefs->filePath()).size(); }

LinkRig::~LinkRig()
{
    for (auto &p : m_phones)
        p->socket->abort();
}

void LinkRig::addPhones(int count, bool speaksPatches)
{
    const QString url = QStringLiteral("ws://127.0.0.1:%1").arg(m_store->serverPort);
    for (int i = 0; i < count; ++i) {
        auto phone = std::make_unique<Phone>();
        Phone *p = phone.get();
        p->speaksPatches = speaksPatches;
        p->socket->setMaxAllowedIncomingMessageSize(256 * 1024 * 1024);
        QObject::connect(p->socket.get(), &QWebSocket::textMessageReceived,
                         [this, p](const QString &text) { onMessage(*p, text); });
        p->socket->open(QUrl(url));
        spinUntil([&] { return p->socket->state() == QAbstractSocket::ConnectedState; }, 5000);
        const QString code = m_store->generatePairingCode().code;
        Json device{{"name", "Phone " + std::to_string(m_phones.size())}};
        if (speaksPatches)
            device[kSpeaksKey] = Json::array({kDeckPatchFeature});
        p->socket->sendTextMessage(dumpJson(Msg::pair(code, device)));
        spinUntil([&] { return p->paired; }, 5000);
        p->socket->sendTextMessage(dumpJson(Msg::requestSync()));
        spinUntil([&] { return p->deckSyncs > 0; }, 5000);
        m_phones.push_back(std::move(phone));
    }
}

void LinkRig::resetCounters()
{
    for (auto &p : m_phones) {
        p->bytes = 0;
        p->deckSyncs = 0;
        p->deckPatches = 0;
    }
    m_rtts.clear();
    flushSaves();
}

void LinkRig::startRuns(int runsPerPhone)
{
    m_finished = 0;
    m_stopped = false;
    m_keepRoundTrips = runsPerPhone >= 0;
    m_rtts.reserve(m_rtts.size() + size_t(std::max(0, runsPerPhone)) * m_phones.size());
    for (auto &p : m_phones) {
        p->runsLeft = runsPerPhone;
        sendRun(*p);
    }
}

void LinkRig::sendRun(Phone &phone)
{
    // One timer per phone is enough while it has a single run in flight, so startRuns() must not
    // be called again before the earlier runs finish.
    phone.sentAt.start();
    phone.socket->sendTextMessage(QString::fromStdString(m_runFrame));
}

void LinkRig::onMessage(Phone &phone, const QString &text)
{
    phone.bytes += text.toUtf8().size();
    if (startsWithType(text, QLatin1String("pairResult"))) {
        phone.paired = text.contains(QLatin1String("\"ok\":true"));
    } else if (startsWithType(text, QLatin1String("deckSync"))) {
        ++phone.deckSyncs;
        phone.lastDeckSync = text;
    } else if (startsWithType(text, QLatin1String("deckPatch"))) {
        ++phone.deckPatches;
        phone.lastDeckPatch = text;
    } else if (startsWithType(text, QLatin1String("result"))) {
        ++m_runsDone;
        if (m_keepRoundTrips)
            m_rtts.push_back(double(phone.sentAt.nsecsElapsed()) / 1e6);
        if (!m_stopped && (phone.runsLeft < 0 || --phone.runsLeft > 0))
            sendRun(phone);
        else
            ++m_finished;
    }
}

QHash<QString, LinkRig::FileState> LinkRig::filesNow() const
{
    QHash<QString, FileState> files;
    for (const QFileInfo &info : QDir(m_dir.path()).entryInfoList(QDir::Files | QDir::Hidden)) {
        struct stat st {};
        if (::stat(QFile::encodeName(info.filePath()).constData(), &st) == 0)
            files.insert(info.fileName(), {quint64(st.st_ino), qint64(st.st_size)});
    }
    return files;
}

namespace {
qint64 kernelWriteBytes()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("write_bytes:"))
            return line.mid(12).trimmed().toLongLong();
    return 0;
}
} // namespace

LinkRig::DiskFigures LinkRig::measureDiskPerRun(int runs)
{
    flushSaves();
    Phone &phone = *m_phones.front();
    auto before = filesNow();
    const qint64 kernelBefore = kernelWriteBytes();
    qint64 written = 0;
    for (int i = 0; i < runs; ++i) {
        const qint64 done = m_runsDone;
        m_stopped = true; // one run, no follow-up
        sendRun(phone);
        spinUntil([&] { return m_runsDone > done; }, 5000);
        spinUntil([] { return false; }, 1); // what the run set off has started
        const auto now = filesNow();
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            const auto was = before.constFind(it.key());
            written += was == before.cend() || was->inode != it->inode ? it->size
                                                                       : std::max<qint64>(0, it->size - was->size);
        }
        before = now;
    }
    flushSaves();
    return {double(written) / runs, double(kernelWriteBytes() - kernelBefore) / runs};
}

void LinkRig::flushSaves()
{
    spinUntil([] { return false; }, 30); // a change-flow save waits a few milliseconds to gather others
    m_store->flushPendingSave();
    m_prefs->flush();
}

qint64 LinkRig::totalBytes() const
{
    qint64 bytes = 0;
    for (const auto &p : m_phones)
        bytes += p->bytes;
    return bytes;
}

} // namespace orvane::bench
