// Orientation lock of a desktop window: turning it between portrait and landscape.
#include "ui/phone/screen_viewer/window_orientation.h"

#include <algorithm>

namespace orvane::ui {

QSize WindowOrientation::turned(QSize size, Lock lock)
{
    const int longer = std::max(size.width(), size.height());
    const int shorter = std::min(size.width(), size.height());
    return lock == Lock::portrait ? QSize(shorter, longer) : QSize(longer, shorter);
}

void WindowOrientation::setWindow(QWindow *window)
{
    if (window == m_window)
        return;
    const std::optional<Lock> held = m_lock;
    release();
    m_window = window;
    if (m_window && held)
        lock(*held);
}

void WindowOrientation::lock(Lock lock)
{
    m_lock = lock;
    // A full-screen window is the phone's own screen: it turns with the device, not with us.
    if (!m_window || (m_window->windowStates() & Qt::WindowFullScreen))
        return;
    if (!m_sizeBefore)
        m_sizeBefore = m_window->size();
    const QSize next = turned(m_window->size(), lock);
    if (next != m_window->size())
        m_window->resize(next);
}

void WindowOrientation::release()
{
    m_lock.reset();
    if (m_window && m_sizeBefore && m_window->size() != *m_sizeBefore)
        m_window->resize(*m_sizeBefore);
    m_sizeBefore.reset();
}

} // namespace orvane::ui
