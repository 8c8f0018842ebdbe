#include "models/settings.h"

namespace orvane {

Json Settings::toJson() const
{
    Json j = Json::object();
    j["phoneName"] = toStd(phoneName);
    j["macName"] = toStd(macName);
    j["soundFeedback"] = soundFeedback;
    j["hapticFeedback"] = hapticFeedback;
    j["launchAtLogin"] = launchAtLogin;
    j["confirmShell"] = confirmShell;
    j["hasSeenOnboarding"] = hasSeenOnboarding;
    if (onlyEncryptedPhones)
        j["onlyEncryptedPhones"] = true;
    return j;
}

Settings Settings::fromJson(const Json &json)
{
    if (!json.is_object())
        throw DecodeError("settings must be an object");
    Settings s;
    s.phoneName = field::text(json, "phoneName", kDefaultPhoneName);
    s.macName = field::text(json, "macName", kPhoneDefaultMacName);
    s.soundFeedback = field::boolean(json, "soundFeedback", true);
    s.hapticFeedback = field::boolean(json, "hapticFeedback", true);
    s.launchAtLogin = field::boolean(json, "launchAtLogin", true);
    s.confirmShell = field::boolean(json, "confirmShell", true);
    s.hasSeenOnboarding = field::boolean(json, "hasSeenOnboarding", false);
    s.onlyEncryptedPhones = field::boolean(json, "onlyEncryptedPhones", false);
    return s;
}

} // namespace orvane
