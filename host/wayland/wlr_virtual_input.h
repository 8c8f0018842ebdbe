#pragma once
// Input through wlroots' virtual pointer and virtual keyboard (sway, Hyprland, …) on the
// program's own Wayland connection. The devices are made once and kept: a compositor
// hands events of a new device to clients only once it has announced the device, so
// events in its first moments are lost (the caller waits kSettleTime before using them).
#include "host/wayland/xkb_keymap.h"

#include <QList>
#include <QPointF>
#include <chrono>

struct zwlr_virtual_pointer_v1;
struct zwp_virtual_keyboard_v1;

namespace orvane::host {

class WaylandLink;

class WlrVirtualInput {
public:
    static constexpr std::chrono::milliseconds kSettleTime{200};

    explicit WlrVirtualInput(WaylandLink &link);
    ~WlrVirtualInput();
    WlrVirtualInput(const WlrVirtualInput &) = delete;
    WlrVirtualInput &operator=(const WlrVirtualInput &) = delete;

    // Makes the devices when the compositor offers them; true when they are there.
    // `created` tells whether they are new (and so need kSettleTime).
    bool ensure(bool *created = nullptr);
    // The link was lost: the devices went with it.
    void forget();

    // `at` in global (layout) coordinates. Buttons: evdev codes.
    void move(QPointF at);
    void button(quint32 evdevButton, bool pressed);
    // Moves the pointer a pixel right, or back left.
    void nudge(bool back);
    // Wheel steps as Wayland counts them: positive scrolls down (vertical) or right.
    void wheel(bool horizontal, int steps);
    // Types the keysyms in order; the keymap grows to hold them (anew when full).
    void type(const QList<quint32> &keysyms);
    // Presses `keysym` while the modifiers in `modifiers` (xkb's real-modifier mask:
    // kShiftMask, kControlMask, …) are held, then lets all go.
    void pressCombo(quint32 modifiers, quint32 keysym);
    static constexpr quint32 kShiftMask = 1u << 0, kControlMask = 1u << 2, kAltMask = 1u << 3, kSuperMask = 1u << 6;

private:
    quint32 now() const;
    void uploadKeymap();
    // Makes room for the keysyms in the keymap (anew when full); false when they never fit.
    bool holdInKeymap(const QList<quint32> &keysyms);

    WaylandLink &m_link;
    zwlr_virtual_pointer_v1 *m_pointer = nullptr;
    zwp_virtual_keyboard_v1 *m_keyboard = nullptr;
    XkbKeymap m_keymap;
};

} // namespace orvane::host
