#pragma once
// A window manager (openbox) on the test's display, as a desktop session has one:
// windows are placed, framed, focused and raised by it, not by the program.
#include <QProcess>

namespace orvane::test {

class WindowManager {
public:
    WindowManager(); // on $DISPLAY; running() once it manages the screen
    ~WindowManager();
    bool running() const { return m_running; }

private:
    QProcess m_process;
    bool m_running = false;
};

} // namespace orvane::test
