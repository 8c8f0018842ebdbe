#include "ui/phone/deck/deck_tile_look.h"

#include "ui/common/contrast.h"
#include "ui/tiles/tile_face.h"

#include <QStringList>

namespace orvane::ui {

namespace {

QColor faded(QColor color, qreal alpha)
{
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

const QColor kWhite = Qt::white;

DeckTileState runLookState(TileRunState run)
{
    switch (run) {
    case TileRunState::Running: return DeckTileState::Running;
    case TileRunState::Succeeded: return DeckTileState::Succeeded;
    case TileRunState::Failed: return DeckTileState::Failed;
    case TileRunState::Idle: break;
    }
    return DeckTileState::Idle;
}

void chooseCentre(DeckTileLook &look, const DeckTileInput &in, const TileThemePlan &plan)
{
    if (look.state == DeckTileState::Running) {
        look.centre = DeckTileCentre::Spinner;
        return;
    }
    if (look.state == DeckTileState::Succeeded || look.state == DeckTileState::Failed) {
        look.centre = look.state == DeckTileState::Succeeded ? DeckTileCentre::Check : DeckTileCentre::Cross;
        return;
    }
    const QColor backdrop = faceBackdrop(look, TileSurface::Phone);
    look.symbolColor = readableOn(paintColour(plan.symbol, {look.accent, {}, in.position}, TileSurface::Phone),
                                  backdrop, kIconContrast);
    look.shownValue = shownReading(in.actionType, in.liveValue);
    if (plan.layout == TileFaceLayout::StreamDeck) {
        look.symbolColor = readableOn(look.accent, backdrop, kIconContrast);
        if (in.hasCustomImage)
            look.centre = DeckTileCentre::FullImage;
        else if (!look.shownValue.isEmpty())
            look.centre = DeckTileCentre::StreamDeckValue;
        else
            look.centre = DeckTileCentre::StreamDeck;
        look.streamDeckAppIcon = look.centre == DeckTileCentre::StreamDeck && in.hasAppPath;
        return;
    }
    if (in.hasCustomImage)
        look.centre = DeckTileCentre::Image;
    else if (in.hasAppPath)
        look.centre = DeckTileCentre::AppIcon;
    else if (plan.layout == TileFaceLayout::Emoji)
        look.centre = DeckTileCentre::Emoji;
    else
        look.centre = DeckTileCentre::Icon;
    if (look.centre == DeckTileCentre::AppIcon)
        look.symbolColor = readableOn(look.accent, backdrop, kIconContrast); // its fallback icon
}

} // namespace

QString deckTileStateText(const DeckTileInput &in)
{
    QStringList parts;
    if (const std::optional<ToggleFace> toggle = toggleFace(actionTypeFromString(in.actionType))) {
        const QString word = toggle->isOn(in.liveValue) ? toggle->spokenOn : toggle->spokenOff;
        if (!word.isEmpty())
            parts << word;
    } else if (!in.liveValue.isEmpty()) {
        parts << in.liveValue;
    }

    if (in.offline)
        parts << QStringLiteral("offline");
    else if (in.runState == TileRunState::Running)
        parts << QStringLiteral("running");
    else if (in.runState == TileRunState::Succeeded)
        parts << QStringLiteral("done");
    else if (in.runState == TileRunState::Failed)
        parts << QStringLiteral("failed");
    return parts.join(QStringLiteral(", "));
}

DeckTileLook deckTileLook(const DeckTileInput &in)
{
    DeckTileLook look;
    look.state = in.offline ? DeckTileState::Disabled : runLookState(in.runState);
    const bool disabled = in.offline;
    look.accent = disabled ? faded(kWhite, 0.3) : in.accent;
    look.resultColor = disabled ? QColor(Qt::transparent) : runOutcomeColour(in.runState);

    const TileThemePlan plan = tileThemePlan(in.theme,
                                             {.surface = TileSurface::Phone,
                                              .hasCustomImage = in.hasCustomImage,
                                              .pressed = in.pressed,
                                              .disabled = disabled,
                                              .result = look.resultColor});
    static_cast<TileFrame &>(look) = paintFrame(plan.frame, {look.accent, {}, in.position}, TileSurface::Phone);
    chooseCentre(look, in, plan);
    look.lockBadge = in.requiresConfirmation && look.state != DeckTileState::Running;
    look.opacity = disabled ? 0.55 : 1;
    look.scale = in.pressed && !disabled ? 0.96 : 1;
    const QString state = deckTileStateText(in);
    // A toggle's face label reads its state ("Unmute Mic"), which the state words say
    // already; any other tile is read as its face shows it.
    const QString &name = isToggleKind(actionTypeFromString(in.actionType)) || in.faceLabel.isEmpty() ? in.label
                                                                                                      : in.faceLabel;
    look.accessibleName = state.isEmpty() ? name : name + QStringLiteral(", ") + state;
    return look;
}

} // namespace orvane::ui
