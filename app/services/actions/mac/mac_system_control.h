#pragma once
// The session and the machine on macOS: System Events and Finder scripts, pmset,
// the screen saver engine, and the brightness keys.
#include "services/actions/desktop_programs.h"
#include "services/actions/system_control.h"

namespace orvane {

class MacSystemControl : public SystemControl {
public:
    explicit MacSystemControl(DesktopPrograms programs);

    QCoro::Task<ProcessResult> systemCommand(SystemCommand command) override;
    QCoro::Task<> brightness(BrightnessStep step) override;

private:
    DesktopPrograms m_programs;
};

} // namespace orvane
