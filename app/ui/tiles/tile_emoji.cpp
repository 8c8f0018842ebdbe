#include "ui/tiles/tile_emoji.h"

#include <QHash>

namespace orvane::ui {

const QList<std::pair<QString, QString>> &tileEmojiTable()
{
    // "▶️", "⌨️" and "❤️" carry U+FE0F so they draw as colour emoji, not as text.
    static const QList<std::pair<QString, QString>> table = {
        {QStringLiteral("apps"), QStringLiteral("\U0001F4F1")},
        {QStringLiteral("public"), QStringLiteral("\U0001F30D")},
        {QStringLiteral("terminal"), QStringLiteral("\U0001F4BB")},
        {QStringLiteral("play_arrow_rounded"), QStringLiteral("\u25B6\uFE0F")},
        {QStringLiteral("volume_up"), QStringLiteral("\U0001F50A")},
        {QStringLiteral("volume_down"), QStringLiteral("\U0001F509")},
        {QStringLiteral("volume_off"), QStringLiteral("\U0001F507")},
        {QStringLiteral("mic"), QStringLiteral("\U0001F3A4")},
        {QStringLiteral("keyboard_command_key"), QStringLiteral("\u2328\uFE0F")},
        {QStringLiteral("bolt"), QStringLiteral("\u26A1")},
        {QStringLiteral("lightbulb"), QStringLiteral("\U0001F4A1")},
        {QStringLiteral("home"), QStringLiteral("\U0001F3E0")},
        {QStringLiteral("star"), QStringLiteral("\u2B50")},
        {QStringLiteral("favorite"), QStringLiteral("\u2764\uFE0F")},
        {QStringLiteral("rocket_launch"), QStringLiteral("\U0001F680")},
        {QStringLiteral("videocam"), QStringLiteral("\U0001F4F7")},
    };
    return table;
}

QString tileEmojiFallback() { return QStringLiteral("\u2728"); }

QString tileEmoji(const QString &iconName)
{
    static const QHash<QString, QString> byName = [] {
        QHash<QString, QString> names;
        for (const auto &[icon, emoji] : tileEmojiTable())
            names.insert(icon, emoji);
        return names;
    }();
    return byName.value(iconName, tileEmojiFallback());
}

} // namespace orvane::ui
