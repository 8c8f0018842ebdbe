#pragma once
// Types Unicode text through XTest. Characters on the keyboard are typed with their
// key (and Shift); any other character is typed by mapping its keysym onto a spare
// keycode for a moment. Spare keycodes are few, so a long text of unusual characters
// goes out in batches a little apart (clients must see one mapping before the next),
// and the spare keycodes are given back once typing has been idle for a second.
#include "host/x11/x11_connection.h"

#include <QHash>
#include <QList>
#include <QTimer>

namespace orvane::host {

class X11TextTyper {
public:
    explicit X11TextTyper(X11Connection &x);
    ~X11TextTyper();
    X11TextTyper(const X11TextTyper &) = delete;
    X11TextTyper &operator=(const X11TextTyper &) = delete;

    // Queues the text; the first batch goes out at once.
    void type(const QString &text);
    bool idle() const { return m_pending.isEmpty(); }

    // The keysym that types a character; 0 for characters that cannot be typed.
    static quint32 keysymFor(char32_t c);

private:
    struct Key {
        quint8 keycode = 0;
        bool shift = false;
    };
    void pump();
    void restoreSpareKeys();
    void press(Key key, quint8 shiftKeycode);
    void remap(quint8 keycode, quint32 keysym);

    X11Connection &m_x;
    quint64 m_generation = 0;
    QList<quint32> m_pending;          // keysyms still to type
    QHash<quint8, quint32> m_remapped; // spare keycode -> keysym we put there
    QTimer m_nextBatch;
    QTimer m_restore;
};

} // namespace orvane::host
