/*
 * Drives an in-process store over real WebSockets. The constructor waits for the server and builds
 * one run frame, addPhones() connects, pairs and syncs phones one after another, and startRuns()
 * sends each phone's first frame. From then on onMessage() keeps the load going: a result triggers
 * that phone's next run until its count is used up or stop() is called. Socket signals need a
 * running event loop, so callers must spin it while they wait.
 */
#include "link_rig.h"

#include "catalog/catalog.h"
#include "services/protocol.h"

#include <QCoreApplication>
#include <cstdio>

namespace orvane::bench {

namespace {

Tile quietTile()
{
    return _t(QStringLiteral("Go to page"), QStringLiteral("grid"), QStringLiteral("blue"), ActionType::switchPage,
              Json{{"targetDeckId", ""}});
}

void addImageTiles(AppStore &store)
{
    // 100 KB of Base64 per tile, 24 tiles over the three decks.
    const std::string image(100 * 1024, 'A');
    for (int i = 0; i < 24; ++i) {
        Tile t = _t(QStringLiteral("Image %1").arg(i), QStringLiteral("image"), QStringLiteral("teal"),
                    ActionType::statCpu, Json{{"customImageBase64", image}});
        store.addTile(store.decks[i % store.decks.size()].id, t);
    }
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
    if (images)
        addImageTiles(*m_store);
    const Tile tile = quietTile();
    m_store->addTile(m_store->decks[0].id, tile);
    m_runFrame = std::string(R"({"type":"run","requestId":"b","tile":)") + tile.toJson().dump() + "}";
}

LinkRig::~LinkRig()
{
    for (auto &p : m_phones)
        p->socket->abort();
}

void LinkRig::addPhones(int count)
{
    const QString url = QStringLiteral("ws://127.0.0.1:%1").arg(m_store->serverPort);
    for (int i = 0; i < count; ++i) {
        auto phone = std::make_unique<Phone>();
        // The callback keeps this pointer. Moving the unique_ptr into m_phones passes on ownership
        // only, so the Phone stays at the same address even when the vector grows.
        Phone *p = phone.get();
        p->socket->setMaxAllowedIncomingMessageSize(256 * 1024 * 1024);
        QObject::connect(p->socket.get(), &QWebSocket::textMessageReceived,
                         [this, p](const QString &text) { onMessage(*p, text); });
        p->socket->open(QUrl(url));
        spinUntil([&] { return p->socket->state() == QAbstractSocket::ConnectedState; }, 5000);
        const QString code = m_store->generatePairingCode().code;
        p->socket->sendTextMessage(dumpJson(Msg::pair(code, Json{{"name", "Phone " + std::to_string(i)}})));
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
    }
    // m_runsDone keeps counting across resets, so a caller takes the difference of two readings.
    m_rtts.clear();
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
    } else if (startsWithType(text, QLatin1String("result"))) {
        ++m_runsDone;
        if (m_keepRoundTrips)
            m_rtts.push_back(double(phone.sentAt.nsecsElapsed()) / 1e6);
        // A count of 3 drops to 2 and then 1, sending again both times, and at 0 the phone counts
        // as finished. A negative count is never decremented, so only stop() ends it, once the
        // pending result arrives.
        if (!m_stopped && (phone.runsLeft < 0 || --phone.runsLeft > 0))
            sendRun(phone);
        else
            ++m_finished;
    }
}

qint64 LinkRig::totalBytes() const
{
    qint64 bytes = 0;
    for (const auto &p : m_phones)
        bytes += p->bytes;
    return bytes;
}

} // namespace orvane::bench
