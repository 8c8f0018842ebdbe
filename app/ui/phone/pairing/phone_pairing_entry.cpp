#include "ui/phone/pairing/phone_pairing_entry.h"

#include "services/mac_server.h"
#include "store/app_store.h"
#include "ui/phone/pairing/pairing_link.h"
#include "ui/bridge/store_bridge.h"
#include "ui/common/theme.h"

#include <QStringList>

namespace orvane::ui {

namespace {

const QString kNoHostText = QStringLiteral("No Mac discovered yet. Please enter the Mac IP address manually.");
const QString kFailedText = QStringLiteral("Pairing failed. Check the code and try again.");
const QString kWakeText = QStringLiteral("Sent Magic Packet to wake Mac!");

bool isAsciiDigit(const QString &text)
{
    return text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9');
}

} // namespace

PhonePairingEntry::PhonePairingEntry(QObject *parent) : QObject(parent), m_port(kLinkPort) {}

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

PhonePairingEntry::StatusKind PhonePairingEntry::statusKind() const
{
    if (m_manualHost)
        return StatusKind::Manual;
    const AppStore *s = appStore();
    return s && s->foundMac ? StatusKind::Discovered : StatusKind::Searching;
}

QString PhonePairingEntry::statusText() const
{
    if (m_manualHost)
        return QStringLiteral("Connecting manually to ") + *m_manualHost;
    if (const AppStore *s = appStore(); s && s->foundMac)
        return QStringLiteral("Enter code shown on ") + s->foundMac->name;
    return QStringLiteral("Searching for Mac on Wi-Fi...");
}

QString PhonePairingEntry::addressButtonText() const
{
    return m_manualHost ? QStringLiteral("Change IP: ") + *m_manualHost : QStringLiteral("Connect via IP Address");
}

bool PhonePairingEntry::canWakeMac() const
{
    const AppStore *s = appStore();
    return s && s->macAddress && !s->macAddress->isEmpty();
}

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
        Q_EMIT toastRequested(kNoHostText, QColor::fromRgba(brand::coral), QStringLiteral("warning"));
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
        changed();
        Q_EMIT paired();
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

void PhonePairingEntry::setManualAddress(const QString &text)
{
    const QString trimmed = text.trimmed();
    m_manualHost = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    m_fingerprint.reset(); // a typed address is met on first use
    changed();
}

void PhonePairingEntry::wakeMac()
{
    if (AppStore *s = appStore())
        s->wakeMac();
    Q_EMIT toastRequested(kWakeText, QColor::fromRgba(brand::amber), QStringLiteral("bolt"));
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
