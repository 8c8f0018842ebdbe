#include "services/actions/linux/linux_desktop_capture.h"

#include "services/actions/linux/linux_command_set.h"

#include <QDir>

namespace orvane {

LinuxDesktopCapture::LinuxDesktopCapture(DesktopPrograms programs) : m_programs(std::move(programs)) {}

QCoro::Task<QString> LinuxDesktopCapture::desktopFolder()
{
    const ProcessResult r = co_await m_programs.query(QStringLiteral("xdg-user-dir"),
                                                      argList(QStringLiteral("DESKTOP")));
    // A failed query and an empty answer are treated alike: both fall back to Desktop under the
    // home folder.
    QString folder = r.ok() ? r.stdOut.trimmed() : QString();
    if (folder.isEmpty())
        folder = qEnvironmentVariable("HOME") + QStringLiteral("/Desktop");
    // Fresh accounts may not have one yet; the capture tools do not create it.
    QDir().mkpath(folder);
    co_return folder;
}

QCoro::Task<ProcessResult> LinuxDesktopCapture::screenshot(QString path)
{
    return m_programs.exec(QStringLiteral("scrot"), {QStringLiteral("-o"), pathOperand(path)});
}

QCoro::Task<LongRunStart> LinuxDesktopCapture::startRecording(QString path)
{
    return m_programs.execLong(QStringLiteral("ffmpeg"),
                               {QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("x11grab"),
                                QStringLiteral("-framerate"), QStringLiteral("30"), QStringLiteral("-i"),
                                qEnvironmentVariable("DISPLAY"), QStringLiteral("-f"), QStringLiteral("pulse"),
                                QStringLiteral("-i"), QStringLiteral("default"), pathOperand(path)});
}

} // namespace orvane
