/*
 * Puts a window on the X server over a private connection and turns the events that arrive into
 * button presses and typed text. Nothing is read in the background: the record changes only when
 * pump runs, which the constructor does itself until the window is mapped and callers do
 * afterwards while they wait. Key presses are translated through a copy of the server's keyboard
 * map, fetched at construction and again whenever the server reports a change to it.
 */
#include "x11_test_window.h"

#include "support/test_support.h"

#include <cstdlib>

namespace orvane::test {

X11TestWindow::X11TestWindow(QRect geometry, quint32 rgb) : m_geometry(geometry)
{
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection))
        return;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    // Set only once the connection works, so an id of zero tells callers that there is no window.
    m_window = xcb_generate_id(m_connection);
    const quint32 mask = XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK;
    // The values must follow the bit order of the mask: background pixel, override-redirect, event
    // mask. Without the structure events the map notification awaited below would not arrive.
    const quint32 values[] = {rgb, 1,
                              XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, qint16(geometry.x()),
                      qint16(geometry.y()), quint16(geometry.width()), quint16(geometry.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, mask, values);
    xcb_map_window(m_connection, m_window);
    const quint32 above[] = {XCB_STACK_MODE_ABOVE};
    xcb_configure_window(m_connection, m_window, XCB_CONFIG_WINDOW_STACK_MODE, above);
    xcb_flush(m_connection);
    // Read before any event is pumped, because a key press handled without a map yields no text.
    readKeyboardMap();
    waitUntil([this] {
        pump();
        return m_mapped;
    });
}

X11TestWindow::~X11TestWindow()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

void X11TestWindow::focus()
{
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, m_window, XCB_CURRENT_TIME);
    // The server handles one connection's requests in order, so once this reply is in, the focus
    // request has been processed too. The reply itself is not needed.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); // round trip
}

void X11TestWindow::fill(quint32 rgb)
{
    const quint32 values[] = {rgb};
    // A new background pixel repaints nothing by itself; the clear after it does the painting, so
    // the order matters.
    xcb_change_window_attributes(m_connection, m_window, XCB_CW_BACK_PIXEL, values);
    xcb_clear_area(m_connection, 0, m_window, 0, 0, 0, 0); // 0 × 0: the whole window
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); // round trip
}

QPoint X11TestWindow::pointer()
{
    auto *reply = xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_window), nullptr);
    if (!reply)
        return {};
    // These are root window coordinates, unlike the recorded button presses, which are relative to
    // this window.
    const QPoint at(reply->root_x, reply->root_y);
    std::free(reply);
    return at;
}

void X11TestWindow::readKeyboardMap()
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    auto *reply = xcb_get_keyboard_mapping_reply(
        m_connection,
        xcb_get_keyboard_mapping(m_connection, setup->min_keycode, quint8(setup->max_keycode - setup->min_keycode + 1)),
        nullptr);
    if (!reply)
        return;
    m_minKeycode = setup->min_keycode;
    m_perKeycode = reply->keysyms_per_keycode;
    m_keysyms.clear();
    // The symbols lie inside the reply, so they are copied out before it is freed.
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
    for (int i = 0; i < xcb_get_keyboard_mapping_keysyms_length(reply); ++i)
        m_keysyms.append(syms[i]);
    std::free(reply);
}

QString X11TestWindow::textFor(quint8 keycode, quint16 state) const
{
    // The map is a flat list with m_perKeycode symbols for each key. With a minimum of 8 and 7
    // symbols per key, keycode 38 starts at 30 × 7 = 210, and its shifted symbol is at 211.
    const qsizetype base = qsizetype(keycode - m_minKeycode) * m_perKeycode;
    if (base < 0 || base + 1 >= m_keysyms.size())
        return {};
    quint32 keysym = m_keysyms[base + ((state & XCB_MOD_MASK_SHIFT) ? 1 : 0)];
    // A key without a shifted symbol gives its plain one.
    if (!keysym)
        keysym = m_keysyms[base];
    if (keysym == 0xff0d)
        return QStringLiteral("\n");
    if (keysym == 0xff09)
        return QStringLiteral("\t");
    // In these ranges a keysym equals its Latin-1 code point, so 0x61 is "a".
    if ((keysym >= 0x20 && keysym < 0x7f) || (keysym >= 0xa0 && keysym < 0x100))
        return QString(QChar(char16_t(keysym)));
    // Such keysyms carry a Unicode code point in the low 24 bits: 0x010020ac gives U+20AC, the
    // euro sign.
    if ((keysym & 0xff000000) == 0x01000000) {
        const char32_t c = keysym & 0x00ffffff;
        return QString::fromUcs4(&c, 1);
    }
    return {}; // modifiers and other function keys
}

void X11TestWindow::pump()
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        // The top bit marks events sent by another client; masking it off lets them be handled
        // like the server's own.
        switch (event->response_type & 0x7f) {
        case XCB_MAP_NOTIFY: m_mapped = true; break;
        case XCB_MAPPING_NOTIFY:
            if (reinterpret_cast<xcb_mapping_notify_event_t *>(event)->request == XCB_MAPPING_KEYBOARD)
                readKeyboardMap();
            break;
        case XCB_BUTTON_PRESS: {
            auto *press = reinterpret_cast<xcb_button_press_event_t *>(event);
            m_buttons.append({press->detail, QPoint(press->event_x, press->event_y)});
            break;
        }
        case XCB_KEY_PRESS: {
            auto *press = reinterpret_cast<xcb_key_press_event_t *>(event);
            m_typed += textFor(press->detail, press->state);
            break;
        }
        default: break;
        }
        std::free(event);
    }
}

} // namespace orvane::test
