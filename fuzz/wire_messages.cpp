// libFuzzer target: every frame a peer can send goes through the readers and the
// record decoders both sides use. Nothing may crash, hang or throw anything but
// the decoders' own DecodeError.
#include "models/deck.h"
#include "models/device.h"
#include "models/settings.h"
#include "services/discovery.h"
#include "services/protocol.h"

#include <QHostAddress>
#include <cstddef>
#include <cstdint>

using namespace orvane;

namespace {
template<typename F>
void tolerant(F &&decode)
{
    try {
        decode();
    } catch (const DecodeError &) {}
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    readDiscoveryDatagram(bytes, QHostAddress(QHostAddress::LocalHost));

    parsePhoneMessage(QString::fromUtf8(bytes));
    auto incoming = parseIncoming(QString::fromUtf8(bytes));
    if (!incoming)
        return 0;
    const Json &msg = incoming->body;
    // Desktop side.
    if (auto pair = readPair(msg)) {
        deviceName(pair->device);
        devicePlatform(pair->device);
    }
    const RunRequest run = readRun(msg);
    tolerant([&] { Tile::fromJson(run.tile); });
    readGetAppIcon(msg);
    readRemoteClick(msg);
    readRemoteScroll(msg);
    readRemoteMove(msg);
    readRemoteText(msg);
    // Phone side.
    readHello(msg);
    readPairResult(msg);
    if (auto sync = readDeckSync(msg))
        for (const Json &deck : sync->decks)
            tolerant([&] { Deck::fromJson(deck); });
    if (auto patch = readDeckPatch(msg))
        for (const Json &deck : patch->decks)
            if (deck.is_object())
                tolerant([&] { Deck::fromJson(deck); });
    readPicture(msg);
    readGetPicture(msg);
    readForceDeck(msg);
    readLiveData(msg);
    readScreenShareStarted(msg);
    readResult(msg);
    readAppIconResult(msg);
    // Stored records share the decoders.
    tolerant([&] { Settings::fromJson(msg); });
    tolerant([&] { Device::fromJson(msg); });
    dumpJson(msg);
    return 0;
}
