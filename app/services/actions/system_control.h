#pragma once
// The session and the machine: sleep, lock, log out, restart, shut down, the trash,
// the screen saver, dark mode, and screen and keyboard brightness.
#include "services/actions/action_steps.h"
#include "services/actions/process_runner.h"

#include <QCoro/QCoroTask>

namespace orvane {

class SystemControl {
public:
    virtual ~SystemControl() = default;

    virtual QCoro::Task<ProcessResult> systemCommand(SystemCommand command) = 0;
    virtual QCoro::Task<> brightness(BrightnessStep step) = 0;
};

} // namespace orvane
