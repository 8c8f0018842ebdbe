#pragma once
// The orientation lock of the window a view is shown in. Phones turn their screen;
// on a desktop the window itself turns: a lock to portrait or landscape gives it
// the portrait or landscape size of its current one, and letting go gives back the
// size it had before the first lock.
#include <QPointer>
#include <QSize>
#include <QWindow>
#include <optional>

namespace orvane::ui {

class WindowOrientation {
public:
    enum class Lock { portrait, landscape };

    // Portrait (h >= w) or landscape (w > h) of `size`, from its longer and shorter side.
    static QSize turned(QSize size, Lock lock);

    void setWindow(QWindow *window);
    void lock(Lock lock);
    // All orientations allowed again.
    void release();

private:
    QPointer<QWindow> m_window;
    std::optional<Lock> m_lock;
    std::optional<QSize> m_sizeBefore;
};

} // namespace orvane::ui
