// The link's message table: which store operation handles each message type. A new
// message is one entry in services/protocol.h, one line here and its handler (README.md
// names what it touches on the sending side and in the browser deck).
#include "store/app_store.h"

#include "services/mac_server.h"
#include "services/phone_client.h"
#include "services/protocol.h"

namespace orvane {

// What paired phones send the desktop ("ping" and "pair" are the server's own).
void AppStore::_registerDesktopMessages()
{
    server->handle(MsgType::run, [this](Json m) { return _answerRun(std::move(m)); });
    server->handle(MsgType::getAppIcon, [this](Json m) { return _answerAppIcon(std::move(m)); });
    server->handle(MsgType::requestSync, [this](Json) {
        // The live states follow the decks: a phone that comes later sees the faces at
        // once (a plugin's count, "Plugin missing") rather than at their next change.
        MacServer::Reply reply(deckSyncText());
        if (!liveData.isEmpty())
            reply.messages.append(dumpJson(Msg::liveData(liveData)));
        return MacServer::replyNow(std::move(reply));
    });
    server->handle(MsgType::requestScreenShare, [this](Json) {
        onScreenShareRequest(true);
        return MacServer::replyNow();
    });
    server->handle(MsgType::stopScreenShare, [this](Json) {
        onScreenShareRequest(false);
        return MacServer::replyNow();
    });
    server->handle(MsgType::remoteClick, [this](Json m) { return _remoteClick(std::move(m)); });
    server->handle(MsgType::remoteScroll, [this](Json m) { return _remoteScroll(std::move(m)); });
    server->handle(MsgType::remoteMove, [this](Json m) { return _remoteMove(std::move(m)); });
    server->handle(MsgType::remoteText, [this](Json m) { return _remoteText(std::move(m)); });
}

// What the desktop sends the phone of its own accord (answers to the phone's requests
// are matched by the client).
void AppStore::_registerPhoneMessages()
{
    client->handle(MsgType::hello, [this](const Json &m) { _onHello(readHello(m)); });
    client->handle(MsgType::deckSync, [this](const Json &m) {
        if (auto sync = readDeckSync(m))
            _applyDeckSync(sync->decks, sync->activeDeckId, sync->decksLeftOut, sync->tilesLeftOut);
    });
    client->handle(MsgType::forceDeck, [this](const Json &m) { _onForceDeck(readForceDeck(m)); });
    client->handle(MsgType::liveData, [this](const Json &m) {
        if (auto data = readLiveData(m))
            _onLiveData(*data);
    });
    client->handle(MsgType::screenShareStarted, [this](const Json &m) {
        if (auto started = readScreenShareStarted(m))
            _onScreenShareStarted(started->port);
    });
    client->handle(MsgType::screenShareStopped, [this](const Json &) { _onScreenShareStopped(); });
}

} // namespace orvane
