#include "ui/desktop/pairing/pairing_code_state.h"

#include "ids.h"
#include "ui/desktop/pairing/pairing_view.h"
#include "ui/bridge/store_bridge.h"

namespace orvane::ui {

PairingCodeState::PairingCodeState(QObject *parent) : QObject(parent)
{
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &PairingCodeState::changed);
}

PairingCodeState::~PairingCodeState() { close(); }

void PairingCodeState::setBridge(StoreBridge *bridge)
{
    if (bridge == m_bridge)
        return;
    close();
    if (m_bridge)
        disconnect(m_bridge, nullptr, this, nullptr);
    m_bridge = bridge;
    if (m_bridge)
        connect(m_bridge, &StoreBridge::stateChanged, this, &PairingCodeState::onStoreChanged);
    if (m_complete)
        open();
    Q_EMIT bridgeChanged();
    Q_EMIT changed();
}

void PairingCodeState::componentComplete()
{
    m_complete = true;
    open();
}

void PairingCodeState::open()
{
    if (m_open || !m_bridge)
        return;
    m_open = true;
    m_openedAt = _now();
    m_bridge->pairingViewOpened();
    m_tick.start();
    if (!hasCode())
        askForCodeSoon();
}

void PairingCodeState::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_tick.stop();
    if (m_bridge)
        m_bridge->pairingViewClosed();
}

void PairingCodeState::onStoreChanged()
{
    if (m_open && m_renewWhenMissing && !hasCode())
        askForCodeSoon();
    Q_EMIT changed();
}

// After the current frame: the view is drawn before the store changes under it.
void PairingCodeState::askForCodeSoon()
{
    QTimer::singleShot(0, this, [this] {
        if (m_open && m_bridge && !hasCode())
            m_bridge->generatePairingCode();
    });
}

bool PairingCodeState::hasCode() const { return m_bridge && !m_bridge->pairingCode().isEmpty(); }

int PairingCodeState::secondsLeft() const
{
    return m_bridge ? pairingSecondsLeft(hasCode(), m_bridge->pairingExpiresAt(), _now()) : 0;
}

bool PairingCodeState::expired() const
{
    return m_bridge && pairingExpired(hasCode(), m_bridge->pairingExpiresAt(), _now());
}

QString PairingCodeState::codeDisplay() const
{
    return hasCode() ? pairingCodeDisplay(m_bridge->pairingCode(), expired()) : QString();
}

QString PairingCodeState::codeSpoken() const
{
    if (!hasCode())
        return {};
    return expired() ? QStringLiteral("Code expired") : m_bridge->pairingCode();
}

QString PairingCodeState::countdownText() const
{
    if (!hasCode())
        return {};
    return expired() ? QStringLiteral("Code expired \u2014 generate a new one")
                     : QStringLiteral("Expires in %1s").arg(secondsLeft());
}

QString PairingCodeState::qrText() const { return hasCode() && !expired() ? m_bridge->pairingPayload() : QString(); }

QString PairingCodeState::browserLink() const
{
    if (qrText().isEmpty())
        return {};
    return browserDeckLink(m_bridge->wifiIp(), m_bridge->serverPort(), m_bridge->pairingCode());
}

QString PairingCodeState::browserAddress() const
{
    const QString link = browserLink();
    return link.left(link.indexOf(QLatin1Char('#')));
}

QString PairingCodeState::browserSecureAddress() const
{
    const QString plain = browserAddress();
    if (plain.isEmpty() || m_bridge->verificationText().isEmpty())
        return {};
    return QStringLiteral("https") + plain.mid(4);
}

bool PairingCodeState::waiting() const { return !expired() && qrText().isEmpty(); }

} // namespace orvane::ui

namespace orvane::ui {

bool PairingCodeState::checkHintShown() const
{
    return m_open && m_bridge && !m_bridge->linkUp() && _now() - m_openedAt >= m_hintAfterMs;
}

} // namespace orvane::ui
