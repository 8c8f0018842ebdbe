#include "ui/phone/deck/deck_tile_look.h"

#include "ui/common/theme.h"
#include "ui/tiles/tile_face.h"

#include <QStringList>

namespace orvane::ui {

namespace {

QColor faded(QColor color, qreal alpha)
{
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

QColor rgb(QRgb value) { return QColor::fromRgba(value); }

const QColor kWhite = Qt::white;
const QColor kBlack = Qt::black;
const QColor kDarkFill = rgb(0xFF1C1C1E);

// The three toggle kinds keep "true" / "false" under their own name: a state, not a reading.
bool isToggleKind(const QString &kind)
{
    return kind == QLatin1String("muteMic") || kind == QLatin1String("toggleCamera")
        || kind == QLatin1String("toggleRecording");
}

void decorate(DeckTileLook &look, const DeckTileInput &in)
{
    const QColor accent = look.accent;
    const bool pressed = in.pressed && look.state != DeckTileState::Disabled;
    switch (in.theme) {
    case DeckTheme::Neon:
        look.radius = 16;
        look.fill = rgb(0xFF0D0D0F);
        look.borderColor = accent;
        look.borderWidth = 2;
        look.shadows = {TileShadow{faded(accent, 0.6), 0, 16, {}}};
        break;
    case DeckTheme::Minimal:
        look.radius = 24;
        look.fill = kDarkFill;
        break;
    case DeckTheme::Arcade:
        look.radius = 4;
        look.fill = kDarkFill;
        look.borderColor = accent;
        look.borderWidth = 4;
        look.shadows = {TileShadow{faded(accent, 0.8), 0, 0, {4, 4}}};
        break;
    case DeckTheme::Cartoon:
        look.radius = 16;
        look.fill = kDarkFill;
        look.borderColor = kBlack;
        look.borderWidth = 4;
        look.shadows = {TileShadow{kBlack, 0, 0, {4, 4}}};
        break;
    case DeckTheme::NeoBrutalism: {
        const QColor own = neoBrutalismColor(in.position);
        look.fill = pressed ? faded(own, 0.8) : own;
        look.borderColor = kBlack;
        look.borderWidth = 4;
        const qreal offset = pressed ? 2 : 6;
        look.shadows = {TileShadow{neoBrutalismColor(in.position + 1), 0, 0, {offset, offset}}};
        look.patternKind = patternKindFor(in.position);
        look.patternColor = faded(kBlack, 0.15);
        break;
    }
    case DeckTheme::Hologram:
        look.radius = 30;
        look.fill = faded(kDarkFill, 0.1);
        look.borderColor = faded(rgb(brand::teal), 0.5);
        look.borderWidth = 2;
        look.shadows = {TileShadow{faded(rgb(brand::teal), 0.2), -5, 20, {}},
                        TileShadow{faded(rgb(brand::blue), 0.2), -5, 20, {0, 10}}};
        look.gloss = DeckTileGloss::Hologram;
        break;
    case DeckTheme::StreamDeck:
        look.radius = 22;
        if (in.hasCustomImage)
            break; // the picture is the face
        look.gradient = std::pair{faded(accent, 0.15), rgb(0xFF09090B)};
        look.borderColor = accent;
        look.borderWidth = 2;
        look.shadows = {pressed ? TileShadow{faded(accent, 0.6), 0, 20, {}}
                                : TileShadow{faded(accent, 0.4), 0, 16, {}}};
        break;
    case DeckTheme::Retro:
        look.fill = rgb(0xFFC0C0C0);
        look.bevel = pressed ? TileBevel{rgb(0xFF808080), kWhite, 3} : TileBevel{kWhite, rgb(0xFF404040), 3};
        break;
    case DeckTheme::Sketch:
        look.radius = 4;
        look.fill = pressed ? faded(kDarkFill, 0.3) : QColor(Qt::transparent);
        look.borderColor = accent;
        look.borderWidth = 2;
        look.shadows = {TileShadow{faded(accent, 0.4), 0, 0, {3, 4}}, TileShadow{faded(accent, 0.2), 0, 0, {-2, -3}}};
        break;
    case DeckTheme::Emoji:
        look.radius = 24;
        look.fill = pressed ? faded(kWhite, 0.1) : QColor(Qt::transparent);
        break;
    case DeckTheme::Default:
        look.radius = 44;
        look.fill = kDarkFill;
        look.borderColor = look.resultColor.alpha() > 0 ? look.resultColor : faded(kWhite, 0.05);
        look.borderWidth = look.resultColor.alpha() > 0 ? 3 : 1;
        look.shadows = {TileShadow{faded(kBlack, 0.3), 0, 10, {0, 4}}};
        look.gloss = DeckTileGloss::Default;
        break;
    }
}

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

void chooseCentre(DeckTileLook &look, const DeckTileInput &in)
{
    if (look.state == DeckTileState::Running) {
        look.centre = DeckTileCentre::Spinner;
        return;
    }
    if (look.state == DeckTileState::Succeeded || look.state == DeckTileState::Failed) {
        look.centre = look.state == DeckTileState::Succeeded ? DeckTileCentre::Check : DeckTileCentre::Cross;
        return;
    }
    const bool darkSymbol = in.theme == DeckTheme::Retro || in.theme == DeckTheme::NeoBrutalism;
    look.symbolColor = darkSymbol ? faded(kBlack, 0.87) : look.accent;
    if (in.theme == DeckTheme::StreamDeck) {
        look.symbolColor = look.accent;
        look.shownValue = isToggleKind(in.actionType) ? QString() : in.liveValue;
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
    else if (in.theme == DeckTheme::Emoji)
        look.centre = DeckTileCentre::Emoji;
    else
        look.centre = DeckTileCentre::Icon;
    if (look.centre == DeckTileCentre::AppIcon)
        look.symbolColor = look.accent; // its fallback icon
}

} // namespace

QString deckTileStateText(const DeckTileInput &in)
{
    QStringList parts;
    const bool on = in.liveValue == QLatin1String("true");
    if (in.actionType == QLatin1String("muteMic") && on)
        parts << QStringLiteral("muted");
    else if (in.actionType == QLatin1String("toggleCamera") && in.liveValue == QLatin1String("false"))
        parts << QStringLiteral("camera off");
    else if (in.actionType == QLatin1String("toggleRecording") && on)
        parts << QStringLiteral("recording");
    else if (!isToggleKind(in.actionType) && !in.liveValue.isEmpty())
        parts << in.liveValue;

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
    if (look.state == DeckTileState::Succeeded)
        look.resultColor = rgb(brand::green);
    else if (look.state == DeckTileState::Failed)
        look.resultColor = rgb(brand::red);

    decorate(look, in);
    if (disabled)
        look.shadows.clear();
    chooseCentre(look, in);
    look.lockBadge = in.requiresConfirmation && look.state != DeckTileState::Running;
    look.opacity = disabled ? 0.55 : 1;
    look.scale = in.pressed && !disabled ? 0.96 : 1;
    const QString state = deckTileStateText(in);
    look.accessibleName = state.isEmpty() ? in.label : in.label + QStringLiteral(", ") + state;
    return look;
}

} // namespace orvane::ui
