#pragma once
// The desktop window's size and maximised state, kept in the preferences so the
// next start opens the window as the user left it.
#include <QObject>
#include <QSize>
#include <QTimer>

class QWindow;

namespace orvane {
class PreferencesStore;
}

namespace orvane::ui {

struct WindowGeometry {
    QSize size; // the size when not maximised
    bool maximized = false;
};

// What was kept, fitted to `minimum` and to `available` (the screen's free area, when
// known); `minimum` and not maximised when nothing usable was kept.
WindowGeometry keptWindowGeometry(const PreferencesStore &prefs, QSize minimum, QSize available = {});

// Shows `window` at its kept size (maximised when it was left so) and keeps every
// later change, written a moment after it settles and when the program quits.
// Lives as long as the window (its parent).
class WindowGeometryKeeper : public QObject {
public:
    WindowGeometryKeeper(QWindow *window, PreferencesStore &prefs, QSize minimum);

    void show();
    // Writes the window's geometry now (tests; the program writes on its own).
    void keep();

private:
    QWindow *m_window;
    PreferencesStore &m_prefs;
    QSize m_minimum;
    WindowGeometry m_kept;
    QTimer m_settle;
};

} // namespace orvane::ui
