#include "host/wayland/kwin_front_app_watch.h"

#include "logging.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>

namespace orvane::host {

namespace {
const QString kKWin = QStringLiteral("org.kde.KWin");
const QString kScriptingPath = QStringLiteral("/Scripting");
const QString kScripting = QStringLiteral("org.kde.kwin.Scripting");
constexpr int kCallLimitMs = 5000;

QDBusMessage scriptingCall(const char *method, const QVariantList &arguments = {})
{
    QDBusMessage m = QDBusMessage::createMethodCall(kKWin, kScriptingPath, kScripting, QLatin1String(method));
    m.setArguments(arguments);
    return m;
}
} // namespace

KWinFrontAppWatch::KWinFrontAppWatch(QDBusConnection bus, QObject *parent) : QObject(parent), m_bus(std::move(bus)) {}

KWinFrontAppWatch::~KWinFrontAppWatch()
{
    if (m_started && m_state != State::failed)
        m_bus.call(scriptingCall("unloadScript", {kPluginName}), QDBus::NoBlock);
    m_bus.unregisterObject(kObjectPath);
}

QByteArray KWinFrontAppWatch::scriptFor(const QString &service)
{
    // KWin 6 names them windowActivated / activeWindow, KWin 5 clientActivated / activeClient.
    return "function report(w) {\n"
           "    var id = w ? (w.desktopFileName || String(w.resourceClass || \"\")) : \"\";\n"
           "    callDBus(\""
        + service.toUtf8() + "\", \"" + kObjectPath.toUtf8()
        + "\", \"io.github.orvane.FrontApp\", \"activated\", id);\n"
          "}\n"
          "var activated = workspace.windowActivated || workspace.clientActivated;\n"
          "activated.connect(report);\n"
          "report(workspace.activeWindow !== undefined ? workspace.activeWindow : workspace.activeClient);\n";
}

void KWinFrontAppWatch::start()
{
    if (std::exchange(m_started, true))
        return;
    if (!m_bus.isConnected())
        return fail(QStringLiteral("no D-Bus session bus"));
    if (!m_bus.registerObject(kObjectPath, this, QDBusConnection::ExportScriptableSlots))
        return fail(QStringLiteral("cannot offer ") + kObjectPath);
    if (!m_script.open() || m_script.write(scriptFor(m_bus.baseService())) < 0 || !m_script.flush())
        return fail(QStringLiteral("cannot write the script"));
    // A copy a previous run left loaded keeps the name: unloaded first, whatever it answers.
    auto *unloaded = new QDBusPendingCallWatcher(
        m_bus.asyncCall(scriptingCall("unloadScript", {kPluginName}), kCallLimitMs), this);
    connect(unloaded, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *u) {
        u->deleteLater();
        load();
    });
}

void KWinFrontAppWatch::load()
{
    auto *watcher = new QDBusPendingCallWatcher(
        m_bus.asyncCall(scriptingCall("loadScript", {m_script.fileName(), kPluginName}), kCallLimitMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<int> id = *w;
        if (id.isError() || id.value() < 0)
            return fail(id.isError() ? id.error().message() : QStringLiteral("KWin refused the script"));
        auto *started = new QDBusPendingCallWatcher(m_bus.asyncCall(scriptingCall("start"), kCallLimitMs), this);
        connect(started, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *s) {
            s->deleteLater();
            if (s->isError())
                return fail(s->error().message());
            m_state = State::running;
        });
    });
}

void KWinFrontAppWatch::fail(const QString &why)
{
    m_state = State::failed;
    qCWarning(lcHost).noquote() << QStringLiteral("Following the front application through KWin failed: ") + why;
}

void KWinFrontAppWatch::activated(const QString &appId)
{
    // Anyone on the session bus can call here: only KWin's word counts.
    const QString kwin = m_bus.interface() ? m_bus.interface()->serviceOwner(kKWin).value() : QString();
    if (!calledFromDBus() || kwin.isEmpty() || message().service() != kwin)
        return;
    m_appId = appId.left(kMaxAppIdLength);
}

} // namespace orvane::host
