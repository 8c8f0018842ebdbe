#include "ui/desktop/designer/tile_look.h"

#include "ui/common/contrast.h"
#include "ui/tiles/tile_face.h"

namespace orvane::ui {

namespace {

void chooseContent(TileLook &look, const TileLookInput &in, const TileThemePlan &plan)
{
    const TileOwnColours own{in.accent, in.base, in.position};
    const QColor backdrop = faceBackdrop(look, TileSurface::Mockup);
    const auto readable = [&](const QColor &c) { return readableOn(c, backdrop, kIconContrast); };
    look.symbolColor = readable(paintColour(plan.symbol, own, TileSurface::Mockup));
    look.shownValue = shownReading(in.actionType, in.liveValue);
    if (plan.layout == TileFaceLayout::StreamDeck) {
        look.content = in.hasCustomImage ? TileContent::FullImage : TileContent::StreamDeck;
        look.streamDeckAppIcon = !in.hasCustomImage && in.hasAppPath;
        // The stream deck's fallback and glow take the accent whatever the theme rule.
        look.symbolColor = readable(in.accent);
        return;
    }
    if (in.hasCustomImage)
        look.content = TileContent::Image;
    else if (in.hasAppPath)
        look.content = TileContent::AppIcon;
    else if (plan.layout == TileFaceLayout::Emoji)
        look.content = TileContent::Emoji;
    else
        look.content = TileContent::Icon;
    // An application icon's fallback is drawn in the accent in every theme.
    if (look.content == TileContent::AppIcon)
        look.symbolColor = readable(in.accent);
}

} // namespace

TileLook mockupTileLook(const TileLookInput &input)
{
    const TileThemePlan plan = tileThemePlan(input.theme,
                                             {.surface = TileSurface::Mockup,
                                              .hasCustomImage = input.hasCustomImage,
                                              .dropHover = input.dropHover,
                                              .selected = input.selected,
                                              .pointerOver = input.pointerOver});
    TileLook look;
    static_cast<TileFrame &>(look) = paintFrame(plan.frame, {input.accent, input.base, input.position},
                                                TileSurface::Mockup);
    chooseContent(look, input, plan);
    return look;
}

} // namespace orvane::ui
