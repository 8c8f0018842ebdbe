#pragma once
// Screenshots and recordings on macOS with screencapture, saved on the Desktop.
#include "services/actions/desktop_capture.h"
#include "services/actions/desktop_programs.h"

namespace orvane {

class MacDesktopCapture : public DesktopCapture {
public:
    explicit MacDesktopCapture(DesktopPrograms programs);

    QCoro::Task<QString> desktopFolder() override;
    QCoro::Task<ProcessResult> screenshot(QString path) override;
    QCoro::Task<LongRunStart> startRecording(QString path) override;

private:
    DesktopPrograms m_programs;
};

} // namespace orvane
