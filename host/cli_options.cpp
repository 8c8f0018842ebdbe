#include "cli_options.h"

#include "models/ports.h"

namespace orvane {

CliOptions parseCliOptions(const QStringList &arguments)
{
    CliOptions o;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--phone")) {
            o.phone = true;
        } else if (a == QLatin1String("--headless")) {
            o.headless = true;
        } else if (a == QLatin1String("--pair")) {
            o.pair = true;
        } else if (a == QLatin1String("--version")) {
            o.version = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.help = true;
        } else if (a == QLatin1String("--doctor")) {
            o.doctor = true;
        } else if (a == QLatin1String("--port") && i + 1 < arguments.size()) {
            bool ok = false;
            const uint value = arguments[++i].toUInt(&ok);
            if (!ok || value > 65535)
                o.error = QStringLiteral("--port needs a number from 0 to 65535");
            else
                o.port = quint16(value);
        } else if (a.startsWith(QLatin1String("orvane://")) && o.pairingLink.isEmpty()) {
            o.pairingLink = a;
        } else {
            o.error = QStringLiteral("Unknown option: ") + a;
        }
    }
    if (o.phone && o.headless)
        o.error = QStringLiteral("--phone and --headless cannot be combined");
    if (o.doctor && (o.phone || o.headless || o.pair))
        o.error = QStringLiteral("--doctor runs on its own (with --port N at most)");
    else if (o.pair && !o.headless)
        o.error = QStringLiteral("--pair is for the headless desktop: use --headless --pair");
    if (!o.pairingLink.isEmpty() && !o.phone)
        o.error = QStringLiteral("A pairing link is for the phone side: use --phone LINK");
    return o;
}

QString cliUsage()
{
    return QStringLiteral("Usage: orvane [--phone [LINK] | --headless [--pair] | --doctor] [--port N]\n"
                          "       orvane --version | --help\n"
                          "  (no option)  the desktop with its window and tray\n"
                          "  --phone      the phone side; with an orvane://pair link (the desktop's QR\n"
                          "               code), it pairs with that desktop at once\n"
                          "  --headless   the desktop without window or tray\n"
                          "  --pair       with --headless: print a pairing code, link and QR code\n"
                          "  --doctor     check why phones might not connect; exits 1 when something is wrong\n"
                          "  --port N     link server port (default %1, then any free port)\n"
                          "See orvane(1) for the environment and files.\n")
        .arg(kLinkPort);
}

QString cliVersion() { return QStringLiteral("orvane " ORVANE_VERSION); }

} // namespace orvane
