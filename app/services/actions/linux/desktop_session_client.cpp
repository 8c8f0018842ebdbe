#include "services/actions/linux/desktop_session_client.h"

#include "channels/channel_names.h"

namespace orvane {

namespace names = channels::names::desktopSession;

DesktopSessionClient::DesktopSessionClient(channels::ChannelMessenger *messenger)
    : m_channel(QString(names::channel), messenger)
{}

QCoro::Task<std::optional<QString>> DesktopSessionClient::frontApp() const
{
    try {
        const QVariantMap answer = (co_await m_channel.invokeMethod(names::getFrontApp)).toMap();
        if (answer.value(names::available).toBool())
            co_return answer.value(names::appId).toString();
    } catch (const std::exception &) {
        // No host, or it could not ask: the same as a desktop that does not tell.
    }
    co_return std::nullopt;
}

namespace {
QString reasonOf(const std::exception &e)
{
    if (auto *platform = dynamic_cast<const channels::PlatformError *>(&e))
        return platform->message;
    return QStringLiteral("this desktop offers no way to do it");
}
} // namespace

QCoro::Task<DesktopSessionClient::KeysAnswer> DesktopSessionClient::pressKeys(QList<quint32> keysyms) const
{
    QVariantList list;
    for (quint32 keysym : keysyms)
        list.append(qlonglong(keysym));
    QVariantMap argument;
    argument.insert(names::keysyms, list);
    try {
        co_await m_channel.invokeMethod(names::pressKeys, argument);
    } catch (const channels::PlatformError &e) {
        co_return KeysAnswer{KeysAnswer::refused, e.message};
    } catch (const std::exception &) {
        co_return KeysAnswer{KeysAnswer::unavailable, {}};
    }
    co_return KeysAnswer{KeysAnswer::sent, {}};
}

QCoro::Task<QString> DesktopSessionClient::takeScreenshot(QString path) const
{
    QVariantMap argument;
    argument.insert(names::path, path);
    try {
        co_await m_channel.invokeMethod(names::takeScreenshot, argument);
    } catch (const std::exception &e) {
        co_return reasonOf(e);
    }
    co_return QString();
}

} // namespace orvane
