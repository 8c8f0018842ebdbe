#include "ui/phone/shell/phone_view_state.h"

#include <QQuickWindow>
#include <QTimer>

namespace orvane::ui {

std::optional<PV> redirectFor(PV view, bool linkUp, bool holdsPairing)
{
    if (!linkUp && !holdsPairing && view == PV::Home)
        return PV::Pair;
    if ((linkUp || holdsPairing) && view == PV::Welcome)
        return PV::Home;
    if (linkUp && view == PV::Connected)
        return PV::Home;
    return std::nullopt;
}

PV screenFor(PV view, bool linkUp, bool holdsPairing)
{
    switch (view) {
    case PV::Welcome:
    case PV::Pair: return PV::Welcome;
    case PV::Home: return linkUp || holdsPairing ? PV::Home : PV::Welcome;
    case PV::Connected:
    case PV::ScreenShare: break;
    }
    return view;
}

PhoneViewState::PhoneViewState(QObject *parent) : QObject(parent) {}

PV PhoneViewState::screen() const { return screenFor(m_view, m_linkUp, m_holdsPairing); }

void PhoneViewState::setLinkUp(bool up)
{
    if (up == m_linkUp)
        return;
    m_linkUp = up;
    Q_EMIT linkUpChanged();
    Q_EMIT screenChanged(); // home shows the pairing entry while the link is down
    detect();
}

void PhoneViewState::setHoldsPairing(bool holds)
{
    if (holds == m_holdsPairing)
        return;
    m_holdsPairing = holds;
    Q_EMIT holdsPairingChanged();
    Q_EMIT screenChanged();
    detect();
}

void PhoneViewState::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
    detect();
}

void PhoneViewState::setWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (m_window)
        // Queued: the frame is done (and on a render thread, back on this one) first.
        connect(m_window, &QQuickWindow::frameSwapped, this, &PhoneViewState::applyPending, Qt::QueuedConnection);
    Q_EMIT windowChanged();
    detect();
}

void PhoneViewState::go(PV view)
{
    if (view == m_view)
        return;
    m_view = view;
    Q_EMIT viewChanged();
    Q_EMIT screenChanged();
    detect();
}

void PhoneViewState::detect()
{
    if (m_pending || !m_shown || !redirectFor(m_view, m_linkUp, m_holdsPairing))
        return;
    m_pending = true;
    if (m_window && m_window->isExposed())
        m_window->update(); // a frame is sure to come
    else
        QTimer::singleShot(0, this, &PhoneViewState::applyPending);
}

void PhoneViewState::applyPending()
{
    if (!m_pending)
        return;
    m_pending = false;
    if (!m_shown)
        return;
    // Read again: the link may have changed back since the frame.
    if (const auto next = redirectFor(m_view, m_linkUp, m_holdsPairing))
        go(*next);
}

} // namespace orvane::ui
