#pragma once
// The link's wire messages: one JSON object per WebSocket text frame, named by "type".
//
// `Msg` builds every message; the read* functions below hold the field rules both
// sides apply when reading one (conversions, defaults, when a message is dropped).
#include "models/deck.h"
#include "models/json.h"
#include "models/ports.h"

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace orvane {

// The "type" of every message: the link's vocabulary, for builders and handler tables.
namespace MsgType {
// desktop → phone
inline constexpr QLatin1String hello{"hello"};
inline constexpr QLatin1String pairResult{"pairResult"};
inline constexpr QLatin1String deckSync{"deckSync"};
inline constexpr QLatin1String result{"result"};
inline constexpr QLatin1String forceDeck{"forceDeck"};
inline constexpr QLatin1String liveData{"liveData"};
inline constexpr QLatin1String appIconResult{"appIconResult"};
inline constexpr QLatin1String screenShareStarted{"screenShareStarted"};
inline constexpr QLatin1String screenShareStopped{"screenShareStopped"};
inline constexpr QLatin1String pong{"pong"};
// To phones that speak patches (kDeckPatchFeature): what changed since the decks
// before, and a picture they asked for.
inline constexpr QLatin1String deckPatch{"deckPatch"};
inline constexpr QLatin1String picture{"picture"};
// phone → desktop
inline constexpr QLatin1String pair{"pair"};
inline constexpr QLatin1String resume{"resume"};
inline constexpr QLatin1String requestSync{"requestSync"};
inline constexpr QLatin1String run{"run"};
inline constexpr QLatin1String getAppIcon{"getAppIcon"};
inline constexpr QLatin1String requestScreenShare{"requestScreenShare"};
inline constexpr QLatin1String stopScreenShare{"stopScreenShare"};
inline constexpr QLatin1String remoteClick{"remoteClick"};
inline constexpr QLatin1String remoteScroll{"remoteScroll"};
inline constexpr QLatin1String remoteMove{"remoteMove"};
inline constexpr QLatin1String remoteText{"remoteText"};
// The phone took a new name; a desktop that does not know it ignores it.
inline constexpr QLatin1String renameDevice{"renameDevice"};
// A phone that speaks patches asks for a picture by its hash.
inline constexpr QLatin1String getPicture{"getPicture"};
// either way: the other side answers "pong"
inline constexpr QLatin1String ping{"ping"};
} // namespace MsgType

namespace Msg {
// desktop → phone
// `desktopId`: the desktop's own stable id, so a phone knows it again at a new address.
// `os`: the desktop's system ("mac", "linux"), so phones name it rightly; phones
// that do not know the key ignore it.
Json hello(const QString &macName, const std::optional<QString> &macAddress, const QString &desktopId = {},
           const QString &os = {});
// `resumeToken`: handed to a phone that paired or resumed, for its next "resume".
Json pairResult(bool ok, const std::optional<QString> &error, const QString &macName,
                const std::optional<QString> &macAddress, const std::optional<QString> &resumeToken = std::nullopt);
Json deckSync(const QList<Deck> &decks, const QString &activeDeckId);
// The same message, encoded, around decks already encoded (dumpJson of decksToJson):
// the decks with their images are encoded once per change, not once per message.
// `digest`, for phones that speak patches: names these decks for the next "deckPatch".
QString deckSyncText(const QString &decksJson, const QString &activeDeckId, const QString &digest = {});
// `decks`: per deck in order, its id when the phone keeps the deck it holds, else the
// deck whose "tiles" hold, per tile, its id when the phone keeps that tile of that
// deck, else the tile (pictures by kCustomImageHashKey).
Json deckPatch(const QString &base, const QString &digest, Json decks, const QString &activeDeckId);
// `base64` null: the desktop holds no such picture.
Json picture(const QString &hash, const std::string *base64);
Json result(const QString &requestId, const QString &tileId, const QString &status, const QString &message);
Json forceDeck(const QString &deckId);
Json liveData(const QMap<QString, QString> &data);
Json appIconResult(const QString &requestId, const QString &appPath, const std::optional<QByteArray> &iconBytes);
// `tls`: the stream also answers TLS with the link's certificate (written only when so).
Json screenShareStarted(int port, int width, int height, bool tls = false);
Json screenShareStopped();
Json pong();
// phone → desktop
Json pair(const QString &code, const Json &device);
Json resume(const QString &token, const Json &device);
Json requestSync();
Json run(const QString &requestId, const Json &tile);
Json getAppIcon(const QString &requestId, const QString &appPath);
Json requestScreenShare();
Json stopScreenShare();
Json remoteClick(double x, double y, int button);
// Wheel steps: dy > 0 scrolls down, dx > 0 scrolls right (one step is one notch).
Json remoteScroll(double dx, double dy);
Json remoteText(const QString &text);
Json renameDevice(const QString &name);
Json getPicture(const QString &hash);
Json ping();
} // namespace Msg

// The decks as phones that speak patches get them after a change (made once per
// change by the desktop's store, see DecksForPhones).
struct DeckTexts {
    QString light;  // "deckSync" with pictures by hash and a "digest"
    QString patch;  // "deckPatch" from `base` to `digest`; empty when the light sync is as small
    QString base;   // digest of the decks sent before; empty for the first
    QString digest; // of these decks and the active deck id
};

// A frame as received: a JSON object with its "type" as text; nullopt for
// anything else (not JSON, not an object), which is dropped silently.
struct Incoming {
    QString type;
    Json body;
};
std::optional<Incoming> parseIncoming(const QString &frame);
// What a desktop reads of a phone's frame: the same, without tile pictures. It runs
// its own copy of a tile, so the picture an older phone sends in "run" is read past
// and never kept.
std::optional<Incoming> parsePhoneMessage(const QString &frame);

// ---- what the desktop reads ----
struct PairRequest {
    QString code;
    Json device; // always an object
};
// nullopt when "device" is present but not an object (no answer is sent).
std::optional<PairRequest> readPair(const Json &msg);

// "resume": a phone paired before comes back with its token instead of a code.
struct ResumeRequest {
    QString token;
    Json device; // always an object
};
// nullopt when "token" is not a text of a sane length or "device" is not an object.
std::optional<ResumeRequest> readResume(const Json &msg);
// What a desktop answers a token it does not know (or no longer honours).
inline const QString kPairingExpired = QStringLiteral("Pairing expired. Enter a new code.");
// What a desktop answers an address that sent too many wrong codes, or wrong tokens.
inline const QString kTooManyWrongCodes = QStringLiteral("Too many wrong codes. Wait a minute and try again.");
// What a desktop that takes only encrypted phones answers a plain "pair" or "resume".
inline const QString kOnlyEncryptedPhones = QStringLiteral(
    "This computer accepts only encrypted phones. Pair with the QR code, or open the https:// address.");
// What a desktop answers a token handed out over TLS that came over a plain link.
inline const QString kEncryptedPairing = QStringLiteral(
    "This phone paired over an encrypted link and can come back only over one.");

// What a phone's device object ("pair", "resume") lists under "speaks": a desktop that
// knows none of it ignores the key.
inline constexpr char kSpeaksKey[] = "speaks";
inline constexpr char kDeckPatchFeature[] = "deckPatch";
bool speaksDeckPatches(const Json &device);

QString deviceName(const Json &device);     // "name" as text, default "Phone"
QString devicePlatform(const Json &device); // "platform" as text, default "phone"

struct RunRequest {
    QString requestId;
    Json tile; // may be any JSON value; decoding decides
};
RunRequest readRun(const Json &msg);

struct AppIconRequest {
    QString requestId;
    QString appPath;
};
AppIconRequest readGetAppIcon(const Json &msg);

struct RemoteClick {
    double x = 0.5;
    double y = 0.5;
    int button = 0;
};
// Remote input: absent fields take their defaults; a field of the wrong type
// (x as text, button as a fraction) drops the whole message (nullopt).
std::optional<RemoteClick> readRemoteClick(const Json &msg);
struct RemoteScroll {
    double dx = 0;
    double dy = 0;
};
std::optional<RemoteScroll> readRemoteScroll(const Json &msg);
std::optional<RemoteClick> readRemoteMove(const Json &msg); // x, y only
std::optional<QString> readRemoteText(const Json &msg);
// The new name; none when "name" is absent, empty or not a text.
std::optional<QString> readRenameDevice(const Json &msg);

// ---- what the phone reads ----
// A desktop is untrusted too: what it says is kept only within these bounds. Its
// name, id and hardware address ("hello", "pairResult") are cut to kMaxNameLength
// (models/bounded_text.h), an error it gives to kMaxTextLength.
struct HelloMsg {
    QString name;
    std::optional<QString> macAddress;
    std::optional<QString> desktopId;
    std::optional<QString> os;
};
HelloMsg readHello(const Json &msg);

struct PairResultMsg {
    bool ok = false; // only the JSON value true counts
    std::optional<QString> error;
    std::optional<QString> name;
    std::optional<QString> macAddress;
    std::optional<QString> resumeToken;
};
PairResultMsg readPairResult(const Json &msg);

// Of a "deckSync", a phone takes the first kMaxSyncedDecks decks and of each the
// tiles its slots show: for each of the kDeckSlots slots, the first tile placed on
// it. The desktop's own decks fit; what is left out is counted.
inline constexpr int kMaxSyncedDecks = 64;
struct DeckSyncMsg {
    Json decks; // a list
    QString activeDeckId;
    QString digest; // to phones that speak patches
    qsizetype decksLeftOut = 0;
    qsizetype tilesLeftOut = 0;
};
std::optional<DeckSyncMsg> readDeckSync(const Json &msg);

// A "deckPatch" is read within the same bounds: at most kMaxSyncedDecks decks and
// kMaxPatchTiles entries in a deck; one past them is dropped (the phone then asks
// for the whole decks).
inline constexpr qsizetype kMaxPatchTiles = 64;
struct DeckPatchMsg {
    QString base;
    QString digest;
    Json decks; // a list of deck ids and deck objects
    QString activeDeckId;
};
std::optional<DeckPatchMsg> readDeckPatch(const Json &msg);
struct PictureMsg {
    QString hash;
    std::optional<std::string> base64;
};
// Null when "hash" is not a picture hash or "base64" is neither text nor null.
std::optional<PictureMsg> readPicture(const Json &msg);
// The hash of a "getPicture"; none when it is not a picture hash.
std::optional<QString> readGetPicture(const Json &msg);

QString readForceDeck(const Json &msg);
// "liveData": at most kMaxLiveValues entries are read (the desktop sends a handful);
// a key longer than kMaxNameLength names nothing and is skipped, a value is cut to it.
inline constexpr qsizetype kMaxLiveValues = 64;
std::optional<QMap<QString, QString>> readLiveData(const Json &msg);

struct ScreenShareStartedMsg {
    int port = kScreenSharePort;
    int width = 1920;
    int height = 1080;
    bool tls = false; // only the JSON value true counts
};
std::optional<ScreenShareStartedMsg> readScreenShareStarted(const Json &msg);

struct ResultMsg {
    QString requestId;
    QString status;
    QString message;
};
ResultMsg readResult(const Json &msg);

struct AppIconResultMsg {
    QString requestId;
    std::optional<QByteArray> iconBytes;
};
std::optional<AppIconResultMsg> readAppIconResult(const Json &msg);

} // namespace orvane
