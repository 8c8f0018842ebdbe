#pragma once
// A keyboard that has exactly the keys a text needs: an XKB keymap whose every key types
// one keysym at its first level, for a virtual keyboard to type text with whatever the
// user's own layout is. Keysyms are named as xkbcommon reads them ("U20AC", "Return").
#include <QByteArray>
#include <QList>

namespace orvane::host {

class XkbKeymap {
public:
    // Keycodes 9..255 (evdev 1..247), the range every client takes.
    static constexpr int kCapacity = 247;

    // Adds the keysyms that are missing; false (and unchanged) when they would not fit.
    bool add(const QList<quint32> &keysyms);
    void clear() { m_keysyms.clear(); }
    bool contains(quint32 keysym) const { return m_keysyms.contains(keysym); }
    // The evdev code of the key that types `keysym`; 0 when it has none.
    quint32 evdevCodeOf(quint32 keysym) const;
    qsizetype size() const { return m_keysyms.size(); }
    // The keymap text, NUL included, as wl_keyboard's keymap format xkb_v1 takes it.
    QByteArray text() const;

    static QByteArray keysymName(quint32 keysym);

private:
    QList<quint32> m_keysyms; // position i: keycode 9 + i
};

} // namespace orvane::host
