#pragma once
// The action kinds (34 built in, and `plugin` for actions that plugins add) and the one table that describes them. A kind's name is the
// stored and wire form of a tile's kind; its permission category is what the
// desktop's permission settings are keyed on; a toggle kind switches something on
// and off and reports which it is.
#include <QString>
#include <array>
#include <string_view>

namespace orvane {

enum class ActionType {
    openApp,
    openUrl,
    shortcut,
    shell,
    snippet,
    media,
    volumeUp,
    volumeDown,
    muteMic,
    muteSystem,
    toggleCamera,
    brightnessUp,
    brightnessDown,
    kbBrightnessUp,
    kbBrightnessDown,
    dictation,
    screenshot,
    timer,
    meeting,
    switchPage,
    delay,
    macro,
    statCpu,
    statBattery,
    webhook,
    hotkey,
    systemAction,
    obs,
    spotify,
    zoom,
    discord,
    smartHome,
    openFolder,
    toggleRecording,
    // An action of a plugin: its actionConfig names the plugin and the action.
    plugin,
};

struct ActionKind {
    ActionType type;
    std::string_view name;       // e.g. "openApp"
    std::string_view permission; // permission category; empty when the kind needs none
    // A toggle keeps its state in the live data under its name, "true" or "false": a
    // state that takes over the tile's face, not a reading to show.
    bool toggle = false;
};

// One row per kind, in declaration order. Adding a kind is one enum value and one row.
inline constexpr std::array kActionKinds{
    ActionKind{ActionType::openApp, "openApp", "openApp"},
    ActionKind{ActionType::openUrl, "openUrl", "openUrl"},
    ActionKind{ActionType::shortcut, "shortcut", "shortcut"},
    ActionKind{ActionType::shell, "shell", "shell"},
    ActionKind{ActionType::snippet, "snippet", "snippet"},
    ActionKind{ActionType::media, "media", "media"},
    ActionKind{ActionType::volumeUp, "volumeUp", "media"},
    ActionKind{ActionType::volumeDown, "volumeDown", "media"},
    ActionKind{ActionType::muteMic, "muteMic", "microphone", /*toggle=*/true},
    ActionKind{ActionType::muteSystem, "muteSystem", "media"},
    ActionKind{ActionType::toggleCamera, "toggleCamera", "camera", /*toggle=*/true},
    ActionKind{ActionType::brightnessUp, "brightnessUp", ""},
    ActionKind{ActionType::brightnessDown, "brightnessDown", ""},
    ActionKind{ActionType::kbBrightnessUp, "kbBrightnessUp", ""},
    ActionKind{ActionType::kbBrightnessDown, "kbBrightnessDown", ""},
    ActionKind{ActionType::dictation, "dictation", ""},
    ActionKind{ActionType::screenshot, "screenshot", ""},
    ActionKind{ActionType::timer, "timer", ""},
    ActionKind{ActionType::meeting, "meeting", "meeting"},
    ActionKind{ActionType::switchPage, "switchPage", ""},
    ActionKind{ActionType::delay, "delay", ""},
    ActionKind{ActionType::macro, "macro", ""},
    ActionKind{ActionType::statCpu, "statCpu", ""},
    ActionKind{ActionType::statBattery, "statBattery", ""},
    ActionKind{ActionType::webhook, "webhook", ""},
    ActionKind{ActionType::hotkey, "hotkey", ""},
    ActionKind{ActionType::systemAction, "systemAction", ""},
    ActionKind{ActionType::obs, "obs", ""},
    ActionKind{ActionType::spotify, "spotify", ""},
    ActionKind{ActionType::zoom, "zoom", ""},
    ActionKind{ActionType::discord, "discord", ""},
    ActionKind{ActionType::smartHome, "smartHome", ""},
    ActionKind{ActionType::openFolder, "openFolder", ""},
    ActionKind{ActionType::toggleRecording, "toggleRecording", "", /*toggle=*/true},
    ActionKind{ActionType::plugin, "plugin", "plugin"},
};

inline constexpr int kActionTypeCount = int(kActionKinds.size());
static_assert(kActionTypeCount == int(ActionType::plugin) + 1, "every action kind has a row");
static_assert(
    [] {
        for (size_t i = 0; i < kActionKinds.size(); ++i)
            if (kActionKinds[i].type != ActionType(i))
                return false;
        return true;
    }(),
    "the rows follow the declaration order");

// The kind's row.
constexpr const ActionKind &actionKind(ActionType type) { return kActionKinds[size_t(type)]; }

constexpr bool isToggleKind(ActionType type) { return actionKind(type).toggle; }

// All kinds in declaration order.
const std::array<ActionType, kActionTypeCount> &allActionTypes();

// The bare name, e.g. "openApp".
QString actionTypeName(ActionType type);

// "ActionType." + name, for diagnostics.
QString actionTypeText(ActionType type);

// The first kind whose name equals the text exactly; openApp when none does.
ActionType actionTypeFromString(const QString &text);

} // namespace orvane
