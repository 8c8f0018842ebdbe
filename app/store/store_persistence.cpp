// Loading and saving the store's document under "orvane.v1".
#include "store/app_store.h"

#include "catalog/catalog.h"
#include "logging.h"
#include "services/actions/command_set.h"
#include "store/activity_log.h"
#include "store/preferences_store.h"

#include <QDebug>
#include <QHostInfo>
#include <QRegularExpression>

namespace orvane {

namespace {
// Turns the store's state into one JSON document in the preferences and back. At start _load
// builds defaults when nothing is stored, adopts the stored text, or falls back to template decks
// when that text does not decode; old default names are renewed before the desktop's name is taken
// over. Later changes go through startSaveInBackground, which gathers a burst into one write,
// while flushPendingSave writes a waiting save at once. Both share m_savePending, and documentText
// supplies the text for every save.
const QString kDocumentKey = QStringLiteral("orvane.v1");
constexpr int kSaveCoalesceMs = 10;
const QStringList kOldPhoneNames = {QStringLiteral("My iPhone"), QStringLiteral("My Phone"),
                                    QStringLiteral("Tovans iPhone")};
const QStringList kOldMacNames = {QStringLiteral("My Mac"), QStringLiteral("Mac")};
const QStringList kOldPhoneDeviceNames = {QStringLiteral("My iPhone"), QStringLiteral("iPhone"),
                                          QStringLiteral("Tovans iPhone")};

// A missing key gives an empty list. A value that is not a list, or an element that fails to
// decode, throws, so the caller gets the whole list or none of it.
template<typename T>
QList<T> decodeList(const Json &doc, const char *key)
{
    QList<T> out;
    if (field::isMissing(doc, key))
        return out;
    const Json &list = doc[key];
    if (!list.is_array())
        throw DecodeError(std::string("\"") + key + "\" must be a list");
    for (const Json &element : list)
        out.append(T::fromJson(element));
    return out;
}

// The defaults, with each stored category's status over them.
PermissionMap decodePermissions(const Json &doc)
{
    PermissionMap perms = defaultPermissions();
    if (field::isMissing(doc, "permissions"))
        return perms;
    const Json &stored = doc["permissions"];
    if (!stored.is_object())
        throw DecodeError("\"permissions\" must be an object");
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        if (!it.value().is_string())
            throw DecodeError("permission \"" + it.key() + "\" must be a text");
        setPermission(perms, toQString(it.key()), permFromString(toQString(it.value().get<std::string>())));
    }
    return perms;
}
} // namespace

// Makes a host name readable: "studio-mac_mini.local" loses ".local", splits at "-" and "_" and
// becomes "Studio Mac Mini".
QString AppStore::_cleanMacName(const QString &hostName)
{
    QString name = hostName;
    name.remove(QStringLiteral(".local")).remove(QStringLiteral(".home")).remove(QStringLiteral(".lan"));
    QStringList pieces = name.split(QRegularExpression(QStringLiteral("[-_]")));
    // Two separators in a row leave an empty piece between them, which has no first character to
    // change.
    for (QString &piece : pieces)
        if (!piece.isEmpty())
            piece[0] = piece[0].toUpper();
    const QString result = pieces.join(QLatin1Char(' '));
    // The loop above has turned "localhost" into "Localhost", hence the comparison without case.
    // That name and an empty one tell the user nothing, so the fallback is used.
    if (result.isEmpty() || result.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return kFallbackMacName;
    return result;
}

QString AppStore::localHostDisplayName() const
{
    std::optional<QString> host = m_env.hostName ? m_env.hostName()
                                                 : std::optional<QString>(QHostInfo::localHostName());
    if (!host)
        return kFallbackMacName;
    return _cleanMacName(*host);
}

QCoro::Task<> AppStore::_load()
{
    const std::optional<QString> stored = m_prefs->getString(kDocumentKey);
    if (!m_prefs->loadError().isEmpty())
        qCWarning(lcStore).noquote() << QString::fromLatin1("Error loading prefs: ") + m_prefs->loadError();

    QPointer<AppStore> self(this);
    // Runs logged since the document was last written are in the run log.
    const auto takeLoggedRuns = [this] { activity = mergedActivity(activity, m_activityLog->read()); };
    if (!stored) {
        _startFresh();
        takeLoggedRuns();
        co_await _saveQuietly();
        co_return;
    }
    try {
        _adoptDocument(*stored);
    } catch (const std::exception &e) {
        qCWarning(lcStore).noquote() << QString::fromLatin1("Error loading prefs: ") + QString::fromUtf8(e.what());
        m_prefs->keepFileBeforeOverwrite();
        _useTemplateDecks();
        permissions = _defaultPerms();
        takeLoggedRuns();
        co_return; // nothing is saved: the stored text stays until the next change, which copies it aside first
    }
    takeLoggedRuns();
    if (_renameOldDefaults()) {
        co_await _saveQuietly();
        if (!self)
            co_return;
    }
    _takeMacIdentity();
}

// A failed write must not stop _load, so the exception ends here.
QCoro::Task<> AppStore::_saveQuietly()
{
    try {
        co_await _save();
    } catch (const std::exception &) {
        // Already on the console ("Error saving prefs: …"); the next change saves again.
    }
}

void AppStore::_useTemplateDecks()
{
    // The phone's stand in until the desktop's decks arrive.
    decks = buildTemplateDecks(isMac ? tools()->name() : QString());
    activeDeckId = decks.first().id;
}

void AppStore::_startFresh()
{
    _useTemplateDecks();
    permissions = _defaultPerms();
    Settings fresh;
    fresh.phoneName = kDefaultPhoneName;
    fresh.macName = isMac ? localHostDisplayName() : kPhoneDefaultMacName;
    settings = fresh;
}

// Decodes the stored text into the members and throws at the first part of the wrong shape. Only
// "decks" has to be present: without "devices" or "activity" those lists are empty, and without
// "permissions" the defaults apply.
void AppStore::_adoptDocument(const QString &text)
{
    auto parsed = parseJson(text);
    if (!parsed)
        throw DecodeError("the stored document is not JSON");
    const Json &doc = *parsed;
    if (!doc.is_object())
        throw DecodeError("the stored document is not an object");
    if (field::isMissing(doc, "decks") || !doc["decks"].is_array())
        throw DecodeError("\"decks\" must be a list");

    // Each part is taken as soon as it decodes: a later part that does not leaves the
    // earlier ones in place.
    decks = decodeList<Deck>(doc, "decks");
    if (!field::isMissing(doc, "activeDeckId"))
        activeDeckId = field::requireText(doc, "activeDeckId");
    else
        activeDeckId = decks.isEmpty() ? QString() : decks.first().id;
    devices = decodeList<Device>(doc, "devices");
    activity = decodeList<ActionResult>(doc, "activity");
    permissions = decodePermissions(doc);
    settings = Settings::fromJson(field::isMissing(doc, "settings") ? Json::object() : doc["settings"]);
    // An empty deck list decodes without error, but the store needs a deck to show. This comes
    // last because it also replaces the active id read above.
    if (decks.isEmpty())
        _useTemplateDecks();
}

// Replaces only names that equal one of the old defaults; other names are kept. The result tells
// _load whether the document has to be written again.
bool AppStore::_renameOldDefaults()
{
    bool changed = false;
    if (kOldPhoneNames.contains(settings.phoneName)) {
        settings.phoneName = kDefaultPhoneName;
        changed = true;
    }
    if (kOldMacNames.contains(settings.macName)) {
        settings.macName = isMac ? localHostDisplayName() : kFallbackMacName;
        changed = true;
    }
    for (Device &d : devices) {
        if ((d.platform == QLatin1String("iphone") || d.platform == QLatin1String("android"))
            && kOldPhoneDeviceNames.contains(d.name)) {
            // The id is carried over because resume tokens are issued for device ids. A model or
            // system that is absent is filled in as "Phone" or "OS".
            Device renamed{.id = d.id,
                           .name = kDefaultPhoneName,
                           .platform = d.platform,
                           .trusted = d.trusted,
                           .pairedAt = d.pairedAt,
                           .lastSeenAt = d.lastSeenAt,
                           .model = d.model.value_or(QStringLiteral("Phone")),
                           .os = d.os.value_or(QStringLiteral("OS")),
                           .macAddress = d.macAddress};
            d = renamed;
            changed = true;
        } else if (d.platform == QLatin1String("mac") && kOldMacNames.contains(d.name)) {
            d.name = kFallbackMacName;
            changed = true;
        }
    }
    return changed;
}

// Runs after _renameOldDefaults, so that the renewed name is the one taken. A phone uses the first
// "mac" record and keeps its present address if that record has none.
void AppStore::_takeMacIdentity()
{
    if (isMac) {
        macName = settings.macName;
        return;
    }
    for (const Device &d : devices) {
        if (d.platform == QLatin1String("mac")) {
            macName = d.name;
            if (d.macAddress)
                macAddress = d.macAddress;
            break;
        }
    }
}

QString AppStore::documentText() const
{
    Json doc = Json::object();
    doc["activeDeckId"] = toStd(activeDeckId);
    Json deviceList = Json::array();
    for (const Device &d : devices)
        deviceList.push_back(d.toJson());
    doc["devices"] = std::move(deviceList);
    Json log = Json::array();
    // Caps what is written, not the list in memory: entries from index kActivityLimit on are left
    // out of the document.
    for (qsizetype i = 0; i < activity.size() && i < kActivityLimit; ++i)
        log.push_back(activity[i].toJson());
    doc["activity"] = std::move(log);
    Json perms = Json::object();
    for (const auto &[category, status] : permissions)
        perms[toStd(category)] = toStd(permStatusName(status));
    doc["permissions"] = std::move(perms);
    doc["settings"] = settings.toJson();
    // The decks lead the document; their text is encoded once per change, since a
    // run saves the log and images make the decks megabytes.
    const QString rest = dumpJson(doc);
    const QString &decksJson = m_decksText.text(decks);
    QString text = QStringLiteral("{\"decks\":");
    text.reserve(text.size() + decksJson.size() + rest.size());
    // The rest reads {"activeDeckId":…}. Without its opening brace it can follow {"decks":[…], and
    // its closing brace ends the whole object. This holds because the keys set above keep the rest
    // from being an empty object.
    text.append(decksJson).append(QLatin1Char(',')).append(QStringView(rest).sliced(1));
    return text;
}

QCoro::Task<> AppStore::_save() { co_await m_prefs->setString(kDocumentKey, documentText()); }

// The first change starts the timer and later ones do not restart it: changes at 0, 4 and 9 ms
// share the write due at 10 ms. None is lost, because the text is built when the timer fires.
void AppStore::startSaveInBackground()
{
    if (m_savePending)
        return;
    m_savePending = true;
    QTimer::singleShot(kSaveCoalesceMs, this, [this] {
        // A flush may have written the document since the timer started; the cleared flag then
        // spares a second write.
        if (!m_savePending)
            return;
        m_savePending = false;
        m_prefs->setStringNow(kDocumentKey, documentText());
    });
}

// Does nothing unless a save is waiting. _handlePair calls it straight after _changed(), so the
// new device record is written before its resume token.
void AppStore::flushPendingSave()
{
    if (!m_savePending)
        return;
    m_savePending = false;
    m_prefs->setStringNow(kDocumentKey, documentText());
}

} // namespace orvane
