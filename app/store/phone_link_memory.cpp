#include "store/phone_link_memory.h"

#include "models/bounded_text.h"
#include "services/certificate_pin.h"

namespace orvane {

namespace {
// Hardware addresses arrive as "AA:BB:…", "aa-bb-…" or bare hex.
QString plainHex(const QString &address)
{
    // Lower case without separators makes "AA:BB" and "aa-bb" both "aabb", so the notation cannot
    // cause a mismatch.
    QString hex = address.toLower();
    hex.remove(QLatin1Char(':')).remove(QLatin1Char('-'));
    return hex;
}

std::optional<QString> limitedText(const Json &json, const char *key, qsizetype limit)
{
    auto value = optionalTextOf(json, key);
    if (value && value->size() > limit)
        throw DecodeError(std::string("\"") + key + "\" is too long");
    return value;
}
} // namespace

bool PhoneLinkMemory::isSameDesktop(const std::optional<QString> &id, const std::optional<QString> &hardwareAddress,
                                    const QString &otherName) const
{
    // Two known ids settle it: if they differ, the answer is false even when the hardware address
    // or name matches.
    if (desktopId && id)
        return *desktopId == *id;
    if (macAddress && hardwareAddress)
        return plainHex(*macAddress) == plainHex(*hardwareAddress);
    return name == otherName;
}

Json PhoneLinkMemory::toJson() const
{
    Json j = Json::object();
    j["name"] = toStd(name);
    if (macAddress)
        j["macAddress"] = toStd(*macAddress);
    if (desktopId)
        j["desktopId"] = toStd(*desktopId);
    if (os)
        j["os"] = toStd(*os);
    j["host"] = toStd(host);
    j["port"] = port;
    if (token)
        j["token"] = toStd(*token);
    if (previousToken)
        j["previousToken"] = toStd(*previousToken);
    if (paused)
        j["paused"] = true;
    if (fingerprint)
        j["fingerprint"] = toStd(fingerprintText(*fingerprint));
    return j;
}

PhoneLinkMemory PhoneLinkMemory::fromJson(const Json &json)
{
    if (!json.is_object())
        throw DecodeError("the remembered desktop is not an object");
    constexpr qsizetype kLimit = 256;
    PhoneLinkMemory m;
    // A name is only shown and compared: one kept long before names were cut is cut now.
    m.name = boundedText(optionalTextOf(json, "name").value_or(QStringLiteral("Mac")), kMaxNameLength);
    m.macAddress = limitedText(json, "macAddress", kLimit);
    m.desktopId = limitedText(json, "desktopId", kLimit);
    m.host = limitedText(json, "host", kLimit).value_or(QString());
    m.os = limitedText(json, "os", kLimit);
    const auto port = json.find("port");
    if (port != json.end()) {
        if (!port->is_number_integer() || port->get<qint64>() < 1 || port->get<qint64>() > 65535)
            throw DecodeError("\"port\" must be a port number");
        m.port = port->get<int>();
    }
    m.token = limitedText(json, "token", kLimit);
    m.previousToken = limitedText(json, "previousToken", kLimit);
    const auto paused = json.find("paused");
    m.paused = paused != json.end() && paused->is_boolean() && paused->get<bool>();
    if (const auto text = limitedText(json, "fingerprint", kLimit)) {
        m.fingerprint = readFingerprint(*text);
        if (!m.fingerprint)
            throw DecodeError("\"fingerprint\" is not a certificate fingerprint");
    }
    return m;
}

} // namespace orvane
