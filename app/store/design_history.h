#pragma once
// Undo and redo for the designer. Each step is the decks (and the active deck) as
// they were before a change; undoing puts them back through the store, so an undo
// is an ordinary change: saved, and sent to the phones. Deck and tile ids come back
// with them.
#include "models/deck.h"

#include <QList>
#include <QString>
#include <deque>
#include <functional>

namespace orvane {

class AppStore;

class DesignHistory {
public:
    static constexpr int kDepth = 64;
    // Changes with the same key this close together are one step (a typed label).
    static constexpr qint64 kCoalesceMs = 1200;

    // `nowMs`: the clock (wall-clock milliseconds when left empty).
    explicit DesignHistory(std::function<qint64()> nowMs = {});

    // Runs `change` against the store and keeps what the decks were before it. A
    // change that leaves them as they were adds no step; one with the same non-empty
    // `coalesceKey` as the step before, within kCoalesceMs of it, joins that step.
    template<typename F>
    void change(AppStore &store, const QString &coalesceKey, F &&change)
    {
        const Snapshot before = snapshot(store);
        try {
            change(store);
        } catch (...) {
            keep(store, before, coalesceKey);
            throw;
        }
        keep(store, before, coalesceKey);
    }

    void undo(AppStore &store);
    void redo(AppStore &store);
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }

private:
    struct Snapshot {
        QList<Deck> decks;
        QString activeDeckId;
    };
    static Snapshot snapshot(const AppStore &store);
    static void restore(AppStore &store, const Snapshot &to);
    void keep(const AppStore &store, const Snapshot &before, const QString &coalesceKey);

    std::function<qint64()> m_now;
    std::deque<Snapshot> m_undo;
    std::deque<Snapshot> m_redo;
    QString m_lastKey;
    qint64 m_lastAt = 0;
};

} // namespace orvane
