#pragma once
// Starting things: applications, links and folders, the user's shortcuts, shell
// commands, and the camera and clock applications.
#include "services/actions/process_runner.h"

#include <QCoro/QCoroTask>

namespace orvane {

class AppLauncher {
public:
    virtual ~AppLauncher() = default;

    // appPath may be empty (it is only set on entries from the installed-app scan).
    virtual QCoro::Task<ProcessResult> openApp(QString appName, QString appPath) = 0;
    // A web link or a folder in the user's default handler.
    virtual QCoro::Task<ProcessResult> open(QString target) = 0;
    virtual QCoro::Task<ProcessResult> runShortcut(QString name) = 0;
    virtual QCoro::Task<ProcessResult> shell(QString command) = 0;
    // Starts the camera application and answers its name.
    virtual QCoro::Task<QString> launchCamera() = 0;
    virtual QCoro::Task<> openClock() = 0;
};

} // namespace orvane
