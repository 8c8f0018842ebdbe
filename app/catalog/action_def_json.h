#pragma once
// A catalogue entry as JSON text, the form it travels in from the palette to a
// slot of the mock-up (a drag, or the entry picked for keyboard placing).
#include "catalog/catalog.h"

#include <QString>
#include <optional>

namespace orvane {

// {"type": kind name, "label", "description", "icon", "color", "config"}.
QString actionDefToJsonText(const ActionDef &def);

// None when the text is not such an object (unknown kind, missing or mistyped field).
std::optional<ActionDef> actionDefFromJsonText(const QString &text);

} // namespace orvane
