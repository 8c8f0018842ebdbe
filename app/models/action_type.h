#pragma once
// The 34 action kinds. Their names are the stored and wire form of a tile's kind.
#include <QString>
#include <array>

namespace orvane {

enum class ActionType {
    openApp, openUrl, shortcut, shell, snippet, media, volumeUp, volumeDown, muteMic, muteSystem,
    toggleCamera, brightnessUp, brightnessDown, kbBrightnessUp, kbBrightnessDown, dictation,
    screenshot, timer, meeting, switchPage, delay, macro, statCpu, statBattery, webhook, hotkey,
    systemAction, obs, spotify, zoom, discord, smartHome, openFolder, toggleRecording,
};

inline constexpr int kActionTypeCount = 34;

// All kinds in declaration order.
const std::array<ActionType, kActionTypeCount> &allActionTypes();

// The bare name, e.g. "openApp".
QString actionTypeName(ActionType type);

// "ActionType." + name, for diagnostics.
QString actionTypeText(ActionType type);

// The first kind whose name equals the text exactly; openApp when none does.
ActionType actionTypeFromString(const QString &text);

} // namespace orvane
