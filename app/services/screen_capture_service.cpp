#include "services/screen_capture_service.h"

#include "channels/channel_names.h"
#include "channels/method_channel.h"

namespace orvane {

namespace {
namespace names = channels::names::screenCapture;
const QString kChannel = names::channel;

// Falls back for a missing key, a null and a value that does not convert, such as the text "abc".
// A zero that is present counts as a value and is returned.
int intOr(const QVariantMap &map, const char *key, int fallback)
{
    const QVariant v = map.value(QLatin1String(key));
    bool ok = false;
    const int value = v.toInt(&ok);
    return v.isValid() && !v.isNull() && ok ? value : fallback;
}
} // namespace

// The base class is initialised first, so the what() text is built from both strings before they
// are moved into the fields.
ScreenCaptureException::ScreenCaptureException(QString errorCode, QString errorMessage)
    : std::runtime_error(("ScreenCaptureException(" + errorCode + "): " + errorMessage).toStdString()),
      code(std::move(errorCode)), message(std::move(errorMessage))
{}

ScreenCaptureService::ScreenCaptureService(channels::ChannelMessenger *messenger) : m_messenger(messenger) {}

namespace {
QVariantMap startArguments(std::optional<int> displayId, const QString &restoreToken,
                           const std::optional<StreamTls> &tls)
{
    QVariantMap args{{QStringLiteral("fps"), 15}, {QStringLiteral("quality"), 60}};
    if (displayId)
        args.insert(QStringLiteral("displayId"), *displayId);
    if (!restoreToken.isEmpty())
        args.insert(QStringLiteral("restoreToken"), restoreToken);
    // Where the key is, never the key: it stays in its owner-only file.
    if (tls) {
        args.insert(QStringLiteral("tlsCertificateFile"), tls->certificateFile);
        args.insert(QStringLiteral("tlsKeyFile"), tls->keyFile);
    }
    return args;
}

// Takes its arguments by value because the coroutine outlives the plain functions that return its
// task: a reference to their temporary maps would dangle after the first suspension. The messenger
// is still a bare pointer and must live until the task ends.
QCoro::Task<> call(channels::ChannelMessenger *messenger, QString method, QVariant argument)
{
    co_await channels::MethodChannel(kChannel, messenger).invokeMethod(method, argument);
}
} // namespace

QCoro::Task<CaptureStart> ScreenCaptureService::startCapture(std::optional<int> displayId, QString restoreToken,
                                                             std::optional<StreamTls> tls)
{
    const QVariantMap args = startArguments(displayId, restoreToken, tls);
    channels::MethodChannel channel(kChannel, m_messenger);
    QVariant answer;
    try {
        answer = co_await channel.invokeMethod(names::startCapture, args);
    } catch (const channels::PlatformError &e) {
        throw ScreenCaptureException(e.code, e.message.isEmpty() ? QString::fromLatin1("Unknown error") : e.message);
    }
    const QVariantMap map = answer.toMap();
    co_return CaptureStart{intOr(map, "port", kScreenSharePort),
                           intOr(map, "width", 1920),
                           intOr(map, "height", 1080),
                           intOr(map, "capture", 0),
                           map.value(QStringLiteral("restoreToken")).toString(),
                           map.value(QStringLiteral("tls")).toBool()};
}

QCoro::Task<> ScreenCaptureService::stopCapture() { return call(m_messenger, names::stopCapture, {}); }

QCoro::Task<CaptureEnd> ScreenCaptureService::waitForCaptureEnd(int capture)
{
    const QVariantMap args{{QStringLiteral("capture"), capture}};
    channels::MethodChannel channel(kChannel, m_messenger);
    const QVariant answer = co_await channel.invokeMethod(names::waitForCaptureEnd, args);
    const QVariantMap map = answer.toMap();
    co_return CaptureEnd{map.value(QStringLiteral("failed")).toBool(), map.value(QStringLiteral("message")).toString()};
}

QCoro::Task<QVariantList> ScreenCaptureService::getDisplays()
{
    const QVariant answer = co_await channels::MethodChannel(kChannel, m_messenger).invokeMethod(names::getDisplays);
    QVariantList displays;
    // An entry that is not a map is kept as an empty map, so the list has as many entries as the
    // host sent.
    for (const QVariant &entry : answer.toList())
        displays.append(entry.toMap());
    co_return displays;
}

QCoro::Task<> ScreenCaptureService::injectClick(int button, double x, double y)
{
    return call(m_messenger, names::injectClick,
                QVariantMap{{QStringLiteral("x"), x}, {QStringLiteral("y"), y}, {QStringLiteral("button"), button}});
}

QCoro::Task<> ScreenCaptureService::injectScroll(double dx, double dy)
{
    return call(m_messenger, names::injectScroll, QVariantMap{{QStringLiteral("dx"), dx}, {QStringLiteral("dy"), dy}});
}

QCoro::Task<> ScreenCaptureService::injectMove(double x, double y)
{
    return call(m_messenger, names::injectMove, QVariantMap{{QStringLiteral("x"), x}, {QStringLiteral("y"), y}});
}

QCoro::Task<> ScreenCaptureService::injectText(QString text)
{
    return call(m_messenger, names::injectText, QVariantMap{{QStringLiteral("text"), text}});
}

QCoro::Task<> ScreenCaptureService::setAllowedViewers(QStringList addresses, int pagePort)
{
    QVariantMap args{{QStringLiteral("addresses"), addresses}};
    if (pagePort > 0)
        args.insert(QStringLiteral("pagePort"), pagePort);
    return call(m_messenger, names::setAllowedViewers, args);
}

} // namespace orvane
