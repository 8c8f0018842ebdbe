#include "host/x11/x11_text_typer.h"

#include "host/plugins/keysyms.h"

#include <QSet>
#include <cstdlib>
#include <xcb/xtest.h>

namespace orvane::host {

namespace {

constexpr quint32 kShiftL = 0xffe1;
// Time for clients to take in one keyboard mapping before spare keys are reused.
constexpr int kBatchGapMs = 100;
constexpr int kRestoreAfterMs = 1000;

struct KeyboardMap {
    quint8 minKeycode = 0;
    int perKeycode = 0;
    QList<quint32> keysyms; // perKeycode entries for each keycode from minKeycode

    quint32 at(quint8 keycode, int column) const
    {
        const qsizetype i = qsizetype(keycode - minKeycode) * perKeycode + column;
        return column < perKeycode && i >= 0 && i < keysyms.size() ? keysyms[i] : 0;
    }
    int keycodeCount() const { return perKeycode ? int(keysyms.size() / perKeycode) : 0; }
};

KeyboardMap readKeyboardMap(X11Connection &x)
{
    KeyboardMap map;
    const xcb_setup_t *setup = xcb_get_setup(x.get());
    map.minKeycode = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto *reply = xcb_get_keyboard_mapping_reply(
        x.get(), xcb_get_keyboard_mapping(x.get(), setup->min_keycode, quint8(count)), nullptr);
    if (!reply)
        return map;
    map.perKeycode = reply->keysyms_per_keycode;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int length = xcb_get_keyboard_mapping_keysyms_length(reply);
    map.keysyms.reserve(length);
    for (int i = 0; i < length; ++i)
        map.keysyms.append(syms[i]);
    std::free(reply);
    return map;
}

} // namespace

X11TextTyper::X11TextTyper(X11Connection &x) : m_x(x)
{
    m_nextBatch.setSingleShot(true);
    m_nextBatch.setInterval(kBatchGapMs);
    m_nextBatch.callOnTimeout([this] { pump(); });
    m_restore.setSingleShot(true);
    m_restore.setInterval(kRestoreAfterMs);
    m_restore.callOnTimeout([this] { restoreSpareKeys(); });
}

X11TextTyper::~X11TextTyper()
{
    m_pending.clear();
    restoreSpareKeys();
}

quint32 X11TextTyper::keysymFor(char32_t c) { return keysymForCharacter(c); }

void X11TextTyper::type(const QString &text)
{
    for (char32_t c : text.toUcs4())
        if (const quint32 keysym = keysymFor(c))
            m_pending.append(keysym);
    if (!m_nextBatch.isActive())
        pump();
}

void X11TextTyper::press(Key key, quint8 shiftKeycode)
{
    xcb_connection_t *c = m_x.get();
    if (key.shift && shiftKeycode)
        xcb_test_fake_input(c, XCB_KEY_PRESS, shiftKeycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_PRESS, key.keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_RELEASE, key.keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    if (key.shift && shiftKeycode)
        xcb_test_fake_input(c, XCB_KEY_RELEASE, shiftKeycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

void X11TextTyper::remap(quint8 keycode, quint32 keysym)
{
    // The same keysym on both levels, so a held Shift changes nothing.
    const int per = 2;
    const xcb_keysym_t syms[per] = {keysym, keysym};
    xcb_change_keyboard_mapping(m_x.get(), 1, keycode, per, syms);
}

void X11TextTyper::pump()
{
    if (m_pending.isEmpty())
        return;
    if (!m_x.ensure() || !m_x.hasXTest()) {
        m_pending.clear();
        return;
    }
    if (m_generation != m_x.generation()) {
        m_remapped.clear(); // the mapping of a previous server is not ours to restore
        m_generation = m_x.generation();
    }
    const KeyboardMap map = readKeyboardMap(m_x);
    if (!map.perKeycode) {
        m_pending.clear();
        return;
    }

    // Keys of the keyboard itself, and the spare keycodes (no keysym at all, or ours).
    QHash<quint32, Key> onKeyboard;
    QList<quint8> spare;
    quint8 shiftKeycode = 0;
    for (int i = map.keycodeCount() - 1; i >= 0; --i) { // lowest keycode wins
        const quint8 keycode = quint8(map.minKeycode + i);
        if (m_remapped.contains(keycode)) {
            spare.prepend(keycode);
            continue;
        }
        bool empty = true;
        for (int column = 0; column < map.perKeycode; ++column)
            empty = empty && map.at(keycode, column) == 0;
        if (empty) {
            spare.prepend(keycode);
            continue;
        }
        const quint32 plain = map.at(keycode, 0);
        quint32 shifted = map.at(keycode, 1);
        if (!shifted && plain >= 'a' && plain <= 'z')
            shifted = plain - 'a' + 'A';
        if (shifted && shifted != plain)
            onKeyboard.insert(shifted, {keycode, true});
        if (plain)
            onKeyboard.insert(plain, {keycode, false});
        if (plain == kShiftL)
            shiftKeycode = keycode;
    }

    // One batch: every character up to the first that needs a spare key none is left for.
    QHash<quint32, quint8> batchSpare; // keysym -> spare keycode used in this batch
    QSet<quint8> usedSpare;
    qsizetype typed = 0;
    for (; typed < m_pending.size(); ++typed) {
        const quint32 keysym = m_pending[typed];
        if (auto it = onKeyboard.constFind(keysym); it != onKeyboard.constEnd()) {
            press(*it, shiftKeycode);
            continue;
        }
        quint8 keycode = batchSpare.value(keysym, 0);
        if (!keycode) {
            // Reuse a spare key that already holds this keysym, else take an unused one.
            for (quint8 candidate : spare)
                if (m_remapped.value(candidate) == keysym && !usedSpare.contains(candidate)) {
                    keycode = candidate;
                    break;
                }
            if (!keycode)
                for (quint8 candidate : spare)
                    if (!usedSpare.contains(candidate)) {
                        keycode = candidate;
                        break;
                    }
            if (!keycode) {
                if (spare.isEmpty()) // nothing to borrow on this keyboard: skip the character
                    continue;
                break; // wait until clients have seen this batch's mapping
            }
            if (m_remapped.value(keycode) != keysym) {
                remap(keycode, keysym);
                m_remapped.insert(keycode, keysym);
            }
            usedSpare.insert(keycode);
            batchSpare.insert(keysym, keycode);
        }
        press({keycode, false}, shiftKeycode);
    }
    m_pending.remove(0, typed);
    xcb_flush(m_x.get());

    if (!m_pending.isEmpty())
        m_nextBatch.start();
    if (!m_remapped.isEmpty())
        m_restore.start();
}

void X11TextTyper::restoreSpareKeys()
{
    if (m_remapped.isEmpty())
        return;
    if (!m_pending.isEmpty()) {
        m_restore.start(); // still typing with them
        return;
    }
    if (m_x.ensure() && m_generation == m_x.generation()) {
        for (auto it = m_remapped.cbegin(); it != m_remapped.cend(); ++it)
            remap(it.key(), 0);
        xcb_flush(m_x.get());
    }
    m_remapped.clear();
}

} // namespace orvane::host
