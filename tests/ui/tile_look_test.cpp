// The mock-up tile's look in each deck theme, the theme menu's entries and the
// emoji theme's table: the rules the tile views draw from.
#include "ui/tiles/deck_themes.h"
#include "ui/tiles/deck_themes_singleton.h"
#include "icons.h"
#include "ui/tiles/tile_emoji.h"
#include "ui/common/contrast.h"
#include "ui/desktop/designer/tile_look.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace orvane::ui;

namespace {

const QColor accent = QColor::fromRgba(0xFF4F8CFF); // "blue"
const QColor base = Qt::white;
const QColor teal = QColor::fromRgba(0xFF18D2C2);
const QColor white = Qt::white;
const QColor black = Qt::black;
// Qt's transparent is black with alpha 0, so it is described as #00000000. A fill that is
// invisible but has another colour would not match it.
const QColor none = Qt::transparent;

// The colour is taken by value, so the shared constants above stay opaque. The alpha is replaced,
// not multiplied by the one already there.
QColor faded(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// Each state is a bit of its own, so states combine with "|": Drop | Selected is 3. The enum is
// unscoped so that the result converts to the unsigned mask that input() takes.
enum State : unsigned { Rest = 0, Drop = 1, Selected = 2, Pointer = 4 };

// Builds the input for one tile and turns the mask into the three flags. Picture and application
// path keep their defaults; tests that need them set them on the result.
TileLookInput input(DeckTheme theme, unsigned states = Rest, qint64 position = 0)
{
    TileLookInput in;
    in.theme = theme;
    in.position = position;
    in.accent = accent;
    in.base = base;
    in.dropHover = states & Drop;
    in.selected = states & Selected;
    in.pointerOver = states & Pointer;
    return in;
}

// Spread comes before blur, and both are plain numbers, so swapped arguments would compile without
// a word.
TileShadow blurred(QColor color, qreal spread, qreal blur, QPointF offset = {})
{
    return {color, spread, blur, offset};
}
// A shadow without spread or blur is a sharp copy of the tile, moved by the offset.
TileShadow hard(QColor color, QPointF offset) { return {color, 0, 0, offset}; }

// Colours are compared as #AARRGGBB text, which makes failures readable and compares eight bits
// per channel. Comparing QColor values directly would also see the finer alpha that QColor stores.
std::string describe(const QColor &c) { return c.name(QColor::HexArgb).toStdString(); }

} // namespace

namespace orvane::ui {
// Readable failures: colours as #AARRGGBB.
void PrintTo(const TileShadow &s, std::ostream *os)
{
    *os << "{" << describe(s.color) << " spread " << s.spread << " blur " << s.blur << " offset (" << s.offset.x()
        << ", " << s.offset.y() << ")}";
}
} // namespace orvane::ui

TEST(TileLook, BordersFollowTheMarkedStates)
{
    // Border colour B: teal under a drag, else white when selected, else the accent
    // for neon, else the accent at 30 %. Width X: 2 when marked or neon; else none for
    // minimal; else 1.
    struct Case {
        DeckTheme theme;
        unsigned states;
        QColor colour;
        qreal width;
    };
    // The first twelve rows cover the shared rule. Drop | Selected gives teal, so a drag wins over
    // a selection, and the pointer alone changes nothing. Stream Deck stands between the two
    // groups: a drag leaves its accent border alone, but a selection turns it white and widens it
    // to 2.5.
    const Case cases[] = {
        {DeckTheme::Default, Rest, faded(accent, 0.3), 1},
        {DeckTheme::Default, Pointer, faded(accent, 0.3), 1},
        {DeckTheme::Default, Selected, white, 2},
        {DeckTheme::Default, Drop | Selected, teal, 2},
        {DeckTheme::Neon, Rest, accent, 2},
        {DeckTheme::Neon, Pointer, accent, 2},
        {DeckTheme::Neon, Selected, white, 2},
        {DeckTheme::Neon, Drop, teal, 2},
        {DeckTheme::Minimal, Rest, faded(accent, 0.3), 0},
        {DeckTheme::Minimal, Pointer, faded(accent, 0.3), 0},
        {DeckTheme::Minimal, Selected, white, 2},
        {DeckTheme::Minimal, Drop, teal, 2},
        // Themes with borders of their own ignore the states.
        {DeckTheme::Arcade, Selected, accent, 4},
        {DeckTheme::Cartoon, Drop, black, 4},
        {DeckTheme::NeoBrutalism, Selected, black, 4},
        {DeckTheme::Hologram, Drop, faded(teal, 0.5), 2},
        {DeckTheme::Sketch, Selected, accent, 2},
        {DeckTheme::StreamDeck, Rest, accent, 2},
        {DeckTheme::StreamDeck, Drop, accent, 2},
        {DeckTheme::StreamDeck, Selected, white, 2.5},
        {DeckTheme::Retro, Selected, none, 0},
        {DeckTheme::Emoji, Selected, none, 0},
    };
    for (const Case &c : cases) {
        const TileLook look = mockupTileLook(input(c.theme, c.states));
        // The name holds the theme and the mask in decimal, so "default states 3" is the row with
        // a drag over a selected tile.
        const std::string name = deckThemeChoice(c.theme).value.toStdString() + " states " + std::to_string(c.states);
        // The colour is checked even where the width is 0. Minimal at rest still carries the
        // accent at 30 %, although no border is drawn.
        EXPECT_EQ(describe(look.borderColor), describe(c.colour)) << name;
        EXPECT_EQ(look.borderWidth, c.width) << name;
    }
}

TEST(TileLook, CornersFillsAndShadowsByTheme)
{
    struct Case {
        const char *name;
        // The complete input is kept in the row, so a case can combine any theme with any mask.
        TileLookInput in;
        qreal radius;
        QColor fill;
        QList<TileShadow> shadows;
    };
    // For most themes the fill is the base colour at 18 %, raised to 30 % by any of the three
    // states. Neon and Retro have fixed fills, Hologram goes from 10 to 20 %, and Sketch is empty
    // at rest. Emoji reacts to the pointer and to selection but not to a drag. A selection also
    // replaces the shadow in several themes: Hologram's two glows become one, and in Stream Deck
    // it wins over the larger glow the pointer would give, as the Selected | Pointer row shows.
    const Case cases[] = {
        {"default", input(DeckTheme::Default), 24, faded(base, 0.18), {}},
        {"default lit", input(DeckTheme::Default, Pointer), 24, faded(base, 0.3), {}},
        {"default selected",
         input(DeckTheme::Default, Selected),
         24,
         faded(base, 0.3),
         {blurred(faded(white, 0.1), 2, 10)}},
        {"neon", input(DeckTheme::Neon), 16, QColor::fromRgba(0xFF0D0D0F), {blurred(faded(accent, 0.6), 0, 16)}},
        {"neon selected",
         input(DeckTheme::Neon, Selected),
         16,
         QColor::fromRgba(0xFF0D0D0F),
         {blurred(faded(white, 0.2), 2, 10)}},
        {"minimal", input(DeckTheme::Minimal), 12, faded(base, 0.18), {}},
        {"minimal under a drag", input(DeckTheme::Minimal, Drop), 12, faded(base, 0.3), {}},
        {"minimal selected",
         input(DeckTheme::Minimal, Selected),
         12,
         faded(base, 0.3),
         {blurred(faded(white, 0.1), 2, 10)}},
        {"arcade", input(DeckTheme::Arcade), 4, faded(base, 0.18), {hard(faded(accent, 0.6), {4, 4})}},
        {"arcade selected", input(DeckTheme::Arcade, Selected), 4, faded(base, 0.3), {hard(accent, {4, 4})}},
        {"cartoon", input(DeckTheme::Cartoon, Pointer), 16, faded(base, 0.3), {hard(black, {4, 4})}},
        {"cartoon selected", input(DeckTheme::Cartoon, Selected), 16, faded(base, 0.3), {hard(white, {4, 4})}},
        {"hologram",
         input(DeckTheme::Hologram),
         30,
         faded(base, 0.1),
         {blurred(faded(teal, 0.2), -5, 20), blurred(faded(QColor::fromRgba(0xFF4F8CFF), 0.2), -5, 20, {0, 10})}},
        {"hologram under the pointer",
         input(DeckTheme::Hologram, Pointer),
         30,
         faded(base, 0.2),
         {blurred(faded(teal, 0.2), -5, 20), blurred(faded(QColor::fromRgba(0xFF4F8CFF), 0.2), -5, 20, {0, 10})}},
        {"hologram under a drag",
         input(DeckTheme::Hologram, Drop),
         30,
         faded(base, 0.2),
         {blurred(faded(teal, 0.2), -5, 20), blurred(faded(QColor::fromRgba(0xFF4F8CFF), 0.2), -5, 20, {0, 10})}},
        {"hologram selected",
         input(DeckTheme::Hologram, Selected),
         30,
         faded(base, 0.2),
         {blurred(faded(teal, 0.4), -2, 20)}},
        {"stream deck", input(DeckTheme::StreamDeck), 22, none, {blurred(faded(accent, 0.4), 0, 16)}},
        {"stream deck under the pointer",
         input(DeckTheme::StreamDeck, Pointer),
         22,
         none,
         {blurred(faded(accent, 0.6), 0, 20)}},
        {"stream deck under a drag",
         input(DeckTheme::StreamDeck, Drop),
         22,
         none,
         {blurred(faded(accent, 0.4), 0, 16)}},
        {"stream deck selected",
         input(DeckTheme::StreamDeck, Selected | Pointer),
         22,
         none,
         {blurred(faded(white, 0.4), 2, 16)}},
        {"retro", input(DeckTheme::Retro, Selected), 0, QColor::fromRgba(0xFFC0C0C0), {}},
        {"sketch",
         input(DeckTheme::Sketch),
         4,
         none,
         {hard(faded(accent, 0.4), {3, 4}), hard(faded(accent, 0.2), {-2, -3})}},
        {"sketch lit",
         input(DeckTheme::Sketch, Drop),
         4,
         faded(base, 0.3),
         {hard(faded(accent, 0.4), {3, 4}), hard(faded(accent, 0.2), {-2, -3})}},
        {"emoji", input(DeckTheme::Emoji), 24, none, {}},
        {"emoji under a drag", input(DeckTheme::Emoji, Drop), 24, none, {}},
        {"emoji under the pointer", input(DeckTheme::Emoji, Pointer), 24, faded(white, 0.1), {}},
        {"emoji selected", input(DeckTheme::Emoji, Selected), 24, faded(white, 0.1), {}},
    };
    for (const Case &c : cases) {
        const TileLook look = mockupTileLook(c.in);
        EXPECT_EQ(look.radius, c.radius) << c.name;
        EXPECT_EQ(describe(look.fill), describe(c.fill)) << c.name;
        // Lists are compared whole, so the number of shadows and their order count as well as
        // their values.
        EXPECT_EQ(look.shadows, c.shadows) << c.name;
    }
}

TEST(TileLook, TranslucentColoursTakeTheThemesAlpha)
{
    // The mock-up sets a faded colour's alpha (the phone scales it): a translucent
    // accent or base draws as opaque as an opaque one; used as it is, it stays translucent.
    const QColor seeThrough = QColor::fromRgba(0x80FF0000);
    const QColor tint = QColor::fromRgba(0x2EFF6B5A);
    struct Case {
        const char *name;
        DeckTheme theme;
        unsigned states;
        QColor fill;
        QColor border;
        QList<TileShadow> shadows;
    };
    const Case cases[] = {
        {"default", DeckTheme::Default, Rest, faded(tint, 0.18), faded(seeThrough, 0.3), {}},
        {"neon",
         DeckTheme::Neon,
         Rest,
         QColor::fromRgba(0xFF0D0D0F),
         seeThrough,
         {blurred(faded(seeThrough, 0.6), 0, 16)}},
        {"arcade selected", DeckTheme::Arcade, Selected, faded(tint, 0.3), seeThrough, {hard(seeThrough, {4, 4})}},
        {"hologram lit",
         DeckTheme::Hologram,
         Pointer,
         faded(tint, 0.2),
         faded(teal, 0.5),
         {blurred(faded(teal, 0.2), -5, 20), blurred(faded(QColor::fromRgba(0xFF4F8CFF), 0.2), -5, 20, {0, 10})}},
        {"stream deck under the pointer",
         DeckTheme::StreamDeck,
         Pointer,
         none,
         seeThrough,
         {blurred(faded(seeThrough, 0.6), 0, 20)}},
        {"sketch lit",
         DeckTheme::Sketch,
         Selected,
         faded(tint, 0.3),
         seeThrough,
         {hard(faded(seeThrough, 0.4), {3, 4}), hard(faded(seeThrough, 0.2), {-2, -3})}},
    };
    for (const Case &c : cases) {
        TileLookInput in = input(c.theme, c.states);
        in.accent = seeThrough;
        in.base = tint;
        const TileLook look = mockupTileLook(in);
        EXPECT_EQ(describe(look.fill), describe(c.fill)) << c.name;
        EXPECT_EQ(describe(look.borderColor), describe(c.border)) << c.name;
        EXPECT_EQ(look.shadows, c.shadows) << c.name;
    }
    TileLookInput streamDeck = input(DeckTheme::StreamDeck);
    streamDeck.accent = seeThrough;
    ASSERT_TRUE(mockupTileLook(streamDeck).gradient);
    EXPECT_EQ(describe(mockupTileLook(streamDeck).gradient->first), describe(faded(seeThrough, 0.15)));
    const TileLook seeThroughLook = mockupTileLook(streamDeck);
    EXPECT_EQ(describe(seeThroughLook.symbolColor),
              describe(readableOn(seeThrough, faceBackdrop(seeThroughLook, TileSurface::Mockup), kIconContrast)));
}

TEST(TileLook, StreamDeckDrawsAGradientOrTheWholePicture)
{
    const TileLook plain = mockupTileLook(input(DeckTheme::StreamDeck));
    // The next lines reach into the gradient, so the test has to stop here if there is none.
    ASSERT_TRUE(plain.gradient);
    // The gradient runs from a faint accent to a fixed near-black; the second colour does not
    // depend on the tile.
    EXPECT_EQ(describe(plain.gradient->first), describe(faded(accent, 0.15)));
    EXPECT_EQ(describe(plain.gradient->second), "#ff09090b");
    EXPECT_EQ(plain.content, TileContent::StreamDeck);
    EXPECT_FALSE(plain.streamDeckAppIcon) << "a glowing icon";

    TileLookInput app = input(DeckTheme::StreamDeck, Selected);
    // An application path leaves the content kind as it is and only switches the flag from the
    // glowing icon to the application's icon.
    app.hasAppPath = true;
    EXPECT_EQ(mockupTileLook(app).content, TileContent::StreamDeck);
    EXPECT_TRUE(mockupTileLook(app).streamDeckAppIcon);

    // With a custom picture the picture is the face: no gradient, border or shadow,
    // whatever the state.
    for (unsigned states : {unsigned(Rest), unsigned(Selected), unsigned(Pointer | Drop)}) {
        TileLookInput pictured = input(DeckTheme::StreamDeck, states);
        pictured.hasCustomImage = true;
        // The path is set together with the picture to show that the picture wins over it.
        pictured.hasAppPath = true;
        const TileLook look = mockupTileLook(pictured);
        EXPECT_EQ(look.content, TileContent::FullImage) << states;
        EXPECT_EQ(look.radius, 22) << states;
        EXPECT_FALSE(look.gradient) << states;
        EXPECT_EQ(look.borderWidth, 0) << states;
        EXPECT_TRUE(look.shadows.isEmpty()) << states;
    }
}

// Three things come from the position: the fill from a palette of eight, the shadow from the entry
// after it, and the pattern from a cycle of six. Since eight and six differ, colour and pattern do
// not repeat together: position 8 has the colours of 0 but pattern 2.
TEST(TileLook, NeoBrutalismTakesItsColoursAndPatternFromTheSlot)
{
    struct Case {
        qint64 position;
        unsigned states;
        QRgb fill;
        qreal fillAlpha;
        QRgb shadow;
        qreal offset;
        int pattern;
    };
    // Position 12 takes entry 12 - 8 = 4 and pattern 0. Position -9 takes entry -9 + 16 = 7, whose
    // shadow wraps to entry 0, and pattern -9 + 12 = 3. Any state lowers the fill to 80 %, but
    // only a selection shortens the shadow's offset from 6 to 2, which makes the tile look
    // pressed.
    const Case cases[] = {
        {0, Rest, 0xFFFF90E8, 1, 0xFFFFC900, 6, 0},
        {1, Rest, 0xFFFFC900, 1, 0xFF22A094, 6, 1},
        {2, Pointer, 0xFF22A094, 0.8, 0xFFFF6B00, 6, 2},
        {3, Drop, 0xFFFF6B00, 0.8, 0xFF8250DF, 6, 3},
        {4, Rest, 0xFF8250DF, 1, 0xFF90FFA8, 6, 4},
        {5, Rest, 0xFF90FFA8, 1, 0xFFF44336, 6, 5},
        {6, Selected, 0xFFF44336, 0.8, 0xFF0052FF, 2, 0},
        {7, Rest, 0xFF0052FF, 1, 0xFFFF90E8, 6, 1}, // the shadow wraps to the first entry
        {8, Rest, 0xFFFF90E8, 1, 0xFFFFC900, 6, 2}, // the palette repeats every eight slots
        {12, Rest, 0xFF8250DF, 1, 0xFF90FFA8, 6, 0},
        {-1, Rest, 0xFF0052FF, 1, 0xFFFF90E8, 6, 5}, // never a negative index
        {-9, Selected, 0xFF0052FF, 0.8, 0xFFFF90E8, 2, 3},
    };
    for (const Case &c : cases) {
        const TileLook look = mockupTileLook(input(DeckTheme::NeoBrutalism, c.states, c.position));
        EXPECT_EQ(describe(look.fill), describe(faded(QColor::fromRgba(c.fill), c.fillAlpha))) << c.position;
        // One shadow is expected, moved by the same amount right and down.
        EXPECT_EQ(look.shadows, QList<TileShadow>{hard(QColor::fromRgba(c.shadow), {c.offset, c.offset})})
            << c.position;
        EXPECT_EQ(look.patternKind, c.pattern) << c.position;
        EXPECT_EQ(describe(look.patternColor), describe(faded(black, 0.15))) << c.position;
        EXPECT_EQ(look.radius, 0) << c.position;
        // The palette function gives the opaque colour whatever the state, so the 80 % is applied
        // later, by the look itself.
        EXPECT_EQ(describe(neoBrutalismColor(c.position)), describe(QColor::fromRgba(c.fill))) << c.position;
    }
    EXPECT_FALSE(mockupTileLook(input(DeckTheme::Default)).patternKind) << "only neo-brutalism has a pattern";
}

// Light at the top left and dark at the bottom right makes the tile look raised; grey against
// white makes it look sunk. A drag over the tile leaves it raised.
TEST(TileLook, RetroBevelSinksUnderThePointerOrWhenSelected)
{
    const QColor light = white;
    const QColor dark = QColor::fromRgba(0xFF404040);
    const QColor mid = QColor::fromRgba(0xFF808080);
    struct Case {
        unsigned states;
        QColor topLeft;
        QColor bottomRight;
    };
    const Case cases[] = {{Rest, light, dark}, {Drop, light, dark}, {Pointer, mid, light}, {Selected, mid, light}};
    for (const Case &c : cases) {
        const TileLook look = mockupTileLook(input(DeckTheme::Retro, c.states));
        // The bevel may be absent, as it is in the default theme below, so it is checked before
        // its edges are read.
        ASSERT_TRUE(look.bevel) << c.states;
        EXPECT_EQ(describe(look.bevel->topLeft), describe(c.topLeft)) << c.states;
        EXPECT_EQ(describe(look.bevel->bottomRight), describe(c.bottomRight)) << c.states;
        EXPECT_EQ(look.bevel->width, 3) << c.states;
    }
    EXPECT_FALSE(mockupTileLook(input(DeckTheme::Default)).bevel);
}

TEST(TileLook, FaceContentAndSymbolColour)
{
    struct Case {
        const char *name;
        DeckTheme theme;
        bool image;
        bool app;
        TileContent content;
        QColor symbol;
    };
    const QColor nearBlack = faded(black, 0.87);
    const Case cases[] = {
        {"default icon", DeckTheme::Default, false, false, TileContent::Icon, accent},
        {"default picture", DeckTheme::Default, true, true, TileContent::Image, accent},
        {"default application", DeckTheme::Default, false, true, TileContent::AppIcon, accent},
        {"neon icon", DeckTheme::Neon, false, false, TileContent::Icon, accent},
        {"retro icon", DeckTheme::Retro, false, false, TileContent::Icon, nearBlack},
        {"neo-brutalism icon", DeckTheme::NeoBrutalism, false, false, TileContent::Icon, nearBlack},
        {"retro application: its fallback in the accent", DeckTheme::Retro, false, true, TileContent::AppIcon, accent},
        {"emoji", DeckTheme::Emoji, false, false, TileContent::Emoji, accent},
        {"emoji application", DeckTheme::Emoji, false, true, TileContent::AppIcon, accent},
        {"emoji picture", DeckTheme::Emoji, true, false, TileContent::Image, accent},
        {"stream deck", DeckTheme::StreamDeck, false, false, TileContent::StreamDeck, accent},
        {"stream deck picture", DeckTheme::StreamDeck, true, false, TileContent::FullImage, accent},
    };
    for (const Case &c : cases) {
        TileLookInput in = input(c.theme);
        in.hasCustomImage = c.image;
        in.hasAppPath = c.app;
        const TileLook look = mockupTileLook(in);
        EXPECT_EQ(int(look.content), int(c.content)) << c.name;
        // The theme's colour, made to read on the face it stands on.
        EXPECT_EQ(describe(look.symbolColor),
                  describe(readableOn(c.symbol, faceBackdrop(look, TileSurface::Mockup), kIconContrast)))
            << c.name;
    }
}

TEST(DeckThemes, ElevenChoicesAndUnknownTextsDrawAsDefault)
{
    // Menu text and stored value, in menu order. The position in this list is also the index the
    // singleton has to give, so a theme added or moved in the menu needs the same change here.
    const QList<std::pair<const char *, const char *>> expected = {
        {"Default Theme", "default"},   {"Neon Theme", "neon"},
        {"Minimal Theme", "minimal"},   {"Arcade Theme", "arcade"},
        {"Cartoon Theme", "cartoon"},   {"Neo Brutalism", "neo_brutalism"},
        {"Hologram Theme", "hologram"}, {"Stream Deck Theme", "streamdeck"},
        {"Retro Theme", "retro"},       {"Sketch Theme", "sketch"},
        {"Emoji Theme", "emoji"},
    };
    const QList<DeckThemeChoice> &choices = deckThemeChoices();
    // The loop below uses one index for both lists, so different sizes must end the test before
    // it.
    ASSERT_EQ(choices.size(), expected.size());
    DeckThemesSingleton singleton;
    for (qsizetype i = 0; i < choices.size(); ++i) {
        EXPECT_EQ(choices[i].menuText, QString::fromUtf8(expected[i].first));
        EXPECT_EQ(choices[i].value, QString::fromUtf8(expected[i].second));
        // The stored text has to lead back to the same theme, or a saved choice would be drawn as
        // another one.
        EXPECT_EQ(deckThemeFrom(choices[i].value), choices[i].theme) << expected[i].second;
        EXPECT_EQ(singleton.indexOf(choices[i].value), i) << expected[i].second;
        EXPECT_EQ(singleton.menuText(choices[i].value), choices[i].menuText);
    }
    EXPECT_EQ(singleton.menuTexts().size(), 11);
    // The index counts from 0, so 7 is the eighth entry. Its value has no underscore, unlike
    // "neo_brutalism", and "stream_deck" is refused below.
    EXPECT_EQ(singleton.values().at(7), "streamdeck");

    // No theme, another text, or a value in other letter case: the default look.
    for (const char *text : {"", "glitter", "Neon", "stream_deck", "neo-brutalism"}) {
        EXPECT_EQ(deckThemeFrom(QString::fromUtf8(text)), DeckTheme::Default) << text;
        // An unknown text gives index 0 and not -1, so the menu still shows an entry for a deck
        // whose theme it does not know.
        EXPECT_EQ(singleton.indexOf(QString::fromUtf8(text)), 0) << text;
        EXPECT_EQ(singleton.menuText(QString::fromUtf8(text)), "Default Theme") << text;
        // Selected and under the pointer, so the comparison covers the lit fill and the shadow as
        // well as the look at rest.
        TileLookInput unknown = input(DeckTheme::Default, Selected | Pointer);
        unknown.theme = deckThemeFrom(QString::fromUtf8(text));
        EXPECT_EQ(mockupTileLook(unknown), mockupTileLook(input(DeckTheme::Default, Selected | Pointer))) << text;
    }
}

TEST(TileEmoji, EveryIconHasItsOwnWithPresentationSelectorsAndSparklesForTheRest)
{
    struct Case {
        const char *icon;
        const char *emoji;
    };
    const Case cases[] = {
        {"apps", "📱"},
        {"public", "🌍"},
        {"terminal", "💻"},
        {"play_arrow_rounded", "▶️"},
        {"volume_up", "🔊"},
        {"volume_down", "🔉"},
        {"volume_off", "🔇"},
        {"mic", "🎤"},
        {"keyboard_command_key", "⌨️"},
        {"bolt", "⚡"},
        {"lightbulb", "💡"},
        {"home", "🏠"},
        {"star", "⭐"},
        {"favorite", "❤️"},
        {"rocket_launch", "🚀"},
        {"videocam", "📷"},
        // The icon names tiles store have their own.
        {"play", "▶️"},
        {"rocket", "🚀"},
        {"zap", "💥"},
        {"globe", "🌍"},
        {"timer", "⏱️"},
        {"video", "🎥"},
        // Any other name.
        {"", "✨"},
        {"Mic", "✨"},
        {"star_border", "✨"},
        {"nonsense", "✨"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tileEmoji(QString::fromUtf8(c.icon)), QString::fromUtf8(c.emoji)) << c.icon;

    // Three carry U+FE0F after the base character so they draw as emoji, not text.
    const std::pair<const char *, char16_t> selected[] = {
        {"play_arrow_rounded", u'\u25B6'}, {"keyboard_command_key", u'\u2328'}, {"favorite", u'\u2764'}};
    for (const auto &[icon, first] : selected) {
        const QString emoji = tileEmoji(QString::fromUtf8(icon));
        ASSERT_EQ(emoji.size(), 2) << icon;
        EXPECT_EQ(emoji.at(0).unicode(), first) << icon;
        EXPECT_EQ(emoji.at(1).unicode(), 0xFE0F) << icon;
    }
    EXPECT_FALSE(tileEmoji("bolt").contains(QChar(0xFE0F)));
    EXPECT_FALSE(tileEmoji("star").contains(QChar(0xFE0F)));

    // Every icon a tile can store has an emoji of its own: none falls back, no two alike.
    QStringList seen;
    for (const auto &[icon, glyph] : orvane::iconGlyphs()) {
        const QString emoji = tileEmoji(icon);
        EXPECT_NE(emoji, tileEmojiFallback()) << icon.toStdString();
        EXPECT_FALSE(seen.contains(emoji)) << icon.toStdString() << " shares " << emoji.toStdString();
        seen.append(emoji);
    }
    EXPECT_EQ(seen.size(), orvane::iconGlyphs().size());
}
