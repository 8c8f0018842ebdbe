// Screen share: starting and stopping the host's capture, telling the phones,
// injecting their remote input; on the phone, following the desktop's share.
#include "store/app_store.h"

#include "logging.h"
#include "models/json.h"
#include "services/mac_server.h"
#include "services/phone_client.h"
#include "services/protocol.h"
#include "store/preferences_store.h"

#include <QDebug>

namespace orvane {

namespace {
// The system's token that lets the next share skip its screen chooser (a Wayland portal's).
const QString kShareRestoreKey = QStringLiteral("orvane.screenShare.restoreToken");
} // namespace

// A failed query is logged and leaves the earlier list in place. The first display is preselected
// only while none is chosen, so a refresh does not override the user's choice.
QCoro::Task<> AppStore::refreshDisplays()
{
    if (!isMac)
        co_return;
    QPointer<AppStore> self(this);
    try {
        QVariantList list = co_await screenCapture.getDisplays();
        // The store can be destroyed during any wait in these coroutines, so the guarded pointer
        // is tested before a member is touched again.
        if (!self)
            co_return;
        displays = list;
        if (!selectedDisplayId && !displays.isEmpty())
            selectedDisplayId = displays.first().toMap().value(QString::fromLatin1("id")).toInt();
        announce();
    } catch (const std::exception &e) {
        qCWarning(lcStore).noquote() << QString::fromLatin1("Failed to fetch displays: ") + QString::fromUtf8(e.what());
    }
}

QCoro::Task<> AppStore::_startScreenShare()
{
    if (!isMac)
        co_return;
    QPointer<AppStore> self(this);
    CaptureStart started;
    try {
        std::optional<StreamTls> tls;
        if (!m_identity.keyFile().isEmpty())
            tls = StreamTls{m_identity.certificateFile(), m_identity.keyFile()};
        started = co_await screenCapture.startCapture(selectedDisplayId,
                                                      m_prefs->getString(kShareRestoreKey).value_or(QString()), tls);
    } catch (const std::exception &e) {
        qCWarning(lcStore).noquote() << QString::fromLatin1("ScreenShare start failed: ") + QString::fromUtf8(e.what());
        throw;
    }
    if (!self)
        co_return;
    // Each token works once: the newest is kept for the next share.
    if (!started.restoreToken.isEmpty() && m_prefs->getString(kShareRestoreKey) != started.restoreToken)
        m_prefs->setStringNow(kShareRestoreKey, started.restoreToken);
    isSharingScreen = true;
    shareCapture = started.capture;
    if (server)
        server->broadcast(dumpJson(Msg::screenShareStarted(started.port, started.width, started.height, started.tls)));
    announce();
    _followScreenShare(started.capture);
}

void AppStore::_followScreenShare(int capture)
{
    // Started without waiting; the store may be gone by the time the capture ends.
    auto follow = [](QPointer<AppStore> self, ScreenCaptureService *service, int number) -> QCoro::Task<> {
        CaptureEnd end;
        try {
            end = co_await service->waitForCaptureEnd(number);
        } catch (const std::exception &) {
            co_return; // a host that cannot tell: the share ends when it is stopped
        }
        // A stopped or replaced capture was ended here already.
        if (!self || !end.failed || !self->isSharingScreen || self->shareCapture != number)
            co_return;
        qCWarning(lcStore).noquote() << QString::fromLatin1("ScreenShare ended: ") + end.message;
        self->isSharingScreen = false;
        if (self->server)
            self->server->broadcast(dumpJson(Msg::screenShareStopped()));
        self->announce();
    };
    follow(this, &screenCapture, capture);
}

// If stopping throws, the flag stays set and no phone is told that the share ended. Unlike the
// start, nothing is logged here; that is left to the caller.
QCoro::Task<> AppStore::_stopScreenShare()
{
    if (!isMac)
        co_return;
    QPointer<AppStore> self(this);
    co_await screenCapture.stopCapture();
    if (!self)
        co_return;
    isSharingScreen = false;
    if (server)
        server->broadcast(dumpJson(Msg::screenShareStopped()));
    announce();
}

QCoro::Task<> AppStore::toggleScreenShare()
{
    if (isSharingScreen)
        co_await _stopScreenShare();
    else
        co_await _startScreenShare();
}

// The display is handed over only when a capture starts, so a running share is stopped and started
// again. The phones then see a stop followed by a start with the new port and size. Without a
// running share, the choice waits for the next start.
QCoro::Task<> AppStore::setSelectedDisplay(int id)
{
    QPointer<AppStore> self(this);
    selectedDisplayId = id;
    announce();
    if (isSharingScreen) {
        co_await _stopScreenShare();
        if (self)
            co_await _startScreenShare();
    }
}

void AppStore::onScreenShareRequest(bool wanted)
{
    // Started without waiting: a failed start is only written to the console.
    auto run = [](QPointer<AppStore> self, bool start) -> QCoro::Task<> {
        // The lambda captures nothing and takes its values as parameters, which are copied into
        // the coroutine. The lambda object itself is gone when the outer function returns, while
        // the coroutine may still be waiting, so captures would dangle.
        try {
            if (self && start)
                co_await self->_startScreenShare();
            else if (self)
                co_await self->_stopScreenShare();
        } catch (const std::exception &e) {
            // A failed start was already logged by _startScreenShare; logging it here would report
            // it twice.
            if (!start)
                qCWarning(lcStore).noquote()
                    << QString::fromLatin1("ScreenShare stop failed: ") + QString::fromUtf8(e.what());
        }
    };
    run(this, wanted);
}

namespace {
// Remote input is never answered; a failed injection is only logged.
QCoro::Task<MacServer::Reply> logFailure(QCoro::Task<> injection)
{
    try {
        // An exception held in the injection's task comes out at this await, which is why the
        // await has to be inside the try.
        co_await injection;
    } catch (const std::exception &e) {
        qCWarning(lcStore).noquote() << QString::fromLatin1("Remote input failed: ") + QString::fromUtf8(e.what());
    }
    co_return std::nullopt;
}
} // namespace

// A message that does not decode injects nothing and gets the immediate reply. Scroll and move
// below follow the same pattern.
QCoro::Task<MacServer::Reply> AppStore::_remoteClick(Json message)
{
    if (auto click = readRemoteClick(message))
        return logFailure(screenCapture.injectClick(click->button, click->x, click->y));
    return MacServer::replyNow();
}

QCoro::Task<MacServer::Reply> AppStore::_remoteScroll(Json message)
{
    if (auto scroll = readRemoteScroll(message))
        return logFailure(screenCapture.injectScroll(scroll->dx, scroll->dy));
    return MacServer::replyNow();
}

QCoro::Task<MacServer::Reply> AppStore::_remoteMove(Json message)
{
    if (auto move = readRemoteMove(message))
        return logFailure(screenCapture.injectMove(move->x, move->y));
    return MacServer::replyNow();
}

QCoro::Task<MacServer::Reply> AppStore::_remoteText(Json message)
{
    // Empty text is treated like a message that does not decode, so the capture service is not
    // called for it.
    if (auto text = readRemoteText(message); text && !text->isEmpty())
        return logFailure(screenCapture.injectText(*text));
    return MacServer::replyNow();
}

void AppStore::_updateStreamViewers()
{
    if (!isMac || !server)
        return;
    // The browser deck is served on the link port: its pages may read the stream.
    auto update = [](ScreenCaptureService *service, QStringList addresses, int pagePort) -> QCoro::Task<> {
        try {
            co_await service->setAllowedViewers(addresses, pagePort);
        } catch (const std::exception &e) {
            qCWarning(lcStore).noquote() << QString::fromLatin1("Failed to update stream viewers: ")
                    + QString::fromUtf8(e.what());
        }
    };
    update(&screenCapture, server->pairedPeerAddresses(), serverPort);
}

// Only asks. The viewing flag changes when the desktop reports a started share through
// _onScreenShareStarted.
void AppStore::requestScreenShare()
{
    if (!isMac && client)
        client->_send(Msg::requestScreenShare());
}

void AppStore::stopPhoneScreenShare()
{
    // Cleared without waiting for the desktop, so the view closes at once even when the link is
    // gone.
    isViewingScreen = false;
    if (!isMac && client)
        client->_send(Msg::stopScreenShare());
    announce();
}

void AppStore::sendRemoteClick(double x, double y, int button) { _sendRemoteInput(Msg::remoteClick(x, y, button)); }

void AppStore::sendRemoteScroll(double dx, double dy) { _sendRemoteInput(Msg::remoteScroll(dx, dy)); }

void AppStore::sendRemoteText(const QString &text) { _sendRemoteInput(Msg::remoteText(text)); }

void AppStore::_sendRemoteInput(const Json &message)
{
    if (!isMac && client && connectionStatus == ConnectionStatus::connected)
        client->_send(message);
}

void AppStore::_onScreenShareStarted(int port, bool tls)
{
    screenSharePort = port;
    screenShareTls = tls;
    isViewingScreen = true;
    announce();
}

void AppStore::_onScreenShareStopped()
{
    isViewingScreen = false;
    announce();
}

} // namespace orvane
