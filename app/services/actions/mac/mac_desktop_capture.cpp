/*
 * Takes stills and recordings with screencapture, writing to the path the caller passes;
 * desktopFolder only names a folder to build such a path from.
 */
#include "services/actions/mac/mac_desktop_capture.h"

namespace orvane {

MacDesktopCapture::MacDesktopCapture(DesktopPrograms programs) : m_programs(std::move(programs)) {}

QCoro::Task<QString> MacDesktopCapture::desktopFolder()
{
    // An unset HOME reads as an empty string, which makes the result /Desktop.
    co_return qEnvironmentVariable("HOME") + QStringLiteral("/Desktop");
}

QCoro::Task<ProcessResult> MacDesktopCapture::screenshot(QString path)
{
    return m_programs.exec(QStringLiteral("screencapture"), {pathOperand(path)});
}

QCoro::Task<LongRunStart> MacDesktopCapture::startRecording(QString path)
{
    // Video, with sound from the default input, showing clicks.
    return m_programs.execLong(QStringLiteral("screencapture"),
                               {QStringLiteral("-v"), QStringLiteral("-g"), QStringLiteral("-k"), pathOperand(path)});
}

} // namespace orvane
