// The orvane program: the desktop side (window and tray, or headless) or the phone side.
#include "cli_options.h"
#include "headless.h"

#include <QGuiApplication>
#include <QTextStream>

using namespace orvane;

int main(int argc, char **argv)
{
    // A desktop without a display still runs: draw offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("orvane"));
    QGuiApplication::setOrganizationName(QStringLiteral("orvane"));

    const CliOptions options = parseCliOptions(QGuiApplication::arguments());
    if (!options.error.isEmpty()) {
        QTextStream(stderr) << options.error << "\n" << cliUsage();
        return 2;
    }
    return runHeadless(options);
}
