#pragma once
// The session and the machine on Linux: systemd's systemctl and loginctl, gio for
// the trash, xdg-screensaver, GNOME's colour scheme, brightnessctl.
#include "services/actions/desktop_programs.h"
#include "services/actions/system_control.h"

namespace orvane {

class LinuxSystemControl : public SystemControl {
public:
    explicit LinuxSystemControl(DesktopPrograms programs);

    QCoro::Task<ProcessResult> systemCommand(SystemCommand command) override;
    QCoro::Task<> brightness(BrightnessStep step) override;

private:
    QCoro::Task<ProcessResult> toggleDarkMode();

    DesktopPrograms m_programs;
};

} // namespace orvane
