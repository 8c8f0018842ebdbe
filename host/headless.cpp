#include "headless.h"

#include "channels/method_channel.h"
#include "host/plugins/registrar.h"
#include "quit_on_signals.h"
#include "store/app_store.h"
#include "terminal_qr.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <cstring>
#include <cstdio>
#include <unistd.h>

namespace orvane {

namespace {

// The store's current code, its link and QR code; the notice first when the store
// replaced a code on its own.
void printCode(const AppStore &store)
{
    if (!store.pairing)
        return;
    const QString link = store.pairingPayload();
    QTextStream out(stdout);
    if (!store.pairingNotice.isEmpty())
        out << "\n" << store.pairingNotice << "\n";
    out << "\nPairing code: " << store.pairing->code << "  (valid for 90 seconds)\n"
        << "Pairing link: " << link << "\n"
        << terminalQr(link) << "Press Enter for a new code.\n";
    out.flush();
}

void printPairing(AppStore &store)
{
    store.generatePairingCode();
    printCode(store);
}

} // namespace

int runHeadless(const CliOptions &options)
{
    // A desktop without a window still shares the display it can reach and answers icon requests.
    QObject plugins;
    host::registerHostPlugins(channels::ChannelMessenger::instance(), &plugins);

    AppStoreEnvironment env;
    if (options.port)
        env.linkPorts = {*options.port};
    AppStore store(true, env);

    quitOnSignals();

    QSocketNotifier *stdinNotifier = nullptr;
    if (options.pair) {
        // The terminal shows codes for as long as the program runs.
        store.openPairingView();
        QObject::connect(&store, &AppStore::pairingCodeReplaced, &store, [&store] { printCode(store); });
        QObject::connect(&store, &AppStore::readyChanged, &store, [&store] { printPairing(store); });
        stdinNotifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &store);
        QObject::connect(stdinNotifier, &QSocketNotifier::activated, &store, [&store, stdinNotifier] {
            char buffer[256];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                stdinNotifier->setEnabled(false); // stdin closed: keep serving
                return;
            }
            if (std::memchr(buffer, '\n', size_t(n)))
                printPairing(store);
        });
    }
    return QCoreApplication::exec();
}

} // namespace orvane
