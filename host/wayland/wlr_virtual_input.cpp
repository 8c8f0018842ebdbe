#include "host/wayland/wlr_virtual_input.h"

#include "host/wayland/wayland_link.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <QElapsedTimer>
#include <cmath>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace orvane::host {

namespace {
constexpr quint32 kKeymapFormatXkbV1 = 1;
// What one wheel step moves, as libinput reports a mouse wheel's click.
constexpr double kDegreesPerStep = 15.0;
} // namespace

WlrVirtualInput::WlrVirtualInput(WaylandLink &link) : m_link(link) {}

WlrVirtualInput::~WlrVirtualInput()
{
    if (m_link.connected()) {
        if (m_pointer)
            zwlr_virtual_pointer_v1_destroy(m_pointer);
        if (m_keyboard)
            zwp_virtual_keyboard_v1_destroy(m_keyboard);
        m_link.flush();
    }
}

void WlrVirtualInput::forget()
{
    m_pointer = nullptr;
    m_keyboard = nullptr;
    m_keymap.clear();
}

bool WlrVirtualInput::ensure(bool *created)
{
    if (created)
        *created = false;
    if (m_pointer && m_keyboard)
        return true;
    if (!m_link.ensure() || !m_link.hasVirtualInput())
        return false;
    m_pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(m_link.pointerManager(), m_link.seat());
    m_keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(m_link.keyboardManager(), m_link.seat());
    // A keyboard without a keymap is a protocol error at its first key.
    m_keymap.clear();
    m_keymap.add({0xffe1});
    uploadKeymap();
    if (created)
        *created = true;
    return m_link.flush();
}

quint32 WlrVirtualInput::now() const
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return quint32(clock.elapsed());
}

void WlrVirtualInput::move(QPointF at)
{
    if (!m_pointer)
        return;
    const QRect layout = m_link.layout();
    if (layout.isEmpty())
        return;
    // The pixel that holds the point, kept inside the layout.
    auto toAxis = [](double v, int origin, int extent) {
        const double inside = std::isfinite(v) ? std::floor(v) - origin : 0.0;
        return quint32(std::clamp(inside, 0.0, double(extent - 1)));
    };
    zwlr_virtual_pointer_v1_motion_absolute(m_pointer, now(), toAxis(at.x(), layout.left(), layout.width()),
                                            toAxis(at.y(), layout.top(), layout.height()), quint32(layout.width()),
                                            quint32(layout.height()));
    zwlr_virtual_pointer_v1_frame(m_pointer);
    m_link.flush();
}

void WlrVirtualInput::nudge(bool back)
{
    if (!m_pointer)
        return;
    zwlr_virtual_pointer_v1_motion(m_pointer, now(), wl_fixed_from_int(back ? -1 : 1), 0);
    zwlr_virtual_pointer_v1_frame(m_pointer);
    m_link.flush();
}

void WlrVirtualInput::button(quint32 evdevButton, bool pressed)
{
    if (!m_pointer)
        return;
    zwlr_virtual_pointer_v1_button(m_pointer, now(), evdevButton,
                                   pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(m_pointer);
    m_link.flush();
}

void WlrVirtualInput::wheel(bool horizontal, int steps)
{
    if (!m_pointer || steps == 0)
        return;
    const quint32 axis = horizontal ? WL_POINTER_AXIS_HORIZONTAL_SCROLL : WL_POINTER_AXIS_VERTICAL_SCROLL;
    zwlr_virtual_pointer_v1_axis_source(m_pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
    zwlr_virtual_pointer_v1_axis_discrete(m_pointer, now(), axis, wl_fixed_from_double(kDegreesPerStep * steps), steps);
    zwlr_virtual_pointer_v1_frame(m_pointer);
    m_link.flush();
}

bool WlrVirtualInput::holdInKeymap(const QList<quint32> &keysyms)
{
    const qsizetype before = m_keymap.size();
    bool renewed = false;
    if (!m_keymap.add(keysyms)) {
        m_keymap.clear();
        renewed = true;
        if (!m_keymap.add(keysyms))
            return false; // more distinct keys than a keymap holds: the caller sends smaller parts
    }
    // Clients take a new keymap before the keys that follow it on the same connection.
    if (renewed || m_keymap.size() != before)
        uploadKeymap();
    return true;
}

void WlrVirtualInput::pressCombo(quint32 modifiers, quint32 keysym)
{
    if (!m_keyboard || !holdInKeymap({keysym}))
        return;
    const quint32 code = m_keymap.evdevCodeOf(keysym);
    // The client reads the held modifiers from this state, as from a real keyboard's.
    zwp_virtual_keyboard_v1_modifiers(m_keyboard, modifiers, 0, 0, 0);
    zwp_virtual_keyboard_v1_key(m_keyboard, now(), code, WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_key(m_keyboard, now(), code, WL_KEYBOARD_KEY_STATE_RELEASED);
    zwp_virtual_keyboard_v1_modifiers(m_keyboard, 0, 0, 0, 0);
    m_link.flush();
}

void WlrVirtualInput::type(const QList<quint32> &keysyms)
{
    if (!m_keyboard || keysyms.isEmpty() || !holdInKeymap(keysyms))
        return;
    for (quint32 keysym : keysyms) {
        const quint32 code = m_keymap.evdevCodeOf(keysym);
        if (!code)
            continue;
        zwp_virtual_keyboard_v1_key(m_keyboard, now(), code, WL_KEYBOARD_KEY_STATE_PRESSED);
        zwp_virtual_keyboard_v1_key(m_keyboard, now(), code, WL_KEYBOARD_KEY_STATE_RELEASED);
    }
    m_link.flush();
}

void WlrVirtualInput::uploadKeymap()
{
    const QByteArray text = m_keymap.text();
    const int fd = memfd_create("orvane-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return;
    if (::write(fd, text.constData(), size_t(text.size())) == ssize_t(text.size()))
        zwp_virtual_keyboard_v1_keymap(m_keyboard, kKeymapFormatXkbV1, fd, quint32(text.size()));
    ::close(fd); // the request carries its own copy of the descriptor
}

} // namespace orvane::host
