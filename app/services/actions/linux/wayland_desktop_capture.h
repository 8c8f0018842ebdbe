#pragma once
// Screenshots and recordings on a Wayland desktop, in the same folder as on X11.
// wlroots compositors: grim, and wf-recorder with sound from PulseAudio; GNOME and KDE:
// the desktop portal's Screenshot through the host, and no recording (the step says so).
#include "models/desktop_session.h"
#include "services/actions/linux/desktop_session_client.h"
#include "services/actions/linux/linux_desktop_capture.h"

namespace orvane {

class WaylandDesktopCapture : public LinuxDesktopCapture {
public:
    WaylandDesktopCapture(DesktopPrograms programs, DesktopKind kind, DesktopSessionClient session = {});

    QCoro::Task<ProcessResult> screenshot(QString path) override;
    QCoro::Task<LongRunStart> startRecording(QString path) override;

private:
    DesktopKind m_kind;
    DesktopSessionClient m_session;
};

} // namespace orvane
