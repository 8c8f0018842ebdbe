// Screen share: starting and stopping the host's capture, telling the phones,
// injecting their remote input; on the phone, following the desktop's share.
#include "store/app_store.h"

#include "models/json.h"
#include "services/mac_server.h"
#include "services/phone_client.h"
#include "services/protocol.h"

#include <QDebug>

namespace orvane {

QCoro::Task<> AppStore::refreshDisplays()
{
    if (!isMac)
        co_return;
    QPointer<AppStore> self(this);
    try {
        QVariantList list = co_await screenCapture.getDisplays();
        if (!self)
            co_return;
        displays = list;
        if (!selectedDisplayId && !displays.isEmpty())
            selectedDisplayId = displays.first().toMap().value(QString::fromLatin1("id")).toInt();
        announce();
    } catch (const std::exception &e) {
        qWarning().noquote() << QString::fromLatin1("Failed to fetch displays: ") + QString::fromUtf8(e.what());
    }
}

QCoro::Task<> AppStore::_startScreenShare()
{
    if (!isMac)
        co_return;
    QPointer<AppStore> self(this);
    CaptureStart started;
    try {
        started = co_await screenCapture.startCapture(selectedDisplayId);
    } catch (const std::exception &e) {
        qWarning().noquote() << QString::fromLatin1("ScreenShare start failed: ") + QString::fromUtf8(e.what());
        throw;
    }
    if (!self)
        co_return;
    isSharingScreen = true;
    if (server)
        server->broadcast(dumpJson(Msg::screenShareStarted(started.port, started.width, started.height)));
    announce();
}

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
        try {
            if (self && start)
                co_await self->_startScreenShare();
            else if (self)
                co_await self->_stopScreenShare();
        } catch (const std::exception &e) {
            if (!start)
                qWarning().noquote() << QString::fromLatin1("ScreenShare stop failed: ") + QString::fromUtf8(e.what());
        }
    };
    run(this, wanted);
}

QCoro::Task<> AppStore::_handleRemoteInput(Json message)
{
    if (!isMac)
        co_return;
    const QString type = textOf(message, "type", QString());
    try {
        if (type == QLatin1String("remoteClick")) {
            if (auto click = readRemoteClick(message))
                co_await screenCapture.injectClick(click->button, click->x, click->y);
        } else if (type == QLatin1String("remoteScroll")) {
            if (auto scroll = readRemoteScroll(message))
                co_await screenCapture.injectScroll(scroll->dx, scroll->dy);
        } else if (type == QLatin1String("remoteMove")) {
            if (auto move = readRemoteMove(message))
                co_await screenCapture.injectMove(move->x, move->y);
        } else if (type == QLatin1String("remoteText")) {
            if (auto text = readRemoteText(message); text && !text->isEmpty())
                co_await screenCapture.injectText(*text);
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << QString::fromLatin1("Remote input failed: ") + QString::fromUtf8(e.what());
    }
}

void AppStore::_updateStreamViewers()
{
    if (!isMac || !server)
        return;
    auto update = [](ScreenCaptureService *service, QStringList addresses) -> QCoro::Task<> {
        try {
            co_await service->setAllowedViewers(addresses);
        } catch (const std::exception &e) {
            qWarning().noquote() << QString::fromLatin1("Failed to update stream viewers: ") + QString::fromUtf8(e.what());
        }
    };
    update(&screenCapture, server->pairedPeerAddresses());
}

void AppStore::requestScreenShare()
{
    if (!isMac && client)
        client->_send(Msg::requestScreenShare());
}

void AppStore::stopPhoneScreenShare()
{
    isViewingScreen = false;
    if (!isMac && client)
        client->_send(Msg::stopScreenShare());
    announce();
}

void AppStore::requestRemoteInput(const Json &message)
{
    if (!isMac && client && connectionStatus == QLatin1String("connected"))
        client->_send(message);
}

void AppStore::_onScreenShareStarted(int port, int width, int height)
{
    screenSharePort = port;
    isViewingScreen = true;
    announce();
}

void AppStore::_onScreenShareStopped()
{
    isViewingScreen = false;
    announce();
}

} // namespace orvane
