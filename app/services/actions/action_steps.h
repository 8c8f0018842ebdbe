#pragma once
// The vocabulary shared by the executor and the command sets: the operating-system
// steps a tile can ask for (the commands its configuration names come from
// models/command_words.h).
#include "models/command_words.h"

#include <QString>

namespace orvane {

enum class VolumeStep { up, down, toggleMute };
enum class BrightnessStep { screenUp, screenDown, keyboardUp, keyboardDown };

// Call applications driven by key combinations sent to their window; their names
// as users see them in answers such as "Discord is not running".
inline const QString kDiscordName = QStringLiteral("Discord");
inline const QString kZoomName = QStringLiteral("Zoom");

struct Hotkey {
    QString key; // lower-case, trimmed, not empty
    bool command = false;
    bool shift = false;
    bool option = false;
    bool control = false;
};

// An AppleScript string literal: the text between double quotes, with each
// backslash and double quote escaped.
QString appleScriptString(const QString &text);

} // namespace orvane
