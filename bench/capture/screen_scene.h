#pragma once
// The screen the capture benchmark looks at: a desktop-like picture in a window over
// the whole root, so the encoder has real work, and a corner of it that can be kept
// changing faster than any capture rate.
#include <QRect>
#include <QSize>
#include <atomic>
#include <sys/types.h>
#include <thread>
#include <xcb/xcb.h>

class ScreenScene {
public:
    // Puts the picture up on a connection of its own; it stays while the scene lives.
    ScreenScene();
    ~ScreenScene();
    ScreenScene(const ScreenScene &) = delete;
    ScreenScene &operator=(const ScreenScene &) = delete;

    bool isOpen() const { return m_window != 0; }
    QSize size() const { return m_size; }

    // Repaints the corner every few milliseconds from a thread of its own.
    void startChanging();
    void stopChanging();
    // The painting thread, whose CPU is not the capture's (0 while none runs).
    pid_t painterThread() const { return m_painterTid; }
    // Fills `area` with `rgb`; returns once the server has drawn it.
    void paint(QRect area, quint32 rgb);

private:
    void paintLoop();

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_window = 0;
    QSize m_size;
    std::thread m_painter;
    std::atomic<bool> m_changing = false;
    std::atomic<pid_t> m_painterTid = 0;
};
