#include "ui/desktop/designer/tile_look.h"

#include "ui/common/theme.h"
#include "ui/tiles/tile_face.h"

namespace orvane::ui {

namespace {

QColor faded(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

QColor rgb(QRgb value) { return QColor::fromRgba(value); }

const QColor kWhite = Qt::white;
const QColor kBlack = Qt::black;

struct States {
    bool dropHover;
    bool selected;
    bool pointerOver;
    bool lit() const { return dropHover || selected || pointerOver; }
};

// The border most themes share: teal under a drag, white when selected, the accent
// (faint except for neon) otherwise; 2 wide when marked or neon, none for minimal.
void sharedBorder(TileLook &look, const TileLookInput &in, const States &s)
{
    const bool neon = in.theme == DeckTheme::Neon;
    look.borderColor = s.dropHover ? rgb(brand::teal) : s.selected ? kWhite : neon ? in.accent : faded(in.accent, 0.3);
    look.borderWidth = (s.dropHover || s.selected || neon) ? 2 : in.theme == DeckTheme::Minimal ? 0 : 1;
}

QColor tintedBase(const TileLookInput &in, const States &s) { return faded(in.base, s.lit() ? 0.3 : 0.18); }

void decorate(TileLook &look, const TileLookInput &in, const States &s)
{
    switch (in.theme) {
    case DeckTheme::Neon:
        look.radius = 16;
        look.fill = rgb(0xFF0D0D0F);
        sharedBorder(look, in, s);
        look.shadows = {s.selected ? TileShadow{faded(kWhite, 0.2), 2, 10, {}}
                                   : TileShadow{faded(in.accent, 0.6), 0, 16, {}}};
        break;
    case DeckTheme::Minimal:
        look.radius = 12;
        look.fill = tintedBase(in, s);
        sharedBorder(look, in, s);
        if (s.selected)
            look.shadows = {TileShadow{faded(kWhite, 0.1), 2, 10, {}}};
        break;
    case DeckTheme::Arcade:
        look.radius = 4;
        look.fill = tintedBase(in, s);
        look.borderColor = in.accent;
        look.borderWidth = 4;
        look.shadows = {TileShadow{s.selected ? in.accent : faded(in.accent, 0.6), 0, 0, {4, 4}}};
        break;
    case DeckTheme::Cartoon:
        look.radius = 16;
        look.fill = tintedBase(in, s);
        look.borderColor = kBlack;
        look.borderWidth = 4;
        look.shadows = {TileShadow{s.selected ? kWhite : kBlack, 0, 0, {4, 4}}};
        break;
    case DeckTheme::NeoBrutalism: {
        look.radius = 0;
        const QColor own = neoBrutalismColor(in.position);
        look.fill = s.lit() ? faded(own, 0.8) : own;
        look.borderColor = kBlack;
        look.borderWidth = 4;
        const qreal offset = s.selected ? 2 : 6;
        look.shadows = {TileShadow{neoBrutalismColor(in.position + 1), 0, 0, {offset, offset}}};
        look.patternKind = patternKindFor(in.position);
        look.patternColor = faded(kBlack, 0.15);
        break;
    }
    case DeckTheme::Hologram:
        look.radius = 30;
        look.fill = faded(in.base, s.lit() ? 0.2 : 0.1);
        look.borderColor = faded(rgb(brand::teal), 0.5);
        look.borderWidth = 2;
        if (s.selected)
            look.shadows = {TileShadow{faded(rgb(brand::teal), 0.4), -2, 20, {}}};
        else
            look.shadows = {TileShadow{faded(rgb(brand::teal), 0.2), -5, 20, {}},
                            TileShadow{faded(rgb(brand::blue), 0.2), -5, 20, {0, 10}}};
        break;
    case DeckTheme::StreamDeck:
        look.radius = 22;
        if (in.hasCustomImage)
            break; // the picture is the face
        look.gradient = std::pair{faded(in.accent, 0.15), rgb(0xFF09090B)};
        look.borderColor = s.selected ? kWhite : in.accent;
        look.borderWidth = s.selected ? 2.5 : 2;
        look.shadows = {s.selected          ? TileShadow{faded(kWhite, 0.4), 2, 16, {}}
                            : s.pointerOver ? TileShadow{faded(in.accent, 0.6), 0, 20, {}}
                                            : TileShadow{faded(in.accent, 0.4), 0, 16, {}}};
        break;
    case DeckTheme::Retro: {
        look.radius = 0;
        look.fill = rgb(0xFFC0C0C0);
        const bool sunken = s.selected || s.pointerOver;
        look.bevel = sunken ? TileBevel{rgb(0xFF808080), kWhite, 3} : TileBevel{kWhite, rgb(0xFF404040), 3};
        break;
    }
    case DeckTheme::Sketch:
        look.radius = 4;
        look.fill = s.lit() ? faded(in.base, 0.3) : QColor(Qt::transparent);
        look.borderColor = in.accent;
        look.borderWidth = 2;
        look.shadows = {TileShadow{faded(in.accent, 0.4), 0, 0, {3, 4}},
                        TileShadow{faded(in.accent, 0.2), 0, 0, {-2, -3}}};
        break;
    case DeckTheme::Emoji:
        look.radius = 24;
        look.fill = (s.selected || s.pointerOver) ? faded(kWhite, 0.1) : QColor(Qt::transparent);
        break;
    case DeckTheme::Default:
        look.radius = 24;
        look.fill = tintedBase(in, s);
        sharedBorder(look, in, s);
        if (s.selected)
            look.shadows = {TileShadow{faded(kWhite, 0.1), 2, 10, {}}};
        break;
    }
}

void chooseContent(TileLook &look, const TileLookInput &in)
{
    const bool darkSymbol = in.theme == DeckTheme::Retro || in.theme == DeckTheme::NeoBrutalism;
    look.symbolColor = darkSymbol ? faded(kBlack, 0.87) : in.accent;
    if (in.theme == DeckTheme::StreamDeck) {
        look.content = in.hasCustomImage ? TileContent::FullImage : TileContent::StreamDeck;
        look.streamDeckAppIcon = !in.hasCustomImage && in.hasAppPath;
        // The stream deck's fallback and glow take the accent whatever the theme rule.
        look.symbolColor = in.accent;
        return;
    }
    if (in.hasCustomImage)
        look.content = TileContent::Image;
    else if (in.hasAppPath)
        look.content = TileContent::AppIcon;
    else if (in.theme == DeckTheme::Emoji)
        look.content = TileContent::Emoji;
    else
        look.content = TileContent::Icon;
    // An application icon's fallback is drawn in the accent in every theme.
    if (look.content == TileContent::AppIcon)
        look.symbolColor = in.accent;
}

} // namespace

TileLook mockupTileLook(const TileLookInput &input)
{
    TileLook look;
    decorate(look, input, States{input.dropHover, input.selected, input.pointerOver});
    chooseContent(look, input);
    return look;
}

} // namespace orvane::ui
