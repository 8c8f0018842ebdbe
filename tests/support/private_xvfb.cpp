#include "support/private_xvfb.h"

#include <QElapsedTimer>

namespace orvane::test {

PrivateXvfb::PrivateXvfb() : m_previousDisplay(qgetenv("DISPLAY"))
{
    // -displayfd: the server picks a free display and writes its number once it is ready.
    // -noreset: without it the server resets whenever its last client leaves, and a
    // program connecting just then (a tray started while a probe hangs up) fails.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                    QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x720x24"),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("+extension"),
                    QStringLiteral("XTEST"), QStringLiteral("+extension"), QStringLiteral("MIT-SHM"),
                    QStringLiteral("+extension"), QStringLiteral("RANDR")});
    QElapsedTimer waited;
    waited.start();
    QByteArray out;
    while (!out.contains('\n') && waited.elapsed() < 10000 && m_server.state() != QProcess::NotRunning) {
        m_server.waitForReadyRead(100);
        out += m_server.readAllStandardOutput();
    }
    if (!out.contains('\n'))
        return;
    m_display = ':' + out.trimmed();
    qputenv("DISPLAY", m_display);
}

PrivateXvfb::~PrivateXvfb()
{
    // A DISPLAY that was set but empty also ends up unset.
    if (m_previousDisplay.isEmpty())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", m_previousDisplay);
    m_server.terminate();
    if (!m_server.waitForFinished(3000))
        m_server.kill();
    m_server.waitForFinished(3000);
}

} // namespace orvane::test
