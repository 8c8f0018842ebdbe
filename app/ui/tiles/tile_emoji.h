#pragma once
// The emoji an "emoji"-themed tile shows for its icon name.
#include <QString>

namespace orvane::ui {

// The emoji for an icon name; names outside the table give "✨".
QString tileEmoji(const QString &iconName);

} // namespace orvane::ui
