#include "ui/tiles/tile_face.h"

#include "ui/common/theme.h"

namespace orvane::ui {

TileFace tileFace(const Tile &tile, const QMap<QString, QString> &liveData)
{
    const TileColors colors = ovTile(tile.color);
    TileFace face{tile.label, tile.icon, colors.background, colors.foreground,
                  liveData.value(actionTypeName(tile.actionType))};
    const auto live = [&](const char *key) { return liveData.value(QLatin1String(key)); };
    switch (tile.actionType) {
    case ActionType::muteMic: {
        const bool muted = live("muteMic") == QLatin1String("true");
        face.label = muted ? QStringLiteral("Unmute Mic") : QStringLiteral("Mute Mic");
        face.icon = muted ? QStringLiteral("micOff") : QStringLiteral("mic");
        break;
    }
    case ActionType::toggleCamera: {
        const bool on = live("toggleCamera") != QLatin1String("false");
        face.label = on ? QStringLiteral("Camera Off") : QStringLiteral("Camera On");
        face.icon = on ? QStringLiteral("video") : QStringLiteral("videoOff");
        break;
    }
    case ActionType::toggleRecording: {
        const bool recording = live("toggleRecording") == QLatin1String("true");
        face.label = recording ? QStringLiteral("Stop Recording") : QStringLiteral("Start Recording");
        face.icon = recording ? QStringLiteral("stop") : QStringLiteral("video");
        if (recording) {
            face.accent = QColor::fromRgba(brand::coral);
            face.base = QColor::fromRgba(brand::coral);
            face.base.setAlphaF(0.18f);
        }
        break;
    }
    default: break;
    }
    return face;
}

int patternKindFor(qint64 position)
{
    const qint64 kind = position % 6;
    return int(kind < 0 ? kind + 6 : kind);
}

} // namespace orvane::ui
