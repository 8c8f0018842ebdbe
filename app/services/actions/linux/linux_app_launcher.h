#pragma once
// Starting things on Linux: gio and installed .desktop entries for applications,
// xdg-open for links and folders, executable scripts as shortcuts, /bin/sh.
#include "services/actions/app_launcher.h"
#include "services/actions/desktop_programs.h"

#include <functional>
#include <optional>

namespace orvane {

class LinuxAppLauncher : public AppLauncher {
public:
    // The .desktop file of the installed application with this name, if any.
    using AppFinder = std::function<std::optional<QString>(const QString &name)>;

    // Without a finder, the installed applications' folders are scanned.
    explicit LinuxAppLauncher(DesktopPrograms programs, AppFinder findApp = {});

    QCoro::Task<ProcessResult> openApp(QString appName, QString appPath) override;
    QCoro::Task<ProcessResult> open(QString target) override;
    QCoro::Task<ProcessResult> runShortcut(QString name) override;
    QCoro::Task<ProcessResult> shell(QString command) override;
    QCoro::Task<QString> launchCamera() override;
    QCoro::Task<> openClock() override;

    // Where the user's shortcut scripts live: $XDG_CONFIG_HOME/orvane/shortcuts.
    static QString shortcutsFolder();

private:
    DesktopPrograms m_programs;
    AppFinder m_findApp;
};

} // namespace orvane
