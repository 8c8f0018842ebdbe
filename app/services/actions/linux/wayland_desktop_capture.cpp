#include "services/actions/linux/wayland_desktop_capture.h"

#include "logging.h"
#include "services/actions/step_failure.h"

#include <QDebug>

namespace orvane {

WaylandDesktopCapture::WaylandDesktopCapture(DesktopPrograms programs, DesktopKind kind, DesktopSessionClient session)
    : LinuxDesktopCapture(std::move(programs)), m_kind(kind), m_session(std::move(session))
{}

QCoro::Task<ProcessResult> WaylandDesktopCapture::screenshot(QString path)
{
    if (m_kind == DesktopKind::wlroots)
        co_return co_await m_programs.exec(QStringLiteral("grim"), argList(pathOperand(path)));
    ProcessResult r;
    r.started = true;
    const QString refused = co_await m_session.takeScreenshot(path);
    r.exitCode = refused.isEmpty() ? 0 : 1;
    if (!refused.isEmpty())
        qCWarning(lcActions).noquote() << QStringLiteral("Screenshot through the desktop portal failed: ") + refused;
    co_return r;
}

QCoro::Task<LongRunStart> WaylandDesktopCapture::startRecording(QString path)
{
    if (m_kind != DesktopKind::wlroots)
        throw StepFailure(QStringLiteral("Screen recording is not available on this desktop"));
    // -a: sound from PulseAudio's default input, as on X11; -f: the file (a path, never an option).
    co_return co_await m_programs.execLong(QStringLiteral("wf-recorder"),
                                           argList(QStringLiteral("-a"), QStringLiteral("-f"), pathOperand(path)));
}

} // namespace orvane
