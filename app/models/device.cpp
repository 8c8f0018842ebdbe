#include "models/device.h"

#include "models/bounded_text.h"

namespace orvane {

namespace {
// Keeps the key present with a null value; optionalText turns that null back into nullopt.
Json textOrNull(const std::optional<QString> &v) { return v ? Json(toStd(*v)) : Json(nullptr); }
} // namespace

Device Device::bounded() const
{
    Device d = *this; // the id is the desktop's own, and cutting it would make it another
    for (QString *text : {&d.name, &d.platform})
        *text = boundedText(*text, kMaxNameLength);
    for (std::optional<QString> *text : {&d.model, &d.os, &d.macAddress})
        if (*text)
            **text = boundedText(**text, kMaxNameLength);
    return d;
}

Json Device::toJson() const
{
    Json j = Json::object();
    j["id"] = toStd(id);
    j["name"] = toStd(name);
    j["platform"] = toStd(platform);
    j["trusted"] = trusted;
    j["pairedAt"] = pairedAt;
    j["lastSeenAt"] = lastSeenAt;
    j["model"] = textOrNull(model);
    j["os"] = textOrNull(os);
    j["macAddress"] = textOrNull(macAddress);
    if (encrypted)
        j["encrypted"] = true;
    return j;
}

Device Device::fromJson(const Json &json)
{
    if (!json.is_object())
        throw DecodeError("a device must be an object");
    Device d;
    d.id = field::requireText(json, "id");
    d.name = field::requireText(json, "name");
    d.platform = field::text(json, "platform", QStringLiteral("phone"));
    d.trusted = field::boolean(json, "trusted", true);
    d.pairedAt = field::integer(json, "pairedAt", 0);
    d.lastSeenAt = field::integer(json, "lastSeenAt", 0);
    d.model = field::optionalText(json, "model");
    d.os = field::optionalText(json, "os");
    d.macAddress = field::optionalText(json, "macAddress");
    d.encrypted = field::boolean(json, "encrypted", false);
    return d.bounded();
}

} // namespace orvane
