/*
 * Keeps snapshots of the decks on an undo and a redo stack. keep() is called after an edit with
 * the state from before it; undo() and redo() push the present state onto the opposite stack, then
 * restore the one they took.
 */
#include "store/design_history.h"

#include "ids.h"
#include "store/app_store.h"

namespace orvane {

DesignHistory::DesignHistory(std::function<qint64()> nowMs) : m_now(nowMs ? std::move(nowMs) : [] { return _now(); }) {}

DesignHistory::Snapshot DesignHistory::snapshot(const AppStore &store) { return {store.decks, store.activeDeckId}; }

void DesignHistory::restore(AppStore &store, const Snapshot &to) { store.restoreDecks(to.decks, to.activeDeckId); }

void DesignHistory::keep(const AppStore &store, const Snapshot &before, const QString &coalesceKey)
{
    if (store.decks == before.decks)
        return; // switching pages or a refused change: nothing to undo
    const qint64 now = m_now();
    // Edits sharing a non-empty key join while each follows the last within kCoalesceMs, so the
    // window slides along. Three quick ones leave a single step: the state before the first.
    const bool joins = !coalesceKey.isEmpty() && coalesceKey == m_lastKey && now - m_lastAt <= kCoalesceMs
        && !m_undo.empty();
    if (!joins) {
        m_undo.push_back(before);
        if (m_undo.size() > size_t(kDepth))
            m_undo.pop_front();
    }
    // Any kept edit, joined or not, voids the redo steps, which would otherwise bring back decks
    // without it.
    m_redo.clear();
    m_lastKey = coalesceKey;
    m_lastAt = now;
}

void DesignHistory::undo(AppStore &store)
{
    if (m_undo.empty())
        return;
    // The present state must be saved before restore() replaces it, or redo would have nothing to
    // return to.
    m_redo.push_back(snapshot(store));
    const Snapshot to = std::move(m_undo.back());
    m_undo.pop_back();
    m_lastKey.clear(); // the next edit starts a step of its own
    restore(store, to);
}

void DesignHistory::redo(AppStore &store)
{
    if (m_redo.empty())
        return;
    m_undo.push_back(snapshot(store));
    const Snapshot to = std::move(m_redo.back());
    m_redo.pop_back();
    m_lastKey.clear();
    restore(store, to);
}

} // namespace orvane
