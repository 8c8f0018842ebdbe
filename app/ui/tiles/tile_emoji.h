#pragma once
// The emoji an "emoji"-themed tile shows for its icon name.
#include <QList>
#include <QString>
#include <utility>

namespace orvane::ui {

// The emoji for an icon name; names outside the table give tileEmojiFallback().
QString tileEmoji(const QString &iconName);

// The table: (icon name, emoji) pairs.
const QList<std::pair<QString, QString>> &tileEmojiTable();
// "✨".
QString tileEmojiFallback();

} // namespace orvane::ui
