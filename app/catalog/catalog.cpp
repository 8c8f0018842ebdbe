#include "catalog/catalog.h"

#include "models/command_words.h"

namespace orvane {

namespace {

// Builds one row of the table. Leaving out the config gives an empty JSON object rather than a
// null value, so code that tests is_object() or looks up a key treats rows with and without
// settings alike. The config is taken by value and moved into the result.
ActionDef def(ActionType type, const char *label, const char *description, const char *icon, const char *color,
              Json config = Json::object())
{
    // Label and description are decoded as UTF-8 and may hold any character. Icon and colour are
    // read as Latin-1, one character per byte, so they should stay plain ASCII names.
    return ActionDef{type,
                     QString::fromUtf8(label),
                     QString::fromUtf8(description),
                     QString::fromLatin1(icon),
                     QString::fromLatin1(color),
                     std::move(config)};
}

// Home Assistant on this machine; the executor appends the service path.
constexpr const char *kDefaultSmartHomeUrl = "http://127.0.0.1:8123";

} // namespace

const QList<ActionDef> &catalog()
{
    using T = ActionType;
    // Order matters: actionDef takes the first entry of a kind, and pickers list them in this order.
    static const QList<ActionDef> entries = {
        def(T::brightnessDown, "Dim", "Screen brightness -", "brightnessDown", "ink"),
        def(T::brightnessUp, "Bright", "Screen brightness +", "brightnessUp", "ink"),
        def(T::dictation, "Dictation", "Start dictation", "mic", "ink"),
        def(T::kbBrightnessDown, "KB Dim", "Keyboard brightness -", "keyboardDim", "ink"),
        def(T::kbBrightnessUp, "KB Bright", "Keyboard brightness +", "keyboardBright", "ink"),
        def(T::media, "Previous", "Previous track", "skipPrevious", "ink",
            {{kMediaCommands.key, kMediaCommands.word(MediaCommand::previous)}}),
        def(T::media, "Play", "Play / Pause", "play", "ink",
            {{kMediaCommands.key, kMediaCommands.word(MediaCommand::playPause)}}),
        def(T::media, "Next", "Next track", "skipNext", "ink",
            {{kMediaCommands.key, kMediaCommands.word(MediaCommand::next)}}),
        def(T::muteSystem, "Mute", "Mute system volume", "volumeOff", "ink"),
        def(T::volumeDown, "Vol -", "Volume down", "volumeDown", "ink"),
        def(T::volumeUp, "Vol +", "Volume up", "volumeUp", "ink"),
        def(T::muteMic, "Mute Mic", "Toggle microphone", "micOff", "ink"),
        def(T::toggleCamera, "Camera", "Toggle camera", "video", "ink"),
        def(T::screenshot, "Screenshot", "Take a screenshot", "screenshot", "ink"),
        def(T::shortcut, "Run Shortcut", "Trigger a macOS Shortcut", "wand", "violet",
            {{"shortcutName", "My Shortcut"}}),
        def(T::shell, "Shell command", "Run a terminal command", "terminal", "ink", {{"command", "echo hello"}}),
        def(T::snippet, "Paste text", "Type a saved snippet", "type", "amber", {{"text", "Thanks so much!"}}),
        def(T::delay, "Delay", "Pause execution for a duration", "hourglass", "amber", {{"ms", 1000}}),
        def(T::macro, "Macro", "Run multiple actions in sequence", "layers", "violet", {{"actions", Json::array()}}),
        def(T::statCpu, "CPU Load", "Live CPU usage of the Mac", "cpu", "teal"),
        def(T::statBattery, "Battery", "Live battery percentage", "battery", "green"),
        def(T::timer, "Timer", "Start a countdown timer", "timer", "amber", {{"minutes", 5}}),
        def(T::switchPage, "Switch Deck", "Navigate to another deck", "grid", "blue", {{"targetDeckId", ""}}),
        // headers and body are texts the user edits as JSON, not maps.
        def(T::webhook, "Webhook", "Trigger a REST API", "webhook", "blue",
            {{"method", kDefaultWebhookMethod}, {"url", "https://"}, {"headers", "{}"}, {"body", "{}"}}),
        def(T::openUrl, "Open URL", "Open a web link", "globe", "blue", {{"url", "https://"}}),
        def(T::meeting, "Join Meeting", "Join Zoom/Meet", "monitorPlay", "blue", {{"url", "https://"}}),
        def(T::openApp, "Launch App", "Launch a macOS app", "appWindow", "blue", {{"appName", "Safari"}}),
        def(T::hotkey, "Hotkey", "Trigger a keyboard shortcut", "keyboard", "violet",
            {{"hotkeyKey", "c"},
             {"hotkeyCmd", true},
             {"hotkeyShift", false},
             {"hotkeyOpt", false},
             {"hotkeyCtrl", false}}),
        def(T::systemAction, "System Action", "Sleep, lock, toggle dark mode...", "settings", "ink",
            {{kSystemCommands.key, kSystemCommands.word(SystemCommand::sleep)}}),
        def(T::obs, "OBS Studio", "Control OBS streaming & scenes", "liveTv", "coral",
            {{kObsCommands.key, kObsCommands.word(ObsCommand::toggleRecord)}, {"obsScene", ""}, {"obsSource", ""}}),
        def(T::spotify, "Spotify", "Play playlists or control volume", "music", "teal",
            {{kSpotifyCommands.key, kSpotifyCommands.word(SpotifyCommand::playPause)}, {"spotifyUri", ""}}),
        def(T::zoom, "Zoom Control", "Toggle Zoom mic, video, screen share", "videoCall", "blue",
            {{kZoomCommands.key, kZoomCommands.word(ZoomCommand::muteMic)}}),
        def(T::discord, "Discord Control", "Mute, deafen, or toggle overlay", "messageSquare", "blue",
            {{kDiscordCommands.key, kDiscordCommands.word(DiscordCommand::muteMic)}}),
        def(T::smartHome, "Smart Home", "Trigger Home Assistant/IFTTT", "home", "amber",
            {{kSmartHomeProviders.key, kSmartHomeProviders.word(SmartHomeProvider::homeAssistant)},
             {"smartHomeUrl", kDefaultSmartHomeUrl},
             {"smartHomeToken", ""},
             {"smartHomeEntity", ""},
             {"smartHomeCommand", "toggle"}}),
        def(T::openFolder, "Open Folder", "Open a folder in Finder", "folder", "blue", {{"folderPath", "/Users"}}),
        def(T::toggleRecording, "Record", "Start or stop screen recording", "record", "coral"),
        // Not offered as such: the palette lists each plugin's own actions instead.
        def(T::plugin, "Plugin action", "An action a plugin adds", "zap", "violet"),
    };
    return entries;
}

// Returns a reference into the shared list, not a copy. For ActionType::media the search passes
// five rows and stops at the sixth, "Previous", so "Play" and "Next" can be reached only by
// walking catalog() itself.
const ActionDef &actionDef(ActionType type)
{
    // The fallback below calls this function again with openApp, and that second search ends
    // because the table has a "Launch App" row. Removing that row would make the call recurse
    // without end.
    for (const ActionDef &entry : catalog())
        if (entry.type == type)
            return entry;
    // Every kind has an entry (checked by the tests); an out-of-range value
    // still gets a usable answer rather than undefined behaviour.
    return actionDef(ActionType::openApp);
}

// Shares the lifetime rules of catalog(): built on the first call, then handed out by const
// reference. The order here is the order callers see.
const QStringList &iconChoices()
{
    static const QStringList choices = {
        "zap",    "play",   "pause",       "skip",     "appWindow", "globe",      "wand",      "terminal",    "type",
        "micOff", "mic",    "video",       "camera",   "volume",    "volumeOff",  "timer",     "monitorPlay", "monitor",
        "layers", "grid",   "sparkles",    "clapper",  "code",      "hammer",     "gitBranch", "gitPull",     "scroll",
        "music",  "music2", "hash",        "download", "fileText",  "listChecks", "mail",      "moon",        "image",
        "folder", "rocket", "shieldCheck", "bell",     "star",      "battery",
    };
    return choices;
}

} // namespace orvane
