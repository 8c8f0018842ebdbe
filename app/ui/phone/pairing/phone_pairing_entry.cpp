#include "ui/phone/pairing/phone_pairing_entry.h"

#include "services/mac_server.h"
#include "store/app_store.h"
#include "ui/phone/pairing/manual_address.h"
#include "ui/phone/pairing/pairing_link.h"
#include "ui/bridge/store_bridge.h"
#include "ui/common/desktop_words.h"
#include "ui/common/theme.h"

#include <QStringList>

namespace orvane::ui {

namespace {

const QString kFailedText = QStringLiteral("Pairing failed. Check the code and try again.");

bool isAsciiDigit(const QString &text)
{
    return text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9');
}

} // namespace

PhonePairingEntry::PhonePairingEntry(QObject *parent) : QObject(parent), m_port(kLinkPort)
{
    m_silenceWatch.setInterval(1000);
    connect(&m_silenceWatch, &QTimer::timeout, this, [this] {
        if (const bool silent = discoverySilent(); silent != m_silentShown) {
            m_silentShown = silent;
            changed();
        }
    });
    m_silenceWatch.start();
}

void PhonePairingEntry::setBridge(StoreBridge *bridge)
{
    // The status line and "Wake Mac" follow what the store hears and remembers.
    if (!m_follower.follow(bridge, this, &PhonePairingEntry::changed))
        return;
    Q_EMIT bridgeChanged();
    changed();
}

PhonePairingEntry::Face PhonePairingEntry::face() const
{
    if (m_scanning)
        return Face::Scanner;
    return m_codeEntryShown ? Face::CodeEntry : Face::Introduction;
}

DesktopWords PhonePairingEntry::words() const
{
    return bridge() ? bridge()->desktopWords() : desktopWords(std::nullopt, QString());
}

PhonePairingEntry::StatusKind PhonePairingEntry::statusKind() const
{
    if (m_manualHost)
        return StatusKind::Manual;
    const AppStore *s = appStore();
    if (s && !s->pairingNotice.isEmpty())
        return StatusKind::Notice;
    return s && s->foundMac ? StatusKind::Discovered : StatusKind::Searching;
}

bool PhonePairingEntry::discoverySilent() const
{
    const AppStore *s = appStore();
    if (!s || s->foundMac)
        return false;
    const DiscoverySight sight = s->discoverySight({});
    return !sight.listening || sight.listeningMs >= kDiscoverySilentAfterMs;
}

QString PhonePairingEntry::statusText() const
{
    if (m_manualHost)
        return QStringLiteral("Connecting manually to ") + manualAddress();
    const AppStore *s = appStore();
    if (s && !s->pairingNotice.isEmpty())
        return s->pairingNotice;
    if (s && s->foundMac)
        return QStringLiteral("Enter code shown on ") + s->foundMac->name;
    if (discoverySilent()) {
        if (s && s->ready && s->discoveryListeningSince() == 0)
            return QStringLiteral("Not listening here: scan the QR code or use the IP");
        // Networks that block broadcasts hide every computer.
        return QStringLiteral("No computer heard: scan the QR code or use the IP");
    }
    const DesktopWords w = words();
    return w.mac ? QStringLiteral("Searching for Mac on Wi-Fi...")
                 : QStringLiteral("Searching for a computer on Wi-Fi...");
}

QString PhonePairingEntry::pairButtonText() const { return QStringLiteral("Pair with ") + words().noun; }

QString PhonePairingEntry::wakeButtonText() const { return QStringLiteral("Wake ") + words().called; }

QString PhonePairingEntry::connectingText() const
{
    return QStringLiteral("Connecting to ") + words().called + QStringLiteral("...");
}

QString PhonePairingEntry::tagline() const
{
    // The line break suits the short word only.
    return words().mac ? QStringLiteral("Turn your old phone into a wireless Mac\ncontroller.")
                       : QStringLiteral("Turn your old phone into a wireless computer controller.");
}

QStringList PhonePairingEntry::steps() const
{
    const QString noun = words().noun;
    return {QStringLiteral("Open Orvane on your ") + noun, QStringLiteral("Both devices on the same Wi-Fi"),
            QStringLiteral("Tap Pair with %1 below").arg(noun)};
}

void PhonePairingEntry::setKeypadFirst(bool first)
{
    if (first == m_keypadFirst)
        return;
    m_keypadFirst = first;
    if (first && !m_scanning)
        m_codeEntryShown = true;
    changed();
}

QString PhonePairingEntry::addressButtonText() const
{
    return m_manualHost ? QStringLiteral("Change IP: ") + manualAddress() : QStringLiteral("Connect via IP Address");
}

bool PhonePairingEntry::canWakeMac() const { return bridge() && bridge()->canWakeDesktop(); }

QString PhonePairingEntry::codeAccessibleName() const
{
    QStringList digits;
    for (const QChar c : m_code)
        digits << QString(c);
    QString name = QStringLiteral("Code, %1 of %2 digits").arg(m_code.size()).arg(kCodeLength);
    if (!digits.isEmpty())
        name += QStringLiteral(": ") + digits.join(QLatin1Char(' '));
    return name;
}

QString PhonePairingEntry::notice() const
{
    const AppStore *s = appStore();
    return s ? s->pairingNotice : QString();
}

void PhonePairingEntry::setCode(const QString &code)
{
    m_code = code;
    changed();
}

void PhonePairingEntry::showCodeEntry()
{
    m_codeEntryShown = true;
    setCode({});
}

void PhonePairingEntry::showIntroduction()
{
    m_codeEntryShown = false;
    setCode({});
}

void PhonePairingEntry::back()
{
    const AppStore *s = appStore();
    if (s && (s->canResume() || s->connectionStatus == ConnectionStatus::connected)) {
        setCode({});
        Q_EMIT closed();
        return;
    }
    showIntroduction();
}

void PhonePairingEntry::_typeDigit(const QString &digit)
{
    if (m_connecting || m_code.size() >= kCodeLength || !isAsciiDigit(digit))
        return;
    setCode(m_code + digit);
    // There is no confirm key: the sixth digit sends the code.
    if (m_code.size() == kCodeLength)
        _submitCode();
}

void PhonePairingEntry::_backspace()
{
    if (m_connecting || m_code.isEmpty())
        return;
    setCode(m_code.chopped(1));
}

std::optional<PhonePairingEntry::Target> PhonePairingEntry::pairingTarget() const
{
    if (m_manualHost)
        return Target{*m_manualHost, m_port};
    // A desktop whose usual port was taken listens on another one, which it
    // advertises; the discovered desktop is reached where it says it is.
    if (const AppStore *s = appStore(); s && s->foundMac)
        return Target{s->foundMac->host, s->foundMac->port};
    return std::nullopt;
}

void PhonePairingEntry::_submitCode()
{
    m_connecting = true;
    changed();
    const std::optional<Target> target = pairingTarget();
    AppStore *store = appStore();
    if (!target || !store) {
        m_connecting = false;
        const QString noun = words().noun;
        Q_EMIT toastRequested(
            QStringLiteral("No %1 discovered yet. Please enter the %1 IP address manually.").arg(noun),
            QColor::fromRgba(brand::coral), QStringLiteral("warning"));
        setCode({});
        return;
    }
    // The link's pin holds only for the desktop the link named.
    pairAndReport(this, store, m_code, *target, m_manualHost ? m_fingerprint : std::nullopt);
}

QCoro::Task<> PhonePairingEntry::pairAndReport(QPointer<PhonePairingEntry> entry, QPointer<AppStore> store,
                                               QString code, Target target, std::optional<QByteArray> fingerprint)
{
    const PairOutcome outcome = co_await store->submitPairing(code, target.host, target.port, fingerprint);
    // The screen may have been left meanwhile: then nobody is told.
    if (entry)
        entry->finishPairing(outcome.ok, outcome.error);
}

void PhonePairingEntry::finishPairing(bool ok, const std::optional<QString> &error)
{
    m_connecting = false;
    if (ok) {
        const LinkProblem note = problem();
        changed();
        Q_EMIT paired();
        if (note.kind == LinkProblemKind::DiscoverySilent) {
            const LinkProblemText text = describeLinkProblem(note);
            Q_EMIT toastRequested(text.reason + QLatin1Char(' ') + text.nextStep, QColor::fromRgba(brand::amber),
                                  QStringLiteral("wifi_off"));
        }
        return;
    }
    const QString text = error && !error->isEmpty() ? *error : kFailedText;
    Q_EMIT toastRequested(text, QColor::fromRgba(brand::coral), QStringLiteral("close"));
    setCode({});
}

void PhonePairingEntry::_startScanner()
{
    m_scanning = true;
    m_scanned = false;
    changed();
}

void PhonePairingEntry::_stopScanner()
{
    m_scanning = false;
    changed();
}

void PhonePairingEntry::askForAddress()
{
    m_scanning = false;
    m_codeEntryShown = true;
    changed();
    Q_EMIT addressDialogRequested();
}

void PhonePairingEntry::_onQRCodeScanned(const QString &text)
{
    if (m_scanned)
        return;
    const ScannedPairing scanned = readScannedPairing(text);
    if (std::holds_alternative<std::monostate>(scanned))
        return;
    m_scanned = true;
    _stopScanner();
    if (const auto *link = std::get_if<ScannedPairingLink>(&scanned)) {
        m_manualHost = link->host;
        m_fingerprint = link->fingerprint;
        if (link->port)
            m_port = *link->port;
        m_code = link->code;
    } else {
        m_code = std::get<ScannedCode>(scanned).code;
    }
    _submitCode();
}

QString PhonePairingEntry::setManualAddress(const QString &text)
{
    const ManualAddressReading reading = readManualAddress(text);
    if (!reading.error.isEmpty())
        return reading.error;
    if (reading.address) {
        m_manualHost = reading.address->host;
        m_port = reading.address->port;
    } else {
        m_manualHost.reset();
    }
    m_fingerprint.reset(); // a typed address is met on first use
    changed();
    return {};
}

QString PhonePairingEntry::manualAddress() const
{
    return m_manualHost ? manualAddressText({*m_manualHost, m_port}) : QString();
}

void PhonePairingEntry::wakeMac()
{
    if (AppStore *s = appStore())
        s->wakeMac();
    Q_EMIT toastRequested(QStringLiteral("Sent Magic Packet to wake %1!").arg(words().called),
                          QColor::fromRgba(brand::amber), QStringLiteral("bolt"));
}

LinkProblem PhonePairingEntry::problem() const
{
    const AppStore *s = appStore();
    return s && s->linkProblem ? *s->linkProblem : LinkProblem{};
}

bool PhonePairingEntry::problemShown() const
{
    // The silent-discovery note follows a success: it is a toast, not a problem.
    const LinkProblemKind kind = problem().kind;
    return !m_connecting && kind != LinkProblemKind::None && kind != LinkProblemKind::DiscoverySilent;
}

LinkProblemText PhonePairingEntry::problemText() const
{
    return problemShown() ? describeLinkProblem(problem()) : LinkProblemText{};
}

void PhonePairingEntry::dismissProblem()
{
    if (AppStore *s = appStore())
        s->clearLinkProblem();
    changed();
}

bool PhonePairingEntry::keyPressed(int key, const QString &text)
{
    if (!m_codeEntryShown || m_scanning)
        return false;
    if (key == Qt::Key_Backspace) {
        _backspace();
        return true;
    }
    if (isAsciiDigit(text)) {
        _typeDigit(text);
        return true;
    }
    return false;
}

} // namespace orvane::ui
