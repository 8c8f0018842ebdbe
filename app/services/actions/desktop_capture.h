#pragma once
// Screenshots and screen recordings, and the folder they are saved in. Like key
// input, this part depends on the display server.
#include "services/actions/process_runner.h"

#include <QCoro/QCoroTask>

namespace orvane {

class DesktopCapture {
public:
    virtual ~DesktopCapture() = default;

    // Where screenshots and recordings go.
    virtual QCoro::Task<QString> desktopFolder() = 0;
    virtual QCoro::Task<ProcessResult> screenshot(QString path) = 0;
    virtual QCoro::Task<LongRunStart> startRecording(QString path) = 0;
};

} // namespace orvane
