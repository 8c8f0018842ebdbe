#include "models/action_type.h"

namespace orvane {

namespace {
constexpr std::array<const char *, kActionTypeCount> kNames = {
    "openApp", "openUrl", "shortcut", "shell", "snippet", "media", "volumeUp", "volumeDown",
    "muteMic", "muteSystem", "toggleCamera", "brightnessUp", "brightnessDown", "kbBrightnessUp",
    "kbBrightnessDown", "dictation", "screenshot", "timer", "meeting", "switchPage", "delay",
    "macro", "statCpu", "statBattery", "webhook", "hotkey", "systemAction", "obs", "spotify",
    "zoom", "discord", "smartHome", "openFolder", "toggleRecording",
};
}

const std::array<ActionType, kActionTypeCount> &allActionTypes()
{
    static const auto all = [] {
        std::array<ActionType, kActionTypeCount> a{};
        for (int i = 0; i < kActionTypeCount; ++i)
            a[i] = ActionType(i);
        return a;
    }();
    return all;
}

QString actionTypeName(ActionType type) { return QString::fromLatin1(kNames[size_t(type)]); }

QString actionTypeText(ActionType type) { return QStringLiteral("ActionType.") + actionTypeName(type); }

ActionType actionTypeFromString(const QString &text)
{
    for (int i = 0; i < kActionTypeCount; ++i)
        if (text == QLatin1String(kNames[i]))
            return ActionType(i);
    return ActionType::openApp;
}

} // namespace orvane
