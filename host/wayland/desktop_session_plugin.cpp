#include "host/wayland/desktop_session_plugin.h"

#include "host/plugins/plugin_handler.h"
#include "host/wayland/kwin_front_app_watch.h"
#include "host/wayland/portal_request.h"
#include "host/wayland/portal_session.h"
#include "host/wayland/wlr_toplevel_watch.h"
#include "logging.h"

#include <QDebug>
#include <QFile>
#include <QUrl>

namespace orvane::host {

namespace names = channels::names::desktopSession;

namespace {
constexpr quint32 kShiftL = 0xffe1;
const QString kScreenshotPortal = QStringLiteral("org.freedesktop.portal.Screenshot");
} // namespace

DesktopSessionPlugin::DesktopSessionPlugin(DesktopKind kind, QObject *parent)
    : QObject(parent), m_kind(kind), m_bus(QDBusConnection::sessionBus())
{
    if (m_kind == DesktopKind::wlroots) {
        m_toplevels = std::make_unique<WlrToplevelWatch>(m_link);
        connect(&m_link, &WaylandLink::lost, this, [this] { m_virtual.forget(); });
    }
    if (m_kind == DesktopKind::kde)
        m_kwin = std::make_unique<KWinFrontAppWatch>(m_bus);
}

DesktopSessionPlugin::~DesktopSessionPlugin() = default;

DesktopSessionPlugin *DesktopSessionPlugin::registerWith(channels::ChannelMessenger &messenger, QObject *owner)
{
    auto *plugin = new DesktopSessionPlugin(currentDesktopKind(), owner);
    routeChannelTo(messenger, channelName, plugin);
    return plugin;
}

void DesktopSessionPlugin::handle(const QString &method, const QVariant &argument, channels::MethodResult result)
{
    if (m_kind == DesktopKind::x11)
        result.notImplemented();
    else if (method == names::getFrontApp)
        frontApp(std::move(result));
    else if (method == names::pressKeys)
        pressKeys(argument, std::move(result));
    else if (method == names::takeScreenshot)
        takeScreenshot(argument, std::move(result));
    else
        result.notImplemented();
}

void DesktopSessionPlugin::frontApp(channels::MethodResult result)
{
    std::optional<QString> appId;
    if (m_toplevels)
        appId = m_toplevels->activeAppId();
    if (m_kwin) {
        m_kwin->start();
        if (m_kwin->state() != KWinFrontAppWatch::State::failed)
            appId = m_kwin->activeAppId(); // "" while the script loads
    }
    static bool told = false;
    if (!appId && !std::exchange(told, true))
        qCInfo(lcHost).noquote() << QStringLiteral("This desktop (%1) does not tell which application is in front")
                                        .arg(QLatin1String(desktopKindName(m_kind)));
    result.success(QVariantMap{{names::available, appId.has_value()}, {names::appId, appId.value_or(QString())}});
}

void DesktopSessionPlugin::pressKeys(const QVariant &argument, channels::MethodResult result)
{
    QList<quint32> keysyms;
    for (const QVariant &v : argument.toMap().value(names::keysyms).toList()) {
        bool ok = false;
        const qlonglong keysym = v.toLongLong(&ok);
        if (ok && keysym > 0 && keysym <= 0x1ffffff)
            keysyms.append(quint32(keysym));
    }
    if (keysyms.isEmpty() || keysyms.size() > kMaxKeysPerCall) {
        result.error(QStringLiteral("BAD_ARGUMENT"), QStringLiteral("no keys to press"));
        return;
    }
    if (m_kind == DesktopKind::wlroots) {
        pressVirtualKeys(keysyms, std::move(result));
        return;
    }
    if (m_waitingKeys.size() >= kMaxWaitingCalls) {
        result.error(QStringLiteral("BUSY"), QStringLiteral("the desktop's remote-keyboard dialog is still open"));
        return;
    }
    m_waitingKeys.append({keysyms, std::move(result)});
    if (m_keyboardReady) {
        sendWaitingKeys();
        return;
    }
    if (m_keyboard)
        return; // its dialog is open
    m_keyboard = std::make_unique<PortalShareSession>(m_bus);
    connect(m_keyboard.get(), &PortalShareSession::ready, this, &DesktopSessionPlugin::onKeyboardReady);
    connect(m_keyboard.get(), &PortalShareSession::failed, this, &DesktopSessionPlugin::onKeyboardFailed);
    connect(m_keyboard.get(), &PortalShareSession::closed, this, [this] {
        // The desktop ended it (the user's "stop"): the next key asks again.
        m_keyboardReady = false;
        m_keyboard.release()->deleteLater();
    });
    m_keyboard->startKeyboard();
}

void DesktopSessionPlugin::pressVirtualKeys(const QList<quint32> &keysyms, channels::MethodResult result)
{
    bool created = false;
    if (!m_virtual.ensure(&created)) {
        result.notImplemented(); // no virtual keyboard here: the actions try wtype
        return;
    }
    quint32 modifiers = 0;
    for (quint32 keysym : keysyms.first(keysyms.size() - 1)) {
        switch (keysym) {
        case 0xffe1: modifiers |= WlrVirtualInput::kShiftMask; break;
        case 0xffe3: modifiers |= WlrVirtualInput::kControlMask; break;
        case 0xffe9: modifiers |= WlrVirtualInput::kAltMask; break;
        case 0xffeb: modifiers |= WlrVirtualInput::kSuperMask; break;
        }
    }
    auto press = [this, modifiers, key = keysyms.last(), result] {
        m_virtual.pressCombo(modifiers, key);
        result.success(true);
    };
    // A new device's first events are lost: it settles first.
    if (created)
        QTimer::singleShot(WlrVirtualInput::kSettleTime, this, press);
    else
        press();
}

void DesktopSessionPlugin::onKeyboardReady()
{
    m_keyboardReady = true;
    m_keyboard->keysym(kShiftL, true);
    m_keyboard->keysym(kShiftL, false);
    QTimer::singleShot(kFirstKeyWait, this, &DesktopSessionPlugin::sendWaitingKeys);
}

void DesktopSessionPlugin::onKeyboardFailed(const QString &code, const QString &detail)
{
    qCWarning(lcHost).noquote() << QStringLiteral("Remote keyboard for tiles: ") + detail;
    const QString message = code == QLatin1String("SHARE_REFUSED")
        ? QStringLiteral("the desktop's remote-desktop dialog was refused: run the tile again and allow the "
                         "keyboard (\"Allow remote interaction\")")
        : QStringLiteral("this desktop offers no remote keyboard (install xdg-desktop-portal with its GNOME or "
                         "KDE portal)");
    for (KeyCall &call : m_waitingKeys)
        call.result.error(QStringLiteral("PERMISSION_DENIED"), message);
    m_waitingKeys.clear();
    m_keyboardReady = false;
    m_keyboard.release()->deleteLater();
}

void DesktopSessionPlugin::sendWaitingKeys()
{
    if (!m_keyboardReady || !m_keyboard)
        return;
    for (KeyCall &call : m_waitingKeys) {
        for (quint32 keysym : call.keysyms)
            m_keyboard->keysym(keysym, true);
        for (auto k = call.keysyms.crbegin(); k != call.keysyms.crend(); ++k)
            m_keyboard->keysym(*k, false);
        call.result.success(true);
    }
    m_waitingKeys.clear();
}

void DesktopSessionPlugin::takeScreenshot(const QVariant &argument, channels::MethodResult result)
{
    const QString path = argument.toMap().value(names::path).toString();
    if (path.isEmpty()) {
        result.error(QStringLiteral("BAD_ARGUMENT"), QStringLiteral("no path"));
        return;
    }
    const QVariantMap options{{QStringLiteral("interactive"), false}, {QStringLiteral("modal"), false}};
    PortalRequest::call(m_bus, kScreenshotPortal, QStringLiteral("Screenshot"), {QString()}, options, kScreenshotLimit,
                        this, [path, result](uint response, const QVariantMap &results, const QString &error) {
                            const QUrl uri(results.value(QStringLiteral("uri")).toString());
                            if (response != PortalRequest::success || !uri.isLocalFile()) {
                                result.error(QStringLiteral("SCREENSHOT_FAILED"),
                                             response == PortalRequest::noResponse
                                                 ? error
                                                 : QStringLiteral("the portal answered %1").arg(response));
                                return;
                            }
                            // The portal saves where it likes (Pictures); the tile's file name and folder rule.
                            const QString saved = uri.toLocalFile();
                            QFile::remove(path);
                            if (!QFile::rename(saved, path) && !QFile::copy(saved, path)) {
                                result.error(QStringLiteral("SCREENSHOT_FAILED"),
                                             QStringLiteral("cannot move ") + saved);
                                return;
                            }
                            QFile::remove(saved);
                            result.success(true);
                        });
}

} // namespace orvane::host
