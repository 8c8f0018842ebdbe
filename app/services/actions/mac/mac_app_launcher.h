#pragma once
// Starting things on macOS: `open` for applications, links and folders, the
// Shortcuts app's `shortcuts run`, /bin/zsh.
#include "services/actions/app_launcher.h"
#include "services/actions/desktop_programs.h"

namespace orvane {

class MacAppLauncher : public AppLauncher {
public:
    explicit MacAppLauncher(DesktopPrograms programs);

    QCoro::Task<ProcessResult> openApp(QString appName, QString appPath) override;
    QCoro::Task<ProcessResult> open(QString target) override;
    QCoro::Task<ProcessResult> runShortcut(QString name) override;
    QCoro::Task<ProcessResult> shell(QString command) override;
    QCoro::Task<QString> launchCamera() override;
    QCoro::Task<> openClock() override;

private:
    DesktopPrograms m_programs;
};

} // namespace orvane
