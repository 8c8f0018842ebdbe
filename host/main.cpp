// The orvane program: the desktop side (window and tray, or headless) or the phone side.
#include "cli_options.h"
#include "services/mac_server.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

using namespace orvane;

namespace {

QCoro::Task<> startHeadless(MacServer *server)
{
    try {
        const int port = co_await server->start();
        qInfo().noquote() << QString::fromLatin1("Link server listening on port %1").arg(port);
    } catch (const std::exception &e) {
        qWarning().noquote() << QString::fromLatin1("Mac server failed: ") + QString::fromUtf8(e.what());
    }
}

} // namespace

int main(int argc, char **argv)
{
    // A desktop without a display still runs: draw offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("orvane"));
    app.setOrganizationName(QStringLiteral("orvane"));

    const CliOptions options = parseCliOptions(app.arguments());
    if (!options.error.isEmpty()) {
        QTextStream(stderr) << options.error << "\n" << cliUsage();
        return 2;
    }

    QList<quint16> ports = {kLinkPort, 0};
    if (options.port)
        ports = {*options.port};
    MacServer server(QStringLiteral("Mac"), std::nullopt, {}, ports);
    startHeadless(&server);
    return app.exec();
}
