#include "ui/tiles/tile_theme_frames.h"

#include "ui/common/contrast.h"
#include "ui/common/theme.h"
#include "ui/tiles/tile_face.h"

namespace orvane::ui {

namespace {

using Source = TilePaint::Source;
using Shadow = TileShadowOf<TilePaint>;
using Bevel = TileBevelOf<TilePaint>;

QColor fixed(QRgb argb, std::optional<qreal> alpha = std::nullopt)
{
    QColor colour = QColor::fromRgba(argb);
    if (alpha)
        colour.setAlphaF(float(*alpha));
    return colour;
}

const QColor kWhite = Qt::white;
const QColor kBlack = Qt::black;
constexpr QRgb kDarkFill = 0xFF1C1C1E;
// What lies behind a tile: the mock-up's screen, the phone's black.
constexpr QRgb kMockupScreen = 0xFF0C0C0E;
constexpr QRgb kPhoneScreen = 0xFF000000;

// The caption in a theme's type.
TileCaptionOf<TilePaint> caption(int weight, bool upperCase = false, qreal letterSpacing = 0)
{
    TileCaptionOf<TilePaint> c;
    c.color = fixed(0xFFFFFFFF, 0.95);
    c.weight = weight;
    c.upperCase = upperCase;
    c.letterSpacing = letterSpacing;
    return c;
}

TilePaint accent(std::optional<qreal> alpha = std::nullopt) { return {Source::Accent, alpha}; }
TilePaint base(qreal alpha) { return {Source::Base, alpha}; }
TilePaint slot(std::optional<qreal> alpha = std::nullopt) { return {Source::Slot, alpha}; }
TilePaint nextSlot() { return {Source::NextSlot, std::nullopt}; }

// The mock-up's marks on the border of the themes that share it: teal under a drag,
// white when selected, else the theme's own colour and width (2 while marked).
void markedBorder(TileFramePlan &f, const TileFrameState &s, const TilePaint &own, qreal ownWidth)
{
    f.borderColor = s.dropHover ? fixed(brand::teal) : s.selected ? kWhite : own;
    f.borderWidth = (s.dropHover || s.selected) ? 2 : ownWidth;
}

// The mock-up tints its face with the tile's base, more while it is marked.
TilePaint tint(const TileFrameState &s) { return base(s.lit() ? 0.3 : 0.18); }

// The mock-up's plain themes: the tinted face, the marked border (else the accent at
// 30 %) and a faint white glow while selected.
void plainMockup(TileFramePlan &f, const TileFrameState &s, qreal radius, qreal borderWidth)
{
    f.radius = radius;
    f.fill = tint(s);
    markedBorder(f, s, accent(0.3), borderWidth);
    if (s.selected)
        f.shadows = {Shadow{fixed(0xFFFFFFFF, 0.1), 2, 10, {}}};
}

// Each theme's type for the label line, the same on both surfaces.
TileCaptionOf<TilePaint> themeCaption(DeckTheme theme)
{
    switch (theme) {
    case DeckTheme::Default: return caption(600);
    case DeckTheme::Neon: return caption(500, true, 1.2);
    case DeckTheme::Minimal: {
        auto c = caption(400);
        c.color = fixed(0xFFFFFFFF, 0.85);
        return c;
    }
    case DeckTheme::Arcade: {
        auto c = caption(700, true);
        c.monospace = true;
        return c;
    }
    case DeckTheme::Cartoon: return caption(900);
    case DeckTheme::NeoBrutalism: {
        auto c = caption(900, true);
        c.color = fixed(0xFF000000, 0.87);
        return c;
    }
    case DeckTheme::Hologram: {
        auto c = caption(600, true, 1.5);
        c.color = fixed(brand::teal);
        return c;
    }
    case DeckTheme::StreamDeck: return caption(600, false, 0.3);
    case DeckTheme::Retro: {
        auto c = caption(400);
        c.color = fixed(0xFF000000);
        c.monospace = true;
        return c;
    }
    case DeckTheme::Sketch: {
        auto c = caption(500);
        c.italic = true;
        return c;
    }
    case DeckTheme::Emoji: return caption(700);
    }
    return caption(600);
}

} // namespace

// The phone is never marked and the mock-up never pressed, so where the two looks
// agree a case writes them once; it asks for the surface only where they differ.
TileThemePlan tileThemePlan(DeckTheme theme, const TileFrameState &s)
{
    TileThemePlan plan;
    TileFramePlan &f = plan.frame;
    const bool mockup = s.surface == TileSurface::Mockup;
    const bool pressed = s.pressed && !s.disabled;
    switch (theme) {
    case DeckTheme::Default:
        if (mockup) {
            plainMockup(f, s, 24, 1);
        } else {
            // A run's outcome shows in the border.
            const bool result = s.result.alpha() > 0;
            f.radius = 44;
            f.fill = fixed(kDarkFill);
            f.borderColor = result ? s.result : fixed(0xFFFFFFFF, 0.05);
            f.borderWidth = result ? 3 : 1;
            f.shadows = {Shadow{fixed(0xFF000000, 0.3), 0, 10, {0, 4}}};
            f.gloss = TileGloss::Default;
        }
        break;
    case DeckTheme::Neon:
        f.radius = 16;
        f.fill = fixed(0xFF0D0D0F);
        markedBorder(f, s, accent(), 2);
        f.shadows = {s.selected ? Shadow{fixed(0xFFFFFFFF, 0.2), 2, 10, {}} : Shadow{accent(0.6), 0, 16, {}}};
        break;
    case DeckTheme::Minimal:
        if (mockup) {
            plainMockup(f, s, 12, 0);
        } else {
            f.radius = 24;
            f.fill = fixed(kDarkFill);
        }
        break;
    case DeckTheme::Arcade:
        f.radius = 4;
        f.fill = mockup ? tint(s) : TilePaint(fixed(kDarkFill));
        f.borderColor = accent();
        f.borderWidth = 4;
        f.shadows = {Shadow{s.selected ? accent() : accent(mockup ? 0.6 : 0.8), 0, 0, {4, 4}}};
        break;
    case DeckTheme::Cartoon:
        f.radius = 16;
        f.fill = mockup ? tint(s) : TilePaint(fixed(kDarkFill));
        f.borderColor = kBlack;
        f.borderWidth = 4;
        f.shadows = {Shadow{s.selected ? kWhite : kBlack, 0, 0, {4, 4}}};
        break;
    case DeckTheme::NeoBrutalism: {
        f.radius = 0;
        f.fill = (s.lit() || pressed) ? slot(0.8) : slot();
        f.borderColor = kBlack;
        f.borderWidth = 4;
        const qreal offset = (s.selected || pressed) ? 2 : 6;
        f.shadows = {Shadow{nextSlot(), 0, 0, {offset, offset}}};
        f.patternKind = SlotPattern{};
        f.patternColor = fixed(0xFF000000, 0.15);
        plan.symbol = fixed(0xFF000000, 0.87);
        break;
    }
    case DeckTheme::Hologram:
        f.radius = 30;
        f.fill = mockup ? base(s.lit() ? 0.2 : 0.1) : TilePaint(fixed(kDarkFill, 0.1));
        f.borderColor = fixed(brand::teal, 0.5);
        f.borderWidth = 2;
        if (s.selected)
            f.shadows = {Shadow{fixed(brand::teal, 0.4), -2, 20, {}}};
        else
            f.shadows = {Shadow{fixed(brand::teal, 0.2), -5, 20, {}}, Shadow{fixed(brand::blue, 0.2), -5, 20, {0, 10}}};
        if (!mockup)
            f.gloss = TileGloss::Hologram;
        break;
    case DeckTheme::StreamDeck:
        plan.layout = TileFaceLayout::StreamDeck;
        f.radius = 22;
        if (s.hasCustomImage)
            break; // the picture is the face
        f.gradient = std::pair{accent(0.15), TilePaint(fixed(0xFF09090B))};
        f.borderColor = s.selected ? TilePaint(kWhite) : accent();
        f.borderWidth = s.selected ? 2.5 : 2;
        // Brighter under the pointer or the finger.
        f.shadows = {s.selected                       ? Shadow{fixed(0xFFFFFFFF, 0.4), 2, 16, {}}
                         : (s.pointerOver || pressed) ? Shadow{accent(0.6), 0, 20, {}}
                                                      : Shadow{accent(0.4), 0, 16, {}}};
        break;
    case DeckTheme::Retro: {
        f.radius = 0;
        f.fill = fixed(0xFFC0C0C0);
        const bool sunken = s.selected || s.pointerOver || pressed;
        f.bevel = sunken ? Bevel{fixed(0xFF808080), kWhite, 3} : Bevel{kWhite, fixed(0xFF404040), 3};
        plan.symbol = fixed(0xFF000000, 0.87);
        break;
    }
    case DeckTheme::Sketch:
        f.radius = 4;
        f.fill = s.lit() ? base(0.3) : pressed ? TilePaint(fixed(kDarkFill, 0.3)) : TilePaint(Qt::transparent);
        f.borderColor = accent();
        f.borderWidth = 2;
        f.shadows = {Shadow{accent(0.4), 0, 0, {3, 4}}, Shadow{accent(0.2), 0, 0, {-2, -3}}};
        break;
    case DeckTheme::Emoji:
        plan.layout = TileFaceLayout::Emoji;
        f.radius = 24;
        f.fill = (s.selected || s.pointerOver || pressed) ? TilePaint(fixed(0xFFFFFFFF, 0.1)) : Qt::transparent;
        break;
    }
    f.caption = themeCaption(theme);
    if (s.disabled)
        f.shadows.clear();
    return plan;
}

QColor runOutcomeColour(TileRunState run)
{
    switch (run) {
    case TileRunState::Succeeded: return fixed(brand::green);
    case TileRunState::Failed: return fixed(brand::red);
    case TileRunState::Idle:
    case TileRunState::Running: break;
    }
    return Qt::transparent;
}

QColor paintColour(const TilePaint &paint, const TileOwnColours &own, TileSurface surface)
{
    QColor colour;
    switch (paint.source) {
    case Source::Fixed: return paint.fixed;
    case Source::Accent: colour = own.accent; break;
    case Source::Base: colour = own.base; break;
    case Source::Slot: colour = neoBrutalismColor(own.position); break;
    case Source::NextSlot: colour = neoBrutalismColor(own.position + 1); break;
    }
    if (paint.alpha)
        colour.setAlphaF(surface == TileSurface::Mockup ? float(*paint.alpha) : float(colour.alphaF() * *paint.alpha));
    return colour;
}

TileFrame paintFrame(const TileFramePlan &plan, const TileOwnColours &own, TileSurface surface)
{
    const auto paint = [&](const TilePaint &p) { return paintColour(p, own, surface); };
    TileFrame frame;
    frame.radius = plan.radius;
    frame.fill = paint(plan.fill);
    if (plan.gradient)
        frame.gradient = std::pair{paint(plan.gradient->first), paint(plan.gradient->second)};
    frame.borderColor = paint(plan.borderColor);
    frame.borderWidth = plan.borderWidth;
    for (const auto &shadow : plan.shadows)
        frame.shadows.append({paint(shadow.color), shadow.spread, shadow.blur, shadow.offset});
    if (plan.bevel)
        frame.bevel = TileBevel{paint(plan.bevel->topLeft), paint(plan.bevel->bottomRight), plan.bevel->width};
    if (plan.patternKind)
        frame.patternKind = patternKindFor(own.position);
    frame.patternColor = paint(plan.patternColor);
    frame.gloss = plan.gloss;
    frame.caption = {paint(plan.caption.color), plan.caption.weight, plan.caption.upperCase,
                     plan.caption.monospace,    plan.caption.italic, plan.caption.letterSpacing};
    frame.caption.color = readableOn(frame.caption.color, faceBackdrop(frame, surface), kTextContrast);
    return frame;
}

QColor faceBackdrop(const TileFrame &frame, TileSurface surface)
{
    QColor screen = QColor::fromRgba(surface == TileSurface::Mockup ? kMockupScreen : kPhoneScreen);
    // A shadow lies under the whole face (its offsets are a few pixels), and shows
    // through a face that is not opaque: the farthest first.
    for (auto shadow = frame.shadows.crbegin(); shadow != frame.shadows.crend(); ++shadow)
        screen = over(shadow->color, screen);
    if (frame.gradient) {
        // The middle of the diagonal, where the symbol stands.
        const QColor a = over(frame.gradient->first, screen);
        const QColor b = over(frame.gradient->second, screen);
        return QColor::fromRgbF(float((a.redF() + b.redF()) / 2), float((a.greenF() + b.greenF()) / 2),
                                float((a.blueF() + b.blueF()) / 2));
    }
    return over(frame.fill, screen);
}

} // namespace orvane::ui
