#include "ui/tiles/tile_emoji.h"

#include <QHash>
#include <algorithm>

namespace orvane::ui {

namespace {

// The icon names tiles store (the icon table of icons.cpp), each with an emoji of its
// own. Characters that draw as text by default carry U+FE0F after them.
const QList<std::pair<QString, QString>> &iconNameEmoji()
{
    static const QList<std::pair<QString, QString>> table = {
        {QStringLiteral("zap"), QStringLiteral("\U0001F4A5")},
        {QStringLiteral("play"), QStringLiteral("\u25B6\uFE0F")},
        {QStringLiteral("pause"), QStringLiteral("\u23F8\uFE0F")},
        {QStringLiteral("skip"), QStringLiteral("\u23E9")},
        {QStringLiteral("appWindow"), QStringLiteral("\U0001FA9F")},
        {QStringLiteral("globe"), QStringLiteral("\U0001F30D")},
        {QStringLiteral("wand"), QStringLiteral("\U0001FA84")},
        {QStringLiteral("terminal"), QStringLiteral("\U0001F4BB")},
        {QStringLiteral("squareTerminal"), QStringLiteral("\U0001F4DF")},
        {QStringLiteral("type"), QStringLiteral("\U0001F524")},
        {QStringLiteral("micOff"), QStringLiteral("\U0001F92B")},
        {QStringLiteral("mic"), QStringLiteral("\U0001F3A4")},
        {QStringLiteral("video"), QStringLiteral("\U0001F3A5")},
        {QStringLiteral("videoOff"), QStringLiteral("\U0001F4F5")},
        {QStringLiteral("camera"), QStringLiteral("\U0001F4F7")},
        {QStringLiteral("volume"), QStringLiteral("\U0001F4E2")},
        {QStringLiteral("volumeOff"), QStringLiteral("\U0001F507")},
        {QStringLiteral("timer"), QStringLiteral("\u23F1\uFE0F")},
        {QStringLiteral("monitorPlay"), QStringLiteral("\U0001F4FA")},
        {QStringLiteral("monitor"), QStringLiteral("\U0001F5A5\uFE0F")},
        {QStringLiteral("layers"), QStringLiteral("\U0001F5C2\uFE0F")},
        {QStringLiteral("grid"), QStringLiteral("\U0001F532")},
        {QStringLiteral("sparkles"), QStringLiteral("\U0001F387")},
        {QStringLiteral("clapper"), QStringLiteral("\U0001F3AC")},
        {QStringLiteral("code"), QStringLiteral("\U0001F9E9")},
        {QStringLiteral("hammer"), QStringLiteral("\U0001F528")},
        {QStringLiteral("gitBranch"), QStringLiteral("\U0001F33F")},
        {QStringLiteral("gitPull"), QStringLiteral("\U0001F500")},
        {QStringLiteral("scroll"), QStringLiteral("\U0001F4DC")},
        {QStringLiteral("music"), QStringLiteral("\U0001F3B5")},
        {QStringLiteral("music2"), QStringLiteral("\U0001F3B6")},
        {QStringLiteral("hash"), QStringLiteral("#\uFE0F\u20E3")},
        {QStringLiteral("download"), QStringLiteral("\U0001F4E5")},
        {QStringLiteral("fileText"), QStringLiteral("\U0001F4C4")},
        {QStringLiteral("listChecks"), QStringLiteral("\u2705")},
        {QStringLiteral("mail"), QStringLiteral("\u2709\uFE0F")},
        {QStringLiteral("brightnessDown"), QStringLiteral("\U0001F505")},
        {QStringLiteral("brightnessUp"), QStringLiteral("\U0001F506")},
        {QStringLiteral("keyboardDim"), QStringLiteral("\u2328\uFE0F")},
        {QStringLiteral("keyboardBright"), QStringLiteral("\U0001F31F")},
        {QStringLiteral("skipPrevious"), QStringLiteral("\u23EE\uFE0F")},
        {QStringLiteral("skipNext"), QStringLiteral("\u23ED\uFE0F")},
        {QStringLiteral("volumeDown"), QStringLiteral("\U0001F509")},
        {QStringLiteral("volumeUp"), QStringLiteral("\U0001F50A")},
        {QStringLiteral("screenshot"), QStringLiteral("\U0001F4F8")},
        {QStringLiteral("stop"), QStringLiteral("\u23F9\uFE0F")},
        {QStringLiteral("moon"), QStringLiteral("\U0001F319")},
        {QStringLiteral("image"), QStringLiteral("\U0001F5BC\uFE0F")},
        {QStringLiteral("folder"), QStringLiteral("\U0001F4C1")},
        {QStringLiteral("command"), QStringLiteral("\U0001F39B\uFE0F")},
        {QStringLiteral("shield"), QStringLiteral("\U0001F6E1\uFE0F")},
        {QStringLiteral("shieldCheck"), QStringLiteral("\U0001F510")},
        {QStringLiteral("bolt"), QStringLiteral("\u26A1")},
        {QStringLiteral("refresh"), QStringLiteral("\U0001F504")},
        {QStringLiteral("rocket"), QStringLiteral("\U0001F680")},
        {QStringLiteral("star"), QStringLiteral("\u2B50")},
        {QStringLiteral("bell"), QStringLiteral("\U0001F514")},
        {QStringLiteral("lock"), QStringLiteral("\U0001F512")},
        {QStringLiteral("settings"), QStringLiteral("\u2699\uFE0F")},
        {QStringLiteral("cpu"), QStringLiteral("\U0001F9EE")},
        {QStringLiteral("wifi"), QStringLiteral("\U0001F4F6")},
        {QStringLiteral("battery"), QStringLiteral("\U0001F50B")},
        {QStringLiteral("keyboard"), QStringLiteral("\U0001F523")},
        {QStringLiteral("home"), QStringLiteral("\U0001F3E0")},
        {QStringLiteral("messageSquare"), QStringLiteral("\U0001F4AC")},
        {QStringLiteral("webhook"), QStringLiteral("\U0001FA9D")},
        {QStringLiteral("hourglass"), QStringLiteral("\u231B")},
        {QStringLiteral("liveTv"), QStringLiteral("\U0001F4E1")},
        {QStringLiteral("record"), QStringLiteral("\U0001F534")},
        {QStringLiteral("videoCall"), QStringLiteral("\U0001F4F9")},
    };
    return table;
}

// Glyph names, as a face may hand one over instead of the icon name.
const QList<std::pair<QString, QString>> &glyphNameEmoji()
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

} // namespace

const QList<std::pair<QString, QString>> &tileEmojiTable()
{
    // The icon names first; a glyph name that is also an icon name has the same emoji.
    static const QList<std::pair<QString, QString>> table = [] {
        QList<std::pair<QString, QString>> all = iconNameEmoji();
        for (const auto &entry : glyphNameEmoji())
            if (std::none_of(all.cbegin(), all.cend(), [&](const auto &e) { return e.first == entry.first; }))
                all.append(entry);
        return all;
    }();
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
