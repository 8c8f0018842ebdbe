// Phone benchmark: a "deckSync" of three decks of eight tiles, each tile carrying a
// ~100 KB Base64 picture that really decodes (2.4 MB in all), received by a phone
// store as the link hands it over: parsed from the frame's text, applied by the
// store, taken up by the views' models (the store bridge, and one slot model per
// deck as a pager holding every page would) and the pictures looked up through the
// image provider as those views would. Each stage is timed on its own for the first
// sync, the same pictures again with one label changed, the very same sync again,
// and every picture changed; the save that follows a change (deferred, but on the
// main thread) is shown beside. Prints figures; nothing passes or fails.
#include "noise_pictures.h"
#include "services/protocol.h"
#include "store/app_store.h"
#include "store/preferences_store.h"
#include "support/spin_until.h"
#include "ui/bridge/slot_list_model.h"
#include "ui/bridge/store_bridge.h"
#include "ui/tiles/tile_image_cache.h"
#include "ui/tiles/tile_image_key.h"
#include "ui/tiles/tile_image_provider.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace orvane;
using orvane::bench::spinUntil;

namespace {

constexpr int kDecks = 3;
constexpr int kTilesPerDeck = 8;
constexpr int kPictureBase64Bytes = 100 * 1000; // 24 of them: 2.4 MB

// Half PNG, half JPEG, each picture its own noise.
std::vector<std::string> makePictures(unsigned firstSeed)
{
    std::vector<std::string> pictures;
    for (int i = 0; i < kDecks * kTilesPerDeck; ++i)
        pictures.push_back(
            bench::noisePictureBase64(firstSeed + unsigned(i), i % 2 ? "JPEG" : "PNG", kPictureBase64Bytes));
    return pictures;
}

QString deckId(int d) { return QStringLiteral("deck_%1").arg(d); }

// The frame as the phone's socket delivers it; `firstLabel` names the first tile.
QString deckSyncFrame(const std::vector<std::string> &pictures, const QString &firstLabel)
{
    QList<Deck> decks;
    for (int d = 0; d < kDecks; ++d) {
        Deck deck{.id = deckId(d), .name = QStringLiteral("Deck %1").arg(d), .icon = QStringLiteral("grid")};
        for (int t = 0; t < kTilesPerDeck; ++t) {
            deck.tiles.append(Tile{.id = QStringLiteral("tile_%1_%2").arg(d).arg(t),
                                   .label = d == 0 && t == 0 ? firstLabel : QStringLiteral("Tile %1").arg(t),
                                   .icon = QStringLiteral("image"),
                                   .color = QStringLiteral("teal"),
                                   .actionType = ActionType::statCpu,
                                   .actionConfig = Json{{"customImageBase64", pictures[size_t(d * kTilesPerDeck + t)]}},
                                   .position = t});
        }
        decks.append(deck);
    }
    return dumpJson(Msg::deckSync(decks, deckId(0)));
}

struct Stages {
    double parse = 0;
    double apply = 0;
    double models = 0;
    double images = 0;
    double save = 0;
    int decodes = 0;
    double total() const { return parse + apply + models + images; }
};

double ms(qint64 nanoseconds) { return double(nanoseconds) / 1e6; }

// A phone store with the views' models, on a private preferences file.
class Phone {
public:
    Phone() : m_prefs(m_dir.path())
    {
        AppStoreEnvironment env;
        env.prefs = &m_prefs;
        env.hostName = [] { return std::optional<QString>(QStringLiteral("bench")); };
        env.startServices = false;
        m_store = std::make_unique<AppStore>(false, env);
        spinUntil([&] { return m_store->ready; }, 10000);
        // Connected before the models and after them: the change flow's start and end.
        QObject::connect(m_store.get(), &AppStore::changed, m_store.get(),
                         [this] { m_announcedAt = m_clock.nsecsElapsed(); });
        m_bridge = std::make_unique<ui::StoreBridge>(m_store.get());
        for (int d = 0; d < kDecks; ++d) {
            m_pages.push_back(std::make_unique<ui::SlotListModel>(m_store.get()));
            m_pages.back()->setDeckId(deckId(d));
        }
        QObject::connect(m_store.get(), &AppStore::changed, m_store.get(),
                         [this] { m_modelsDoneAt = m_clock.nsecsElapsed(); });
    }

    Stages receive(const QString &frame)
    {
        Stages s;
        const int decodesBefore = m_cache->decodeCount();
        m_announcedAt = m_modelsDoneAt = -1;
        m_clock.start();

        // What the phone client and the store's message table do with the frame.
        std::optional<DeckSyncMsg> sync;
        if (auto incoming = parseIncoming(frame); incoming && incoming->type == MsgType::deckSync)
            sync = readDeckSync(incoming->body);
        const qint64 parsed = m_clock.nsecsElapsed();
        if (sync)
            m_store->_applyDeckSync(sync->decks, sync->activeDeckId, sync->decksLeftOut, sync->tilesLeftOut);
        const qint64 applied = m_clock.nsecsElapsed();
        s.parse = ms(parsed);
        if (m_announcedAt < 0) {
            s.apply = ms(applied - parsed);
        } else {
            s.apply = ms(m_announcedAt - parsed + applied - m_modelsDoneAt);
            s.models = ms(m_modelsDoneAt - m_announcedAt);
        }

        lookUpPictures();
        s.images = ms(m_clock.nsecsElapsed() - applied);
        s.decodes = m_cache->decodeCount() - decodesBefore;

        m_clock.start();
        m_store->flushPendingSave();
        s.save = ms(m_clock.nsecsElapsed());
        m_prefs.flush(); // the writer thread's part, not timed: off the main thread
        return s;
    }

private:
    // Every slot's picture, as the pages' Image items ask for them.
    void lookUpPictures()
    {
        const QString prefix = QStringLiteral("image://") + ui::kTileImageProviderId + QLatin1Char('/');
        for (const auto &page : m_pages) {
            for (int row = 0; row < page->rowCount(); ++row) {
                const QString source =
                    page->data(page->index(row), ui::SlotListModel::CustomImageSourceRole).toString();
                if (source.isEmpty())
                    continue;
                QSize size;
                m_provider.requestImage(source.mid(prefix.size()), &size, QSize());
            }
        }
    }

    QTemporaryDir m_dir;
    PreferencesStore m_prefs;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<ui::StoreBridge> m_bridge;
    std::vector<std::unique_ptr<ui::SlotListModel>> m_pages;
    std::shared_ptr<ui::TileImageCache> m_cache = ui::TileImageCache::forProcess();
    ui::TileImageProvider m_provider{m_cache};
    QElapsedTimer m_clock;
    qint64 m_announcedAt = -1;
    qint64 m_modelsDoneAt = -1;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void report(const char *name, const std::vector<Stages> &runs, const char *target)
{
    auto field = [&](auto get) {
        std::vector<double> values;
        for (const Stages &s : runs)
            values.push_back(get(s));
        return median(values);
    };
    std::vector<double> totals;
    for (const Stages &s : runs)
        totals.push_back(s.total());
    std::printf("%-28s %4zu %8.3f %8.3f %8.3f %8.3f %8.3f  (max %8.3f) %7.0f %8.3f   %s\n", name, runs.size(),
                field([](const Stages &s) { return s.parse; }), field([](const Stages &s) { return s.apply; }),
                field([](const Stages &s) { return s.models; }), field([](const Stages &s) { return s.images; }),
                median(totals), *std::max_element(totals.begin(), totals.end()),
                field([](const Stages &s) { return double(s.decodes); }), field([](const Stages &s) { return s.save; }),
                target);
    std::fflush(stdout);
}

// The parse stage step by step, as the phone client takes a frame apart: the
// socket's text to UTF-8, the JSON parse, and readDeckSync's copy of the decks.
void reportParseSteps(const QString &frame, int runs)
{
    std::vector<double> utf8, parse, read;
    QElapsedTimer clock;
    for (int i = 0; i < runs; ++i) {
        clock.start();
        const QByteArray bytes = frame.toUtf8();
        utf8.push_back(ms(clock.nsecsElapsed()));
        clock.start();
        const std::optional<Json> msg = parseJson(bytes);
        parse.push_back(ms(clock.nsecsElapsed()));
        clock.start();
        const std::optional<DeckSyncMsg> sync = msg ? readDeckSync(*msg) : std::nullopt;
        read.push_back(ms(clock.nsecsElapsed()));
    }
    std::printf("parse by step (median of %d): text to UTF-8 %.3f, JSON parse %.3f, readDeckSync copy %.3f\n", runs,
                median(utf8), median(parse), median(read));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("ORVANE_BROADCAST_ADDR", "127.255.255.255");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    const int firstRuns = quick ? 2 : 5;
    const int repeatRuns = quick ? 6 : 30;
    const int changedRuns = quick ? 3 : 10;

    const std::vector<std::string> picturesA = makePictures(1);
    const std::vector<std::string> picturesB = makePictures(1000);
    const QString plain = deckSyncFrame(picturesA, QStringLiteral("Tile 0"));
    const QString relabelled = deckSyncFrame(picturesA, QStringLiteral("Renamed"));
    const QString otherPictures = deckSyncFrame(picturesB, QStringLiteral("Tile 0"));
    std::printf(
        "deckSync: %d decks x %d tiles, %.2f MB of UTF-8, pictures of %zu-%zu Base64 bytes (PNG and JPEG "
        "noise)\n",
        kDecks, kTilesPerDeck, double(plain.toUtf8().size()) / 1e6,
        std::min_element(picturesA.begin(), picturesA.end(), [](auto &a, auto &b) { return a.size() < b.size(); })
            ->size(),
        std::max_element(picturesA.begin(), picturesA.end(), [](auto &a, auto &b) {
            return a.size() < b.size();
        })->size());
    std::printf("milliseconds, median of the runs; images: lookups of all 24 slots; save: deferred, main thread\n");
    std::printf("%-28s %4s %8s %8s %8s %8s %8s  %14s %7s %8s   %s\n", "scenario", "runs", "parse", "apply", "models",
                "images", "total", "", "decodes", "save", "target (total)");

    std::vector<Stages> runs;
    for (int i = 0; i < firstRuns; ++i) {
        ui::TileImageCache::forProcess()->keepOnly({}); // a phone that has decoded nothing yet
        Phone phone;
        runs.push_back(phone.receive(plain));
    }
    report("first sync", runs, "-");

    Phone phone;
    phone.receive(plain);
    runs.clear();
    for (int i = 0; i < repeatRuns; ++i)
        runs.push_back(phone.receive(i % 2 ? plain : relabelled));
    report("same pictures, 1 label", runs, "< 5 ms");

    runs.clear();
    for (int i = 0; i < repeatRuns; ++i)
        runs.push_back(phone.receive(plain));
    report("same sync again", runs, "< 5 ms");

    runs.clear();
    for (int i = 0; i < changedRuns; ++i)
        runs.push_back(phone.receive(i % 2 ? plain : otherPictures));
    report("every picture changed", runs, "-");
    reportParseSteps(plain, repeatRuns);
    return 0;
}
