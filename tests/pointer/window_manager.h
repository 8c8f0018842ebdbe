#pragma once
// A window manager (openbox) on the suite's own X server for one test: frames,
// maximising and resizing go through it as on a desktop.
#include "support/test_support.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace orvane::test {

class WindowManager {
public:
    WindowManager()
    {
        if (QStandardPaths::findExecutable("openbox").isEmpty())
            return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_home.path()); // its default configuration, nothing of the user's
        env.insert("XDG_CACHE_HOME", m_home.path());
        m_process.setProcessEnvironment(env);
        m_process.start("openbox", {"--sm-disable"});
        if (!m_process.waitForStarted(5000))
            return;
        // Running once it names itself on the root window.
        m_running = waitUntil(
            [] {
                QProcess probe;
                probe.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
                probe.waitForFinished(2000);
                return probe.readAllStandardOutput().contains("window id");
            },
            std::chrono::seconds(10));
    }
    ~WindowManager()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }
    bool running() const { return m_running; }

private:
    QTemporaryDir m_home;
    QProcess m_process;
    bool m_running = false;
};

} // namespace orvane::test
