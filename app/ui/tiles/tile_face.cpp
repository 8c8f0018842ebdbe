#include "ui/tiles/tile_face.h"

#include "services/actions/plugins/plugin_tile.h"
#include "ui/common/theme.h"

namespace orvane::ui {

std::optional<ToggleFace> toggleFace(ActionType kind)
{
    if (!isToggleKind(kind))
        return std::nullopt;
    switch (kind) {
    case ActionType::muteMic:
        return ToggleFace{.onLabel = QStringLiteral("Unmute Mic"),
                          .onIcon = QStringLiteral("micOff"),
                          .offLabel = QStringLiteral("Mute Mic"),
                          .offIcon = QStringLiteral("mic"),
                          .spokenOn = QStringLiteral("muted")};
    case ActionType::toggleCamera:
        return ToggleFace{.onUnlessFalse = true,
                          .onLabel = QStringLiteral("Camera Off"),
                          .onIcon = QStringLiteral("video"),
                          .offLabel = QStringLiteral("Camera On"),
                          .offIcon = QStringLiteral("videoOff"),
                          .spokenOff = QStringLiteral("camera off")};
    case ActionType::toggleRecording:
        return ToggleFace{.onLabel = QStringLiteral("Stop Recording"),
                          .onIcon = QStringLiteral("stop"),
                          .offLabel = QStringLiteral("Start Recording"),
                          .offIcon = QStringLiteral("video"),
                          .coralWhileOn = true,
                          .spokenOn = QStringLiteral("recording")};
    default: return std::nullopt; // a toggle kind without a face keeps its own
    }
}

TileFace tileFace(const Tile &tile, const QMap<QString, QString> &liveData)
{
    const TileColors colors = ovTile(tile.color);
    TileFace face{tile.label, tile.icon, colors.background, colors.foreground,
                  liveData.value(actionTypeName(tile.actionType))};
    if (tile.actionType == ActionType::plugin) {
        // A plugin's state is the tile's own: value, and a label or icon it chose.
        const plugins::PluginLiveFace live = plugins::pluginLiveFace(tile.id, liveData);
        face.liveValue = live.value;
        if (!live.label.isEmpty())
            face.label = live.label;
        if (!live.icon.isEmpty())
            face.icon = live.icon;
    }
    if (const std::optional<ToggleFace> toggle = toggleFace(tile.actionType)) {
        const bool on = toggle->isOn(face.liveValue);
        face.label = on ? toggle->onLabel : toggle->offLabel;
        face.icon = on ? toggle->onIcon : toggle->offIcon;
        if (on && toggle->coralWhileOn) {
            face.accent = QColor::fromRgba(brand::coral);
            face.base = QColor::fromRgba(brand::coral);
            face.base.setAlphaF(0.18f);
        }
    }
    return face;
}

QString shownReading(const QString &kindName, const QString &liveValue)
{
    return isToggleKind(actionTypeFromString(kindName)) ? QString() : liveValue;
}

int patternKindFor(qint64 position)
{
    const qint64 kind = position % 6;
    return int(kind < 0 ? kind + 6 : kind);
}

} // namespace orvane::ui
