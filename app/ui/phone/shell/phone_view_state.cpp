#include "ui/phone/shell/phone_view_state.h"

#include <QQuickWindow>
#include <QTimer>
#include <array>

namespace orvane::ui {

namespace {
constexpr std::array<std::pair<PV, const char *>, 5> kNames = {{
    {PV::welcome, "welcome"},
    {PV::pair, "pair"},
    {PV::connected, "connected"},
    {PV::home, "home"},
    {PV::screenShare, "screenShare"},
}};
} // namespace

QString pvName(PV view)
{
    for (const auto &[pv, name] : kNames)
        if (pv == view)
            return QString::fromLatin1(name);
    return QStringLiteral("welcome");
}

std::optional<PV> pvFrom(const QString &name)
{
    for (const auto &[pv, text] : kNames)
        if (name == QLatin1String(text))
            return pv;
    return std::nullopt;
}

std::optional<PV> redirectFor(PV view, bool linkUp)
{
    if (!linkUp && view == PV::home)
        return PV::pair;
    if (linkUp && (view == PV::welcome || view == PV::pair || view == PV::connected))
        return PV::home;
    return std::nullopt;
}

QString screenFor(PV view, bool linkUp)
{
    switch (view) {
    case PV::welcome:
    case PV::pair: return QStringLiteral("welcome");
    case PV::connected: return QStringLiteral("connected");
    case PV::home: return linkUp ? QStringLiteral("home") : QStringLiteral("welcome");
    case PV::screenShare: return QStringLiteral("screenShare");
    }
    return QStringLiteral("welcome");
}

PhoneViewState::PhoneViewState(QObject *parent) : QObject(parent) {}

void PhoneViewState::setLinkUp(bool up)
{
    if (up == m_linkUp)
        return;
    m_linkUp = up;
    Q_EMIT linkUpChanged();
    Q_EMIT screenChanged(); // home shows the pairing entry while the link is down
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

void PhoneViewState::go(const QString &view)
{
    if (const auto pv = pvFrom(view))
        go(*pv);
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
    if (m_pending || !m_shown || !redirectFor(m_view, m_linkUp))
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
    if (const auto next = redirectFor(m_view, m_linkUp))
        go(*next);
}

} // namespace orvane::ui
