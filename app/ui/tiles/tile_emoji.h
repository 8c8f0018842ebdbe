#pragma once
// The emoji an "emoji"-themed tile shows for its icon name: each name of the icon
// table has one of its own; the glyph names of the first table are known too.
#include <QList>
#include <QString>
#include <utility>

namespace orvane::ui {

// The emoji for an icon name; names outside the table give tileEmojiFallback().
QString tileEmoji(const QString &iconName);

// The table: (icon or glyph name, emoji) pairs, the icon names first.
const QList<std::pair<QString, QString>> &tileEmojiTable();
// "✨".
QString tileEmojiFallback();

} // namespace orvane::ui
