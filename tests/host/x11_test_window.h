#pragma once
// A plain X window for the input tests, on its own connection: placed by hand (there
// is no window manager under Xvfb), filled with one colour (repainted on demand), and
// recording the button presses and the text typed into it.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <xcb/xcb.h>

namespace orvane::test {

class X11TestWindow {
public:
    struct Button {
        int button;
        QPoint at; // window coordinates
    };

    X11TestWindow(QRect geometry, quint32 rgb);
    ~X11TestWindow();

    bool isOpen() const { return m_window != 0; }
    // Takes keyboard focus (Xvfb has no window manager to give it).
    void focus();
    // Reads pending events; call while waiting.
    void pump();
    // Repaints the whole window in `rgb`; returns once the server has drawn it.
    void fill(quint32 rgb);

    QRect geometry() const { return m_geometry; }
    const QList<Button> &buttonPresses() const { return m_buttons; }
    const QString &typed() const { return m_typed; }
    QPoint pointer();

private:
    void readKeyboardMap();
    QString textFor(quint8 keycode, quint16 state) const;

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_window = 0;
    QRect m_geometry;
    bool m_mapped = false;
    QList<Button> m_buttons;
    QString m_typed;
    quint8 m_minKeycode = 0;
    int m_perKeycode = 0;
    QList<quint32> m_keysyms;
};

} // namespace orvane::test
