#pragma once
// Screenshots and recordings on an X11 desktop: scrot, and ffmpeg grabbing the
// display with sound from PulseAudio.
#include "services/actions/desktop_capture.h"
#include "services/actions/desktop_programs.h"

namespace orvane {

class LinuxDesktopCapture : public DesktopCapture {
public:
    explicit LinuxDesktopCapture(DesktopPrograms programs);

    QCoro::Task<QString> desktopFolder() override;
    QCoro::Task<ProcessResult> screenshot(QString path) override;
    QCoro::Task<LongRunStart> startRecording(QString path) override;

protected:
    DesktopPrograms m_programs;
};

} // namespace orvane
