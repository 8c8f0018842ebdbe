#include "terminal_guide.h"

#include "services/connection_check/lan_addresses.h"
#include "store/app_store.h"
#include "terminal_guide_lines.h"
#include "terminal_qr.h"

#include <QSocketNotifier>
#include <QTextStream>
#include <cstring>
#include <unistd.h>

namespace orvane {

namespace {

void printLine(const QString &line)
{
    QTextStream out(stdout);
    out << line << "\n";
    out.flush();
}

// The store's current code, its link and QR code; the notice first when the store
// replaced a code on its own. The only place a code is printed.
void printCode(const AppStore &store)
{
    if (!store.pairing)
        return;
    const QString link = store.pairingPayload();
    QTextStream out(stdout);
    if (!store.pairingNotice.isEmpty())
        out << "\n" << store.pairingNotice << "\n";
    out << "\nPairing code: " << store.pairing->code << "  (valid for 90 seconds)\n"
        << "Pairing link: " << link << "\n";
    // A phone that pairs by the typed code shows these digits too, once it is linked.
    if (const QString check = store.verificationText(); !check.isEmpty())
        out << "Verification: " << check << "  (a phone paired by the typed code shows the same)\n";
    out << terminalQr(link) << "Press Enter for a new code.\n";
    out.flush();
}

void printPairing(AppStore &store)
{
    store.generatePairingCode();
    printCode(store);
}

} // namespace

bool attachedToTerminal()
{
    return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO) && ::tcgetpgrp(STDIN_FILENO) == ::getpgrp();
}

TerminalGuide::TerminalGuide(AppStore &store, bool pairAsked, bool atTerminal)
    : m_store(store), m_pairAsked(pairAsked), m_atTerminal(atTerminal)
{
    // --pair shows codes for as long as the program runs.
    if (m_pairAsked)
        openPairingView();
    connect(&m_store, &AppStore::pairingCodeReplaced, this, [this] { printCode(m_store); });
    // Paired phones and the link port are known once the store is ready.
    if (m_store.ready)
        greet();
    else
        connect(&m_store, &AppStore::readyChanged, this, &TerminalGuide::greet, Qt::SingleShotConnection);
}

TerminalGuide::~TerminalGuide()
{
    if (m_viewOpen)
        m_store.closePairingView();
}

void TerminalGuide::greet()
{
    if (m_store.server)
        printLine(QStringLiteral("\n") + connectLine(lanIpv4Addresses(), m_store.serverPort));
    else
        printLine(QStringLiteral("\nThe link server did not start: phones cannot connect."));
    if (m_pairAsked || (m_atTerminal && m_store.devices.isEmpty()))
        showNewCode();
    else if (!m_store.devices.isEmpty())
        printLine(pairedPhonesLine(m_store.devices, m_atTerminal));
    else
        printLine(QStringLiteral("No phone is paired yet: start with --pair to print a pairing code."));
    if (m_pairAsked || m_atTerminal)
        watchKeys();
}

void TerminalGuide::watchKeys()
{
    auto *notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, notifier] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            notifier->setEnabled(false); // stdin closed: keep serving
            return;
        }
        if (std::memchr(buffer, '\n', size_t(n)))
            showNewCode();
    });
}

void TerminalGuide::showNewCode()
{
    openPairingView();
    printPairing(m_store);
}

void TerminalGuide::openPairingView()
{
    if (m_viewOpen)
        return;
    m_store.openPairingView();
    m_viewOpen = true;
}

} // namespace orvane
