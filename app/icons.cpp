#include "icons.h"

#include <QHash>

namespace orvane {

namespace {

const QHash<QString, QString> &iconTable()
{
    static const QHash<QString, QString> table = {
        {"zap", "bolt"},
        {"play", "play_arrow_rounded"},
        {"pause", "pause_rounded"},
        {"skip", "skip_next_rounded"},
        {"appWindow", "web_asset"},
        {"globe", "public"},
        {"wand", "auto_fix_high"},
        {"terminal", "terminal"},
        {"squareTerminal", "code"},
        {"type", "text_fields"},
        {"micOff", "mic_off"},
        {"mic", "mic"},
        {"video", "videocam"},
        {"videoOff", "videocam_off"},
        {"camera", "photo_camera"},
        {"volume", "volume_up"},
        {"volumeOff", "volume_off"},
        {"timer", "timer"},
        {"monitorPlay", "cast"},
        {"monitor", "desktop_windows"},
        {"layers", "layers"},
        {"grid", "grid_view"},
        {"sparkles", "auto_awesome"},
        {"clapper", "movie_creation_outlined"},
        {"code", "code"},
        {"hammer", "build"},
        {"gitBranch", "account_tree_outlined"},
        {"gitPull", "merge_type"},
        {"scroll", "receipt_long"},
        {"music", "music_note"},
        {"music2", "queue_music"},
        {"hash", "tag_rounded"},
        {"download", "download_rounded"},
        {"fileText", "description_outlined"},
        {"listChecks", "checklist"},
        {"mail", "mail_outline"},
        {"brightnessDown", "brightness_5_rounded"},
        {"brightnessUp", "brightness_7_rounded"},
        {"keyboardDim", "keyboard_alt_outlined"},
        {"keyboardBright", "keyboard_alt_rounded"},
        {"skipPrevious", "skip_previous_rounded"},
        {"skipNext", "skip_next_rounded"},
        {"volumeDown", "volume_down_rounded"},
        {"volumeUp", "volume_up_rounded"},
        {"screenshot", "screenshot_monitor_rounded"},
        {"stop", "stop_rounded"},
        {"moon", "nightlight_round"},
        {"image", "image_outlined"},
        {"folder", "folder_open"},
        {"command", "keyboard_command_key"},
        {"shield", "shield_outlined"},
        {"shieldCheck", "verified_user_outlined"},
        {"bolt", "bolt"},
        {"refresh", "refresh"},
        {"rocket", "rocket_launch_outlined"},
        {"star", "star_border"},
        {"bell", "notifications_none"},
        {"lock", "lock_outline"},
        {"settings", "settings"},
        {"cpu", "memory"},
        {"wifi", "wifi"},
        {"battery", "battery_full_rounded"},
        // Beyond the original table: one glyph of its own for each catalogue control.
        {"keyboard", "keyboard"},
        {"home", "home"},
        {"messageSquare", "forum"},
        {"webhook", "webhook"},
        {"hourglass", "hourglass_empty"},
        {"liveTv", "live_tv"},
        {"record", "fiber_manual_record"},
        {"videoCall", "video_call"},
    };
    return table;
}

} // namespace

QString iconFor(const QString &name)
{
    static const QString fallback = QStringLiteral("bolt");
    return iconTable().value(name, fallback);
}

QList<std::pair<QString, QString>> iconGlyphs()
{
    QList<std::pair<QString, QString>> all;
    const auto &table = iconTable();
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        all.append({it.key(), it.value()});
    return all;
}

GlyphParts splitGlyph(const QString &glyph)
{
    // No suffix here is the ending of another, so at most one can match and the order of the list
    // does not affect the result.
    static const char *const styles[] = {"rounded", "outlined", "sharp"};
    for (const char *style : styles) {
        const QString suffix = QLatin1Char('_') + QLatin1String(style);
        // The strict size check keeps the base from being empty: "_sharp" alone comes back whole
        // as a regular glyph. For "movie_creation_outlined", 23 characters less the 9 of
        // "_outlined" leave "movie_creation".
        if (glyph.size() > suffix.size() && glyph.endsWith(suffix))
            return {glyph.chopped(suffix.size()), QString::fromLatin1(style)};
    }
    return {glyph, QStringLiteral("regular")};
}

} // namespace orvane
