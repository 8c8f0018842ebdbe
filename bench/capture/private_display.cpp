#include "bench/capture/private_display.h"

#include <QFile>
#include <QThread>

PrivateDisplay::PrivateDisplay(QSize size) : m_previous(qgetenv("DISPLAY"))
{
    for (int n = 160; n < 200; ++n) {
        if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
            || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            continue;
        const QString display = QStringLiteral(":%1").arg(n);
        m_server.setStandardOutputFile(QProcess::nullDevice());
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start("Xvfb",
                       {display, "-screen", "0", QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                        "-noreset", "-nolisten", "tcp", "+extension", "MIT-SHM", "+extension", "RANDR"});
        if (!m_server.waitForStarted(5000))
            return;
        for (int i = 0; i < 200 && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)); ++i)
            QThread::msleep(25);
        QThread::msleep(200);
        m_display = display.toLatin1();
        qputenv("DISPLAY", m_display);
        return;
    }
}

PrivateDisplay::~PrivateDisplay()
{
    qputenv("DISPLAY", m_previous);
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(2000);
    }
}
