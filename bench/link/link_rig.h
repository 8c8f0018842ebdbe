#pragma once
// A desktop store on a loopback port with simulated phones that pair, hold the decks
// and run a tile again each time its result arrives; what each phone receives is counted.
#include "store/app_store.h"
#include "store/preferences_store.h"
#include "support/spin_until.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <QWebSocket>
#include <functional>
#include <memory>
#include <vector>

namespace orvane::bench {

struct Phone {
    std::unique_ptr<QWebSocket> socket = std::make_unique<QWebSocket>();
    bool speaksPatches = false;
    qint64 bytes = 0;
    int deckSyncs = 0;
    int deckPatches = 0;
    QString lastDeckSync;
    QString lastDeckPatch;
    bool paired = false;
    int runsLeft = 0; // < 0: runs until stopped
    QElapsedTimer sentAt;
};

class LinkRig {
public:
    // `images`: 24 tiles carry 100 KB of Base64 each (2.4 MB of decks), and the tile
    // the phones run is one of them.
    explicit LinkRig(bool images);
    ~LinkRig();

    bool started() const { return m_store && m_store->server; }
    AppStore &store() { return *m_store; }
    // Pairs `count` phones; each asks for the decks, as a phone does after pairing.
    // `speaksPatches`: they say so in "pair", as the phone app does.
    void addPhones(int count, bool speaksPatches = false);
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
    // The "run" frame each tap sends, as the phone app sends it.
    qint64 runFrameBytes() const { return qint64(m_runFrame.size()); }
    // The same frame with the whole tile, picture and all (how taps went before).
    qint64 wholeTileFrameBytes() const { return m_wholeTileFrameBytes; }
    // The size of the saved preferences file (what saving the whole document writes).
    qint64 documentBytes() const;
    // What the desktop writes to its configuration folder per run, over `runs` runs of the
    // first phone one at a time, the folder looked at after each: a file written anew
    // counts whole, one appended to by its growth. Also the kernel's count of bytes this
    // process sent towards the disk (/proc/self/io write_bytes: whole pages) per run.
    struct DiskFigures {
        double bytesPerRun = 0;
        double kernelBytesPerRun = 0;
    };
    DiskFigures measureDiskPerRun(int runs);
    // Writes what is waiting to be saved.
    void flushSaves();

private:
    void sendRun(Phone &phone);
    void onMessage(Phone &phone, const QString &text);

    struct FileState {
        quint64 inode = 0;
        qint64 size = 0;
    };
    QHash<QString, FileState> filesNow() const;
    QTemporaryDir m_dir;
    std::unique_ptr<PreferencesStore> m_prefs;
    std::unique_ptr<AppStore> m_store;
    std::vector<std::unique_ptr<Phone>> m_phones;
    std::string m_runFrame;
    qint64 m_wholeTileFrameBytes = 0;
    std::vector<double> m_rtts;
    int m_finished = 0;
    qint64 m_runsDone = 0;
    bool m_keepRoundTrips = true;
    bool m_stopped = false;
};

} // namespace orvane::bench
