#pragma once
// The configuration form of a plugin's tile, drawn from its plugin's manifest, and
// the text form a plugin's key-combination field stores ("ctrl+shift+m").
#include "models/tile.h"
#include "ui/desktop/inspector/config_form.h"

#include <vector>

namespace orvane::ui {

std::vector<FormField> pluginForm(const Tile &tile);

// The five hotkey keys (hotkeyKey, hotkeyCmd, …) of a combination text, and back.
Json hotkeyFromCombination(const QString &combination);
QString combinationFromHotkey(const QVariantMap &values);

} // namespace orvane::ui
