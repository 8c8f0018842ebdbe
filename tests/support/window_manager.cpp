#include "support/window_manager.h"

#include "support/test_support.h"

namespace orvane::test {

namespace {

// A window manager says it runs by the root window's _NET_SUPPORTING_WM_CHECK.
bool managesTheScreen()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    xprop.waitForFinished(3000);
    return xprop.readAllStandardOutput().contains("window id");
}

} // namespace

WindowManager::WindowManager()
{
    m_process.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_process.waitForStarted(5000))
        return;
    m_running = waitUntil([] { return managesTheScreen(); }, std::chrono::seconds(10));
}

WindowManager::~WindowManager()
{
    m_process.terminate();
    if (!m_process.waitForFinished(3000))
        m_process.kill();
    m_process.waitForFinished(3000);
}

} // namespace orvane::test
