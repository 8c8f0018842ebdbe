#pragma once
// Key combinations of the hotkey kind as people press and read them: a key press
// becomes the configuration values the executor sends ("hotkeyKey" and the four
// modifier flags), and stored values become "Ctrl+Shift+C" or, with the mac
// command set, "⌃⇧C".
#include <QString>
#include <Qt>
#include <optional>

namespace orvane::ui {

struct HotkeyValues {
    QString key; // a key word the executor's key input knows: "c", "escape", "f5", ","
    bool cmd = false;
    bool shift = false;
    bool opt = false;
    bool ctrl = false;
    bool operator==(const HotkeyValues &) const = default;
};

struct KeyPress {
    enum class Outcome {
        waiting,  // a modifier alone: the combination is not complete yet
        captured, // `values` holds it
        refused,  // the command set cannot press this key; `keyName` says which
    };
    Outcome outcome = Outcome::waiting;
    HotkeyValues values;
    QString keyName;
};

// A key press as Qt reports it. `macKeys` is the mac command set, which can press
// fewer named keys (no function keys, Home, End, Page Up/Down, Insert or forward
// Delete) but any typed character.
KeyPress keyPressValues(int key, Qt::KeyboardModifiers modifiers, bool macKeys);

// The key word for a Qt key, or nothing when the set cannot press it.
std::optional<QString> hotkeyKeyWord(int key, bool macKeys);

// What a person reads for stored values: "Super+Ctrl+Alt+Shift+C" (Qt's order, with
// the names Cmd and Opt have on Linux keyboards), or "⌃⌥⇧⌘C" in the order macOS
// shows. The key is taken as the executor takes it (lower-cased, trimmed); empty
// when nothing is set.
QString hotkeyText(const HotkeyValues &values, bool macKeys);

// The name of one modifier ("cmd", "shift", "opt" or "ctrl") on that keyboard:
// "Super", "Shift", "Alt", "Ctrl" or "Command", "Shift", "Option", "Control".
QString modifierName(const QString &modifier, bool macKeys);

} // namespace orvane::ui
