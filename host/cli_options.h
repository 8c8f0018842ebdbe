#pragma once
// Command-line options of the orvane program.
#include <QStringList>
#include <optional>

namespace orvane {

struct CliOptions {
    bool phone = false;          // --phone: the phone side
    bool headless = false;       // --headless: the desktop without window or tray
    bool pair = false;           // --pair: print a pairing code (headless)
    bool version = false;        // --version: print the version and end
    bool help = false;           // --help: print the usage and end
    bool doctor = false;         // --doctor: print the connection check and exit
    std::optional<quint16> port; // --port N: link port (0 = any free port)
    QString pairingLink;         // with --phone: an orvane://pair link to pair with at once
    QString error;               // non-empty when the arguments are wrong
};

CliOptions parseCliOptions(const QStringList &arguments);
QString cliUsage();
// "orvane 1.0.0": the version the build (and its package) carries.
QString cliVersion();

} // namespace orvane
