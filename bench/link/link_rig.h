#pragma once
// A desktop store on a loopback port with simulated phones that pair, hold the decks
// and run a tile again each time its result arrives; what each phone receives is counted.
#include "store/app_store.h"
#include "store/preferences_store.h"
#include "support/spin_until.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWebSocket>
#include <functional>
#include <memory>
#include <vector>

namespace orvane::bench {

struct Phone {
    std::unique_ptr<QWebSocket> socket = std::make_unique<QWebSocket>();
    qint64 bytes = 0;
    int deckSyncs = 0;
    QString lastDeckSync;
    bool paired = false;
    int runsLeft = 0; // < 0: runs until stopped
    QElapsedTimer sentAt;
};

class LinkRig {
public:
    // `images`: 24 tiles carry 100 KB of Base64 each (2.4 MB of decks).
    explicit LinkRig(bool images);
    ~LinkRig();

    bool started() const { return m_store && m_store->server; }
    AppStore &store() { return *m_store; }
    // Pairs `count` phones; each asks for the decks, as a phone does after pairing.
    void addPhones(int count);
    std::vector<std::unique_ptr<Phone>> &phones() { return m_phones; }
    // Zeroes every phone's counters.
    void resetCounters();
    // Every phone runs the tile `runsPerPhone` times (< 0: until stop()), one at a time.
    void startRuns(int runsPerPhone);
    void stop() { m_stopped = true; }
    int finishedPhones() const { return m_finished; }
    // Round trips of runs with a set count (a soak keeps only the count).
    std::vector<double> &roundTrips() { return m_rtts; }
    qint64 runsDone() const { return m_runsDone; }
    qint64 totalBytes() const;

private:
    void sendRun(Phone &phone);
    void onMessage(Phone &phone, const QString &text);

    QTemporaryDir m_dir;
    std::unique_ptr<PreferencesStore> m_prefs;
    std::unique_ptr<AppStore> m_store;
    std::vector<std::unique_ptr<Phone>> m_phones;
    std::string m_runFrame;
    std::vector<double> m_rtts;
    int m_finished = 0;
    qint64 m_runsDone = 0;
    bool m_keepRoundTrips = true;
    bool m_stopped = false;
};

} // namespace orvane::bench
