// The orvane program: the desktop side (window and tray, or headless) or the phone side.
#include "cli_options.h"
#include "desktop_window.h"
#include "doctor.h"
#include "headless.h"
#include "logging.h"
#include "open_file_limit.h"
#include "phone_window.h"
#include "runtime_dir.h"
#include "ui/app/env_asset.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <memory>

using namespace orvane;

int main(int argc, char **argv)
{
    useConsolePattern();
    usePrivateRuntimeDir();
    // A desktop without a display still runs: draw offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CliOptions options = parseCliOptions(arguments);
    // Answered before any display is opened: over ssh with a stale DISPLAY, opening
    // one would abort the program before it said anything.
    if (!options.error.isEmpty()) {
        QTextStream(stderr) << options.error << "\n" << cliUsage();
        return 2;
    }
    if (options.help || options.version) {
        QTextStream(stdout) << (options.help ? cliUsage() : cliVersion() + QLatin1Char('\n'));
        return 0;
    }
    raiseOpenFileLimit();
    // The windowed desktop needs Qt Widgets for its tray menu.
    std::unique_ptr<QGuiApplication> app(options.headless || options.phone || options.doctor
                                             ? new QGuiApplication(argc, argv)
                                             : new QApplication(argc, argv));
    QGuiApplication::setApplicationName(QStringLiteral("orvane"));
    QGuiApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
    // The Wayland app id and the session's match to the installed .desktop file and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVANE_APP_ID));

    if (options.doctor)
        return runDoctor(options);
    if (const auto problem = ui::loadEnvironmentAsset()) {
        QTextStream(stderr) << "Cannot start: the environment asset is missing (" << *problem << ")\n";
        return 1;
    }
    if (options.headless)
        return runHeadless(options);
    if (options.phone)
        return runPhone(options);
    return runDesktopWindow(options);
}
