#include "ui/phone/deck/link_notice.h"

#include "ids.h"
#include "services/phone_client.h"
#include "ui/bridge/bridge_follow.h"
#include "ui/bridge/store_bridge.h"

#include <cmath>

namespace orvane::ui {

LinkNoticeText linkNotice(const LinkNoticeInput &in)
{
    if (in.linkUp || !in.holdsPairing)
        return {};
    LinkNoticeText text;
    text.shown = true;
    text.wake = in.canWake ? QStringLiteral("Wake ") + in.words.called : QString();
    if (in.paused) {
        text.paused = true;
        text.title = QStringLiteral("Disconnected");
        text.detail = QStringLiteral("This phone keeps its pairing with %1.").arg(in.words.called);
        text.action = QStringLiteral("Reconnect");
        return text;
    }
    text.title = QStringLiteral("Reconnecting\u2026");
    text.action = QStringLiteral("Try now");
    if (in.otherIdentity) {
        // The phone goes on looking for its own desktop, but a person should know.
        text.detail = kIdentityChanged;
    } else if (in.trying || in.nextTryAt <= 0) {
        text.detail = QStringLiteral("Trying to reach %1\u2026").arg(in.words.called);
    } else {
        const qint64 seconds = qMax<qint64>(1, qint64(std::ceil(double(in.nextTryAt - in.now) / 1000.0)));
        text.detail = QStringLiteral("%1 is out of reach. Next try in %2 s").arg(in.words.called).arg(seconds);
        // The name starts the sentence.
        if (!text.detail.isEmpty())
            text.detail[0] = text.detail[0].toUpper();
    }
    return text;
}

LinkNotice::LinkNotice(QObject *parent) : QObject(parent)
{
    m_tick.setInterval(250);
    connect(&m_tick, &QTimer::timeout, this, &LinkNotice::refresh);
}

StoreBridge *LinkNotice::bridge() const { return m_bridge; }

void LinkNotice::setBridge(StoreBridge *bridge)
{
    if (followBridge(m_bridge, bridge, this, &LinkNotice::refresh))
        refresh();
}

void LinkNotice::refresh()
{
    LinkNoticeInput in;
    if (bridge()) {
        in.linkUp = bridge()->linkUp();
        in.holdsPairing = bridge()->holdsPairing();
        in.paused = bridge()->linkPaused();
        in.trying = bridge()->resumeTrying();
        in.nextTryAt = bridge()->nextResumeAt();
        in.now = _now();
        in.canWake = bridge()->canWakeDesktop();
        in.otherIdentity = bridge()->pairingNotice() == kIdentityChanged;
        in.words = bridge()->desktopWords();
    }
    const LinkNoticeText next = linkNotice(in);
    // The countdown runs only while there is one to show.
    const bool counting = next.shown && !next.paused && !in.otherIdentity && !in.trying && in.nextTryAt > 0;
    if (counting && !m_tick.isActive())
        m_tick.start();
    else if (!counting)
        m_tick.stop();
    if (next == m_text)
        return;
    m_text = next;
    Q_EMIT changed();
}

void LinkNotice::act()
{
    if (bridge())
        bridge()->reconnectPhone();
}

QString LinkNotice::wakeDesktop()
{
    if (!bridge())
        return {};
    bridge()->wakeDesktop();
    return QStringLiteral("Sent Magic Packet to wake %1!").arg(bridge()->desktopWords().called);
}

} // namespace orvane::ui
