#include "services/protocol.h"

#include "models/picture_ref.h"

#include "models/bounded_text.h"

namespace orvane {

namespace {
// Tokens are 43 characters; anything much longer is not one.
constexpr qsizetype kMaxTokenLength = 256;

std::optional<QString> boundedName(std::optional<QString> text)
{
    if (text)
        text = boundedText(*text, kMaxNameLength);
    return text;
}

Json typed(QLatin1String type)
{
    Json j = Json::object();
    j["type"] = std::string(type.data(), size_t(type.size()));
    return j;
}

Json macObject(const QString &name, const std::optional<QString> &address, const QString &desktopId = {},
               const QString &os = {})
{
    Json mac = Json::object();
    mac["name"] = toStd(name);
    if (address)
        mac["macAddress"] = toStd(*address);
    if (!desktopId.isEmpty())
        mac["id"] = toStd(desktopId);
    if (!os.isEmpty())
        mac["os"] = toStd(os);
    return mac;
}

// The pointer refers into obj, so it holds only as long as obj lives and is not changed.
const Json *present(const Json &obj, const char *key)
{
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        return nullptr;
    return &*it;
}

// nullopt: present but not a number; otherwise the value or the fallback.
std::optional<double> strictNumber(const Json &obj, const char *key, double fallback)
{
    const Json *v = present(obj, key);
    if (!v)
        return fallback;
    // Whole numbers pass too: 1 is read as 1.0, but the text "1" gives nullopt.
    if (!v->is_number())
        return std::nullopt;
    return v->get<double>();
}

// nullopt: present but not an integer; otherwise the value or the fallback.
std::optional<int> strictInt(const Json &obj, const char *key, int fallback)
{
    const Json *v = present(obj, key);
    if (!v)
        return fallback;
    // The JSON form decides, not the value: 2 is accepted, while 2.0 parses as a floating-point
    // number and gives nullopt.
    if (!v->is_number_integer())
        return std::nullopt;
    return v->get<int>();
}
} // namespace

namespace Msg {
Json hello(const QString &macName, const std::optional<QString> &macAddress, const QString &desktopId,
           const QString &os)
{
    Json j = typed(MsgType::hello);
    j["mac"] = macObject(macName, macAddress, desktopId, os);
    return j;
}

// Unlike hello, this leaves the desktop's id out of "mac". The token sits at the top level, where
// readPairResult looks for it.
Json pairResult(bool ok, const std::optional<QString> &error, const QString &macName,
                const std::optional<QString> &macAddress, const std::optional<QString> &resumeToken)
{
    Json j = typed(MsgType::pairResult);
    j["ok"] = ok;
    if (error)
        j["error"] = toStd(*error);
    j["mac"] = macObject(macName, macAddress);
    if (resumeToken)
        j["token"] = toStd(*resumeToken);
    return j;
}

Json deckSync(const QList<Deck> &decks, const QString &activeDeckId)
{
    Json j = typed(MsgType::deckSync);
    j["decks"] = decksToJson(decks);
    j["activeDeckId"] = toStd(activeDeckId);
    return j;
}

QString deckSyncText(const QString &decksJson, const QString &activeDeckId, const QString &digest)
{
    Json tail = Json::object();
    tail["activeDeckId"] = toStd(activeDeckId);
    if (!digest.isEmpty())
        tail["digest"] = toStd(digest);
    const QString rest = dumpJson(tail); // {"activeDeckId":"…"}
    QString text = QLatin1String("{\"type\":\"") + MsgType::deckSync + QLatin1String("\",\"decks\":");
    text.reserve(text.size() + decksJson.size() + rest.size());
    text.append(decksJson).append(QLatin1Char(',')).append(QStringView(rest).sliced(1));
    return text;
}

Json deckPatch(const QString &base, const QString &digest, Json decks, const QString &activeDeckId)
{
    Json j = typed(MsgType::deckPatch);
    j["base"] = toStd(base);
    j["digest"] = toStd(digest);
    j["decks"] = std::move(decks);
    j["activeDeckId"] = toStd(activeDeckId);
    return j;
}

Json picture(const QString &hash, const std::string *base64)
{
    Json j = typed(MsgType::picture);
    j["hash"] = toStd(hash);
    j["base64"] = base64 ? Json(*base64) : Json(nullptr);
    return j;
}

Json getPicture(const QString &hash)
{
    Json j = typed(MsgType::getPicture);
    j["hash"] = toStd(hash);
    return j;
}

Json result(const QString &requestId, const QString &tileId, const QString &status, const QString &message)
{
    Json j = typed(MsgType::result);
    j["requestId"] = toStd(requestId);
    j["tileId"] = toStd(tileId);
    j["status"] = toStd(status);
    j["message"] = toStd(message);
    return j;
}

Json forceDeck(const QString &deckId)
{
    Json j = typed(MsgType::forceDeck);
    j["deckId"] = toStd(deckId);
    return j;
}

Json liveData(const QMap<QString, QString> &data)
{
    Json j = typed(MsgType::liveData);
    Json values = Json::object();
    // The map's keys are unique: appended, as a lookup would walk every earlier key.
    auto &members = static_cast<Json::object_t::Container &>(values.get_ref<Json::object_t &>());
    for (auto it = data.begin(); it != data.end(); ++it)
        members.emplace_back(toStd(it.key()), toStd(it.value()));
    j["data"] = std::move(values);
    return j;
}

Json appIconResult(const QString &requestId, const QString &appPath, const std::optional<QByteArray> &iconBytes)
{
    Json j = typed(MsgType::appIconResult);
    j["requestId"] = toStd(requestId);
    j["appPath"] = toStd(appPath);
    // The key is written even without an icon, as null, which readAppIconResult reads as no icon.
    // Empty bytes become an empty string instead, so the two cases stay distinct.
    j["iconBytes"] = iconBytes ? Json(iconBytes->toBase64().toStdString()) : Json(nullptr);
    return j;
}

Json screenShareStarted(int port, int width, int height, bool tls)
{
    Json j = typed(MsgType::screenShareStarted);
    j["port"] = port;
    j["width"] = width;
    j["height"] = height;
    if (tls)
        j["tls"] = true;
    return j;
}

Json screenShareStopped() { return typed(MsgType::screenShareStopped); }
Json pong() { return typed(MsgType::pong); }

// device should be an object: readPair refuses any other value except null.
Json pair(const QString &code, const Json &device)
{
    Json j = typed(MsgType::pair);
    j["code"] = toStd(code);
    j["device"] = device;
    return j;
}

Json resume(const QString &token, const Json &device)
{
    Json j = typed(MsgType::resume);
    j["token"] = toStd(token);
    j["device"] = device;
    return j;
}

Json requestSync() { return typed(MsgType::requestSync); }

Json renameDevice(const QString &name)
{
    Json j = typed(MsgType::renameDevice);
    j["name"] = toStd(name);
    return j;
}

Json run(const QString &requestId, const Json &tile)
{
    Json j = typed(MsgType::run);
    j["requestId"] = toStd(requestId);
    j["tile"] = tile;
    return j;
}

Json getAppIcon(const QString &requestId, const QString &appPath)
{
    Json j = typed(MsgType::getAppIcon);
    j["requestId"] = toStd(requestId);
    j["appPath"] = toStd(appPath);
    return j;
}

Json requestScreenShare() { return typed(MsgType::requestScreenShare); }
Json stopScreenShare() { return typed(MsgType::stopScreenShare); }

Json remoteClick(double x, double y, int button)
{
    Json j = typed(MsgType::remoteClick);
    j["x"] = x;
    j["y"] = y;
    j["button"] = button;
    return j;
}

Json remoteScroll(double dx, double dy)
{
    Json j = typed(MsgType::remoteScroll);
    j["dx"] = dx;
    j["dy"] = dy;
    return j;
}

Json remoteText(const QString &text)
{
    Json j = typed(MsgType::remoteText);
    j["text"] = toStd(text);
    return j;
}

Json ping() { return typed(MsgType::ping); }
} // namespace Msg

std::optional<Incoming> parseIncoming(const QString &frame)
{
    auto parsed = parseJson(frame);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    // Braced initialisers run left to right, so the type is read before the body is moved away.
    // Swapping the two members would read from a moved-from object.
    return Incoming{textOf(*parsed, "type"), std::move(*parsed)};
}

std::optional<Incoming> parsePhoneMessage(const QString &frame)
{
    auto parsed = parseJsonSkipping(frame.toUtf8(), kCustomImageKey);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    return Incoming{textOf(*parsed, "type"), std::move(*parsed)};
}

std::optional<PairRequest> readPair(const Json &msg)
{
    PairRequest r;
    r.code = textOf(msg, "code", QString());
    const Json *device = present(msg, "device");
    if (!device)
        r.device = Json::object();
    else if (device->is_object())
        r.device = *device;
    else
        return std::nullopt;
    return r;
}

std::optional<ResumeRequest> readResume(const Json &msg)
{
    const Json *token = present(msg, "token");
    const Json *device = present(msg, "device");
    if (!token || !token->is_string() || (device && !device->is_object()))
        return std::nullopt;
    ResumeRequest r{toQString(token->get<std::string>()), device ? *device : Json::object()};
    if (r.token.isEmpty() || r.token.size() > kMaxTokenLength)
        return std::nullopt;
    return r;
}

bool speaksDeckPatches(const Json &device)
{
    const Json *speaks = present(device, kSpeaksKey);
    return speaks && speaks->is_array()
        && std::find(speaks->begin(), speaks->end(), Json(kDeckPatchFeature)) != speaks->end();
}

QString deviceName(const Json &device) { return textOf(device, "name", QStringLiteral("Phone")); }
QString devicePlatform(const Json &device) { return textOf(device, "platform", QStringLiteral("phone")); }

RunRequest readRun(const Json &msg)
{
    RunRequest r;
    r.requestId = textOf(msg, "requestId", QString());
    const Json *tile = present(msg, "tile");
    r.tile = tile ? *tile : Json::object();
    return r;
}

AppIconRequest readGetAppIcon(const Json &msg)
{
    return {textOf(msg, "requestId", QString()), textOf(msg, "appPath", QString())};
}

// {"x":0.2} gives x 0.2, y 0.5 and button 0.
std::optional<RemoteClick> readRemoteClick(const Json &msg)
{
    auto x = strictNumber(msg, "x", 0.5);
    auto y = strictNumber(msg, "y", 0.5);
    auto button = strictInt(msg, "button", 0);
    if (!x || !y || !button)
        return std::nullopt;
    return RemoteClick{*x, *y, *button};
}

std::optional<RemoteScroll> readRemoteScroll(const Json &msg)
{
    auto dx = strictNumber(msg, "dx", 0);
    auto dy = strictNumber(msg, "dy", 0);
    if (!dx || !dy)
        return std::nullopt;
    return RemoteScroll{*dx, *dy};
}

// Reuses RemoteClick with button 0; a "button" in the message is not looked at, so even a
// malformed one does not drop the move.
std::optional<RemoteClick> readRemoteMove(const Json &msg)
{
    auto x = strictNumber(msg, "x", 0.5);
    auto y = strictNumber(msg, "y", 0.5);
    if (!x || !y)
        return std::nullopt;
    return RemoteClick{*x, *y, 0};
}

std::optional<QString> readRenameDevice(const Json &msg)
{
    const Json *name = present(msg, "name");
    if (!name || !name->is_string())
        return std::nullopt;
    QString text = toQString(name->get<std::string>()).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// An absent text gives an empty string, whereas a number or a list gives nullopt; callers must
// keep these apart.
std::optional<QString> readRemoteText(const Json &msg)
{
    const Json *text = present(msg, "text");
    if (!text)
        return QString();
    if (!text->is_string())
        return std::nullopt;
    return toQString(text->get<std::string>());
}

HelloMsg readHello(const Json &msg)
{
    const Json *mac = present(msg, "mac");
    Json m = mac && mac->is_object() ? *mac : Json::object();
    return {boundedText(textOf(m, "name", QStringLiteral("Mac")), kMaxNameLength),
            boundedName(optionalTextOf(m, "macAddress")), boundedName(optionalTextOf(m, "id")),
            boundedName(optionalTextOf(m, "os"))};
}

PairResultMsg readPairResult(const Json &msg)
{
    PairResultMsg r;
    const Json *ok = present(msg, "ok");
    r.ok = ok && ok->is_boolean() && ok->get<bool>();
    r.error = optionalTextOf(msg, "error");
    if (r.error)
        r.error = boundedText(*r.error);
    const Json *mac = present(msg, "mac");
    if (mac && mac->is_object()) {
        r.name = boundedName(optionalTextOf(*mac, "name"));
        r.macAddress = boundedName(optionalTextOf(*mac, "macAddress"));
    }
    // A token cut would be no token: one too long is not kept at all.
    r.resumeToken = optionalTextOf(msg, "token");
    if (r.resumeToken && r.resumeToken->size() > kMaxTokenLength)
        r.resumeToken.reset();
    return r;
}

namespace {
// The slot a tile's JSON takes, as Tile::fromJson reads its position; none when it
// shows on no slot or would not decode.
std::optional<int> slotOf(const Json &tile)
{
    if (!tile.is_object())
        return std::nullopt;
    const Json *position = present(tile, "position");
    if (!position)
        return 0;
    if (!position->is_number_integer())
        return std::nullopt;
    const qint64 slot = position->get<qint64>();
    return slot >= 0 && slot < kDeckSlots ? std::optional(int(slot)) : std::nullopt;
}

// The deck with only the tiles its slots show; copied member by member, so that
// what is left out is never copied.
Json shownPart(const Json &deck, qsizetype &tilesLeftOut)
{
    const Json *tiles = deck.is_object() ? present(deck, "tiles") : nullptr;
    if (!tiles || !tiles->is_array())
        return deck; // decoding decides
    Json kept = Json::object();
    // The keys are unique already: appended, as a lookup would walk every earlier key.
    auto &members = static_cast<Json::object_t::Container &>(kept.get_ref<Json::object_t &>());
    for (auto it = deck.begin(); it != deck.end(); ++it) {
        if (it.key() != "tiles") {
            members.emplace_back(it.key(), it.value());
            continue;
        }
        Json shown = Json::array();
        bool taken[kDeckSlots] = {};
        for (const Json &tile : *tiles) {
            const std::optional<int> slot = slotOf(tile);
            if (slot && !taken[*slot]) {
                taken[*slot] = true;
                shown.push_back(tile);
            } else {
                ++tilesLeftOut;
            }
        }
        members.emplace_back(it.key(), std::move(shown));
    }
    return kept;
}
} // namespace

std::optional<DeckSyncMsg> readDeckSync(const Json &msg)
{
    const Json *decks = present(msg, "decks");
    if (!decks || !decks->is_array())
        return std::nullopt;
    DeckSyncMsg sync{Json::array(), textOf(msg, "activeDeckId", QString())};
    sync.digest = boundedText(textOf(msg, "digest", QString()), kMaxNameLength);
    for (const Json &deck : *decks) {
        if (sync.decks.size() == std::size_t(kMaxSyncedDecks)) {
            ++sync.decksLeftOut;
            continue;
        }
        sync.decks.push_back(shownPart(deck, sync.tilesLeftOut));
    }
    return sync;
}

std::optional<DeckPatchMsg> readDeckPatch(const Json &msg)
{
    const Json *decks = present(msg, "decks");
    if (!decks || !decks->is_array() || decks->size() > std::size_t(kMaxSyncedDecks))
        return std::nullopt;
    for (const Json &deck : *decks) {
        if (deck.is_string())
            continue;
        const Json *tiles = deck.is_object() ? present(deck, "tiles") : nullptr;
        if (!tiles || !tiles->is_array() || tiles->size() > std::size_t(kMaxPatchTiles))
            return std::nullopt;
    }
    return DeckPatchMsg{boundedText(textOf(msg, "base", QString()), kMaxNameLength),
                        boundedText(textOf(msg, "digest", QString()), kMaxNameLength), *decks,
                        textOf(msg, "activeDeckId", QString())};
}

std::optional<PictureMsg> readPicture(const Json &msg)
{
    PictureMsg picture{textOf(msg, "hash", QString()), std::nullopt};
    if (!isPictureHash(picture.hash))
        return std::nullopt;
    const auto base64 = msg.find("base64");
    if (base64 == msg.end() || base64->is_null())
        return picture;
    if (!base64->is_string())
        return std::nullopt;
    picture.base64 = base64->get<std::string>();
    return picture;
}

std::optional<QString> readGetPicture(const Json &msg)
{
    const QString hash = textOf(msg, "hash", QString());
    return isPictureHash(hash) ? std::optional(hash) : std::nullopt;
}

QString readForceDeck(const Json &msg) { return textOf(msg, "deckId", QString()); }

std::optional<QMap<QString, QString>> readLiveData(const Json &msg)
{
    const Json *data = present(msg, "data");
    if (!data || !data->is_object())
        return std::nullopt;
    QMap<QString, QString> values;
    for (auto it = data->begin(); it != data->end() && values.size() < kMaxLiveValues; ++it) {
        const QString key = toQString(it.key());
        if (key.size() <= kMaxNameLength)
            values.insert(key, boundedText(anyToText(it.value()), kMaxNameLength));
    }
    return values;
}

std::optional<ScreenShareStartedMsg> readScreenShareStarted(const Json &msg)
{
    auto port = strictInt(msg, "port", kScreenSharePort);
    auto width = strictInt(msg, "width", 1920);
    auto height = strictInt(msg, "height", 1080);
    if (!port || !width || !height)
        return std::nullopt;
    const auto tls = msg.find("tls");
    return ScreenShareStartedMsg{*port, *width, *height, tls != msg.end() && tls->is_boolean() && tls->get<bool>()};
}

// Without a status the answer counts as "failed", so an incomplete one cannot pass for a success.
ResultMsg readResult(const Json &msg)
{
    return {textOf(msg, "requestId", QString()), textOf(msg, "status", QStringLiteral("failed")),
            textOf(msg, "message", QString())};
}

std::optional<AppIconResultMsg> readAppIconResult(const Json &msg)
{
    AppIconResultMsg r;
    r.requestId = textOf(msg, "requestId", QString());
    const Json *bytes = present(msg, "iconBytes");
    if (!bytes)
        return r;
    if (!bytes->is_string())
        return std::nullopt;
    // Decoding stops at the first invalid character instead of skipping it. Such an answer is
    // still returned with its requestId but no icon, so it can be matched to its request.
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(bytes->get<std::string>()),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (decoded)
        r.iconBytes = *decoded;
    return r;
}

} // namespace orvane
