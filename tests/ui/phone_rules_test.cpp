// The phone shell's rules that its views draw from: views and redirects, the run
// toast, the confirmation text, the tile's look, state and touch, the bottom
// sheet, the fling, and the window on a short screen.
#include "ui/phone/deck/deck_tile_look.h"
#include "ui/phone/deck/deck_tile_look_binding.h"
#include "ui/phone/deck/fling_tracker.h"
#include "ui/phone/deck/link_notice.h"
#include "ui/phone/common/haptics.h"
#include "ui/common/desktop_words.h"
#include "ui/phone/shell/phone_sheet.h"
#include "ui/phone/shell/phone_view_state.h"
#include "ui/phone/shell/phone_window_size.h"
#include "ui/phone/deck/run_confirmation.h"
#include "ui/phone/deck/run_toast.h"
#include "support/test_support.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::ui;

namespace {

const QColor kAccent = QColor::fromRgba(0xFF4F8CFF);

DeckTileInput tileIn(DeckTheme theme, TileRunState runState = TileRunState::Idle, bool offline = false,
                     bool pressed = false)
{
    DeckTileInput in;
    in.theme = theme;
    in.accent = kAccent;
    in.runState = runState;
    in.offline = offline;
    in.pressed = pressed;
    in.label = "Hello";
    in.actionType = "shell";
    return in;
}

class RecordingHaptics : public HapticsBackend {
public:
    void tap(HapticTap strength) override { taps.append(strength); }
    QList<HapticTap> taps;
};

} // namespace

TEST(PhoneRules, RedirectsAndScreensFollowTheLinkAndThePairing)
{
    struct Case {
        PV view;
        bool linkUp;
        bool holdsPairing;
        std::optional<PV> redirect;
        PV screen;
    };
    const Case cases[] = {
        {PV::Welcome, false, false, std::nullopt, PV::Welcome},
        {PV::Pair, false, false, std::nullopt, PV::Welcome},
        {PV::Connected, false, false, std::nullopt, PV::Connected},
        {PV::Home, false, false, PV::Pair, PV::Welcome},
        {PV::ScreenShare, false, false, std::nullopt, PV::ScreenShare},
        {PV::Welcome, true, true, PV::Home, PV::Welcome},
        // Chosen from the sheet: the new pairing is the person's to finish or give up.
        {PV::Pair, true, true, std::nullopt, PV::Welcome},
        {PV::Connected, true, true, PV::Home, PV::Connected},
        {PV::Home, true, true, std::nullopt, PV::Home},
        {PV::ScreenShare, true, true, std::nullopt, PV::ScreenShare},
        // A lost link with a way back keeps the deck; a start with one opens on it.
        {PV::Home, false, true, std::nullopt, PV::Home},
        {PV::Welcome, false, true, PV::Home, PV::Welcome},
        {PV::Pair, false, true, std::nullopt, PV::Welcome},
        {PV::Connected, false, true, std::nullopt, PV::Connected},
    };
    for (const Case &c : cases) {
        const auto name = std::string(QMetaEnum::fromType<PV>().valueToKey(int(c.view))) + (c.linkUp ? " up" : " down")
            + (c.holdsPairing ? " held" : "");
        EXPECT_EQ(redirectFor(c.view, c.linkUp, c.holdsPairing), c.redirect) << name;
        EXPECT_EQ(screenFor(c.view, c.linkUp, c.holdsPairing), c.screen) << name;
    }
}

// The deck's word while its link is down: nothing while linked or without a way back;
// the next try counted down, the try under way, another certificate where the desktop
// should be, or the user's own disconnect.
TEST(PhoneRules, TheDeckSaysItIsReconnectingAndWhenItTriesNext)
{
    const DesktopWords vm = desktopWords(QStringLiteral("linux"), "Vm");
    struct Case {
        const char *what;
        LinkNoticeInput in;
        LinkNoticeText text;
    };
    const Case cases[] = {
        {"linked", {.linkUp = true, .holdsPairing = true, .words = vm}, {}},
        {"no way back", {.holdsPairing = false, .words = vm}, {}},
        {"waiting",
         {.holdsPairing = true, .nextTryAt = 10'000, .now = 2'100, .words = vm},
         {true, false, "Reconnecting\u2026", "Vm is out of reach. Next try in 8 s", "Try now", ""}},
        {"due",
         {.holdsPairing = true, .nextTryAt = 10'000, .now = 10'200, .words = vm},
         {true, false, "Reconnecting\u2026", "Vm is out of reach. Next try in 1 s", "Try now", ""}},
        {"trying",
         {.holdsPairing = true, .trying = true, .nextTryAt = 0, .now = 5, .canWake = true, .words = vm},
         {true, false, "Reconnecting\u2026", "Trying to reach Vm\u2026", "Try now", "Wake Vm"}},
        {"unnamed",
         {.holdsPairing = true, .nextTryAt = 4'000, .now = 1'000, .words = desktopWords(std::nullopt, "")},
         {true, false, "Reconnecting\u2026", "The computer is out of reach. Next try in 3 s", "Try now", ""}},
        {"another certificate answered",
         {.holdsPairing = true, .nextTryAt = 10'000, .now = 2'100, .otherIdentity = true, .words = vm},
         {true, false, "Reconnecting\u2026", "This computer\u2019s identity changed \u2014 pair again", "Try now", ""}},
        {"disconnected",
         {.holdsPairing = true, .paused = true, .canWake = true, .words = vm},
         {true, true, "Disconnected", "This phone keeps its pairing with Vm.", "Reconnect", "Wake Vm"}},
    };
    for (const Case &c : cases) {
        LinkNoticeText want = c.text;
        want.title = QString::fromUtf8(c.text.title.toUtf8());
        EXPECT_EQ(linkNotice(c.in), want) << c.what << ": " << linkNotice(c.in).detail.toStdString();
    }
}

TEST(PhoneRules, RedirectsWaitForTheNextTurnAndOnlyWhileShown)
{
    PhoneViewState state; // no window: the next turn of the event loop stands for the frame
    EXPECT_EQ(state.view(), PV::Welcome);
    state.go(PV::Connected);
    state.setLinkUp(true);
    EXPECT_EQ(state.view(), PV::Connected) << "applied in the same frame";
    EXPECT_TRUE(test::waitUntil([&] { return state.view() == PV::Home; }));

    state.setShown(false);
    state.setLinkUp(false);
    test::spin(std::chrono::milliseconds(20));
    EXPECT_EQ(state.view(), PV::Home) << "a shell no longer shown does not move";
    state.setShown(true);
    EXPECT_TRUE(test::waitUntil([&] { return state.view() == PV::Pair; }));

    // Link up and down again before the frame: nothing is left to redirect.
    state.setLinkUp(true);
    state.setLinkUp(false);
    test::spin(std::chrono::milliseconds(20));
    EXPECT_EQ(state.view(), PV::Pair);
}

TEST(PhoneRules, RunToastByStatus)
{
    struct Case {
        const char *status;
        RunOutcome outcome;
        const char *text;
        QRgb background;
        const char *glyph;
    };
    const Case cases[] = {
        {"success", RunOutcome::Succeeded, "Ran it", 0xFF14694F, "check"},
        {"offline", RunOutcome::Offline, "Offline \u2014 Vm unreachable", 0xFF8A5A00, "wifi_off"},
        {"failed", RunOutcome::Failed, "Ran it", 0xFFB4231B, "close"},
        {"Permission denied", RunOutcome::Failed, "Ran it", 0xFFB4231B, "close"},
        {"", RunOutcome::Failed, "Ran it", 0xFFB4231B, "close"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(runOutcomeFrom(c.status), c.outcome) << c.status;
        const ToastLook look = runToast("Ran it", c.outcome, "Vm");
        EXPECT_EQ(look.text, QString::fromUtf8(c.text)) << c.status;
        EXPECT_EQ(look.background, QColor::fromRgba(c.background)) << c.status;
        EXPECT_EQ(look.glyph, c.glyph) << c.status;
    }
}

TEST(PhoneRules, ConfirmationNamesTheTileAndShowsOnlyAShellCommand)
{
    EXPECT_EQ(confirmationSentence("Record", "Vm"), QString::fromUtf8("Run “<b>Record</b>” on Vm?"));
    EXPECT_EQ(confirmationQuestion("Record", "Vm"), QString::fromUtf8("Run “Record” on Vm?"));
    EXPECT_EQ(confirmationSentence("<i>x</i> & y", "A&B"),
              QString::fromUtf8("Run “<b>&lt;i&gt;x&lt;/i&gt; &amp; y</b>” on A&amp;B?"));
    EXPECT_EQ(confirmationQuestion("Hello", "Mac"), QString::fromUtf8("Run “Hello” on Mac?"));
    EXPECT_TRUE(confirmationShowsCommand("shell"));
    EXPECT_FALSE(confirmationShowsCommand("openUrl"));
}

TEST(PhoneRules, TileStateAndSpokenName)
{
    using Run = TileRunState;
    using Look = DeckTileState;
    struct Case {
        const char *name;
        const char *kind;
        const char *live;
        Run runState;
        bool offline;
        Look state;
        const char *spoken;
    };
    const Case cases[] = {
        {"at rest", "shell", "", Run::Idle, false, Look::Idle, "Hello"},
        {"running", "shell", "", Run::Running, false, Look::Running, "Hello, running"},
        {"success", "shell", "", Run::Succeeded, false, Look::Succeeded, "Hello, done"},
        {"failed", "shell", "", Run::Failed, false, Look::Failed, "Hello, failed"},
        {"link down wins", "shell", "", Run::Running, true, Look::Disabled, "Hello, offline"},
        {"muted", "muteMic", "true", Run::Idle, false, Look::Idle, "Hello, muted"},
        {"not muted", "muteMic", "false", Run::Idle, false, Look::Idle, "Hello"},
        {"camera off", "toggleCamera", "false", Run::Idle, false, Look::Idle, "Hello, camera off"},
        {"recording", "toggleRecording", "true", Run::Running, false, Look::Running, "Hello, recording, running"},
        {"reading", "statCpu", "42%", Run::Idle, false, Look::Idle, "Hello, 42%"},
    };
    for (const Case &c : cases) {
        DeckTileInput in = tileIn(DeckTheme::Default, c.runState, c.offline);
        in.actionType = c.kind;
        in.liveValue = c.live;
        const DeckTileLook look = deckTileLook(in);
        EXPECT_EQ(look.state, c.state) << c.name;
        EXPECT_EQ(look.accessibleName, c.spoken) << c.name;
    }
}

TEST(PhoneRules, TileCentreBadgeAndDimming)
{
    struct Case {
        const char *name;
        DeckTheme theme;
        TileRunState runState;
        bool customImage;
        bool appPath;
        const char *live;
        DeckTileCentre centre;
    };
    const Case cases[] = {
        {"spinner", DeckTheme::Neon, TileRunState::Running, false, false, "", DeckTileCentre::Spinner},
        {"check", DeckTheme::Emoji, TileRunState::Succeeded, true, false, "", DeckTileCentre::Check},
        {"cross", DeckTheme::StreamDeck, TileRunState::Failed, false, false, "", DeckTileCentre::Cross},
        {"stream deck picture", DeckTheme::StreamDeck, TileRunState::Idle, true, false, "", DeckTileCentre::FullImage},
        {"stream deck", DeckTheme::StreamDeck, TileRunState::Idle, false, false, "", DeckTileCentre::StreamDeck},
        {"stream deck reading", DeckTheme::StreamDeck, TileRunState::Idle, false, false, "42%",
         DeckTileCentre::StreamDeckValue},
        {"picture", DeckTheme::Default, TileRunState::Idle, true, true, "", DeckTileCentre::Image},
        {"application", DeckTheme::Retro, TileRunState::Idle, false, true, "", DeckTileCentre::AppIcon},
        {"emoji", DeckTheme::Emoji, TileRunState::Idle, false, false, "", DeckTileCentre::Emoji},
        {"icon", DeckTheme::Minimal, TileRunState::Idle, false, false, "", DeckTileCentre::Icon},
    };
    for (const Case &c : cases) {
        DeckTileInput in = tileIn(c.theme, c.runState);
        in.actionType = "statCpu";
        in.hasCustomImage = c.customImage;
        in.hasAppPath = c.appPath;
        in.liveValue = c.live;
        EXPECT_EQ(deckTileLook(in).centre, c.centre) << c.name;
    }

    DeckTileInput toggle = tileIn(DeckTheme::StreamDeck);
    toggle.actionType = "muteMic";
    toggle.liveValue = "true";
    EXPECT_EQ(deckTileLook(toggle).centre, DeckTileCentre::StreamDeck) << "a toggle's state is no reading";

    DeckTileInput locked = tileIn(DeckTheme::Default);
    locked.requiresConfirmation = true;
    EXPECT_TRUE(deckTileLook(locked).lockBadge);
    locked.runState = TileRunState::Running;
    EXPECT_FALSE(deckTileLook(locked).lockBadge);

    for (const auto &choice : deckThemeChoices()) {
        const DeckTileLook dimmed = deckTileLook(
            tileIn(choice.theme, TileRunState::Idle, /*offline=*/true, /*pressed=*/true));
        EXPECT_TRUE(dimmed.shadows.isEmpty()) << choice.value.toStdString();
        EXPECT_EQ(dimmed.opacity, 0.55) << choice.value.toStdString();
        EXPECT_EQ(dimmed.scale, 1) << choice.value.toStdString();
        EXPECT_EQ(dimmed.accent, QColor::fromRgbF(1, 1, 1, 0.3f)) << choice.value.toStdString();
    }
    EXPECT_EQ(deckTileLook(tileIn(DeckTheme::Default, TileRunState::Idle, false, true)).scale, 0.96);
}

TEST(PhoneRules, TileDecorationByTheme)
{
    const QColor white = Qt::white;
    const QColor black = Qt::black;
    const auto faded = [](QColor c, qreal a) {
        c.setAlphaF(float(c.alphaF() * a));
        return c;
    };
    struct Case {
        const char *name;
        DeckTileInput in;
        qreal radius;
        QColor fill;
        QColor border;
        qreal borderWidth;
        QList<TileShadow> shadows;
    };
    DeckTileInput success = tileIn(DeckTheme::Default, TileRunState::Succeeded);
    DeckTileInput brutal = tileIn(DeckTheme::NeoBrutalism);
    brutal.position = 7;
    DeckTileInput brutalPressed = brutal;
    brutalPressed.pressed = true;
    DeckTileInput brutalOffline = brutalPressed;
    brutalOffline.offline = true;
    DeckTileInput streamDeckPicture = tileIn(DeckTheme::StreamDeck, TileRunState::Idle, false, true);
    streamDeckPicture.hasCustomImage = true;
    DeckTileInput translucent = tileIn(DeckTheme::Neon);
    translucent.accent = QColor::fromRgba(0x80FF0000);
    const QColor dimmed = QColor::fromRgbF(1, 1, 1, 0.3f);
    const Case cases[] = {
        {"neon",
         tileIn(DeckTheme::Neon),
         16,
         QColor::fromRgba(0xFF0D0D0F),
         kAccent,
         2,
         {{faded(kAccent, 0.6), 0, 16, {}}}},
        {"minimal", tileIn(DeckTheme::Minimal), 24, QColor::fromRgba(0xFF1C1C1E), Qt::transparent, 0, {}},
        {"arcade",
         tileIn(DeckTheme::Arcade),
         4,
         QColor::fromRgba(0xFF1C1C1E),
         kAccent,
         4,
         {{faded(kAccent, 0.8), 0, 0, {4, 4}}}},
        {"cartoon", tileIn(DeckTheme::Cartoon), 16, QColor::fromRgba(0xFF1C1C1E), black, 4, {{black, 0, 0, {4, 4}}}},
        {"neo brutalism",
         brutal,
         0,
         QColor::fromRgba(0xFF0052FF),
         black,
         4,
         {{QColor::fromRgba(0xFFFF90E8), 0, 0, {6, 6}}}},
        {"neo brutalism pressed",
         brutalPressed,
         0,
         faded(QColor::fromRgba(0xFF0052FF), 0.8),
         black,
         4,
         {{QColor::fromRgba(0xFFFF90E8), 0, 0, {2, 2}}}},
        {"hologram",
         tileIn(DeckTheme::Hologram),
         30,
         faded(QColor::fromRgba(0xFF1C1C1E), 0.1),
         faded(QColor::fromRgba(0xFF18D2C2), 0.5),
         2,
         {{faded(QColor::fromRgba(0xFF18D2C2), 0.2), -5, 20, {}},
          {faded(QColor::fromRgba(0xFF4F8CFF), 0.2), -5, 20, {0, 10}}}},
        {"stream deck pressed",
         tileIn(DeckTheme::StreamDeck, TileRunState::Idle, false, true),
         22,
         Qt::transparent,
         kAccent,
         2,
         {{faded(kAccent, 0.6), 0, 20, {}}}},
        {"retro", tileIn(DeckTheme::Retro), 0, QColor::fromRgba(0xFFC0C0C0), Qt::transparent, 0, {}},
        {"sketch pressed",
         tileIn(DeckTheme::Sketch, TileRunState::Idle, false, true),
         4,
         faded(QColor::fromRgba(0xFF1C1C1E), 0.3),
         kAccent,
         2,
         {{faded(kAccent, 0.4), 0, 0, {3, 4}}, {faded(kAccent, 0.2), 0, 0, {-2, -3}}}},
        {"emoji pressed",
         tileIn(DeckTheme::Emoji, TileRunState::Idle, false, true),
         24,
         faded(white, 0.1),
         Qt::transparent,
         0,
         {}},
        {"default",
         tileIn(DeckTheme::Default),
         44,
         QColor::fromRgba(0xFF1C1C1E),
         faded(white, 0.05),
         1,
         {{faded(black, 0.3), 0, 10, {0, 4}}}},
        {"default success",
         success,
         44,
         QColor::fromRgba(0xFF1C1C1E),
         QColor::fromRgba(0xFF22C55E),
         3,
         {{faded(black, 0.3), 0, 10, {0, 4}}}},
        {"default failed",
         tileIn(DeckTheme::Default, TileRunState::Failed),
         44,
         QColor::fromRgba(0xFF1C1C1E),
         QColor::fromRgba(0xFFEF4444),
         3,
         {{faded(black, 0.3), 0, 10, {0, 4}}}},
        {"default offline",
         tileIn(DeckTheme::Default, TileRunState::Succeeded, true),
         44,
         QColor::fromRgba(0xFF1C1C1E),
         faded(white, 0.05),
         1,
         {}},
        // Only the default theme shows a run's outcome in its border.
        {"neon failed",
         tileIn(DeckTheme::Neon, TileRunState::Failed),
         16,
         QColor::fromRgba(0xFF0D0D0F),
         kAccent,
         2,
         {{faded(kAccent, 0.6), 0, 16, {}}}},
        // The dimmed accent (white at 30 %) draws the border of a tile while the link is down.
        {"neon offline",
         tileIn(DeckTheme::Neon, TileRunState::Idle, true),
         16,
         QColor::fromRgba(0xFF0D0D0F),
         dimmed,
         2,
         {}},
        // A colour of the tile's own that is translucent is faded further.
        {"neon translucent",
         translucent,
         16,
         QColor::fromRgba(0xFF0D0D0F),
         QColor::fromRgba(0x80FF0000),
         2,
         {{faded(QColor::fromRgba(0x80FF0000), 0.6), 0, 16, {}}}},
        {"neo brutalism offline: never pressed", brutalOffline, 0, QColor::fromRgba(0xFF0052FF), black, 4, {}},
        {"stream deck",
         tileIn(DeckTheme::StreamDeck),
         22,
         Qt::transparent,
         kAccent,
         2,
         {{faded(kAccent, 0.4), 0, 16, {}}}},
        {"stream deck picture: the picture is the face",
         streamDeckPicture,
         22,
         Qt::transparent,
         Qt::transparent,
         0,
         {}},
        {"stream deck offline",
         tileIn(DeckTheme::StreamDeck, TileRunState::Idle, true),
         22,
         Qt::transparent,
         dimmed,
         2,
         {}},
        {"sketch",
         tileIn(DeckTheme::Sketch),
         4,
         Qt::transparent,
         kAccent,
         2,
         {{faded(kAccent, 0.4), 0, 0, {3, 4}}, {faded(kAccent, 0.2), 0, 0, {-2, -3}}}},
        {"emoji", tileIn(DeckTheme::Emoji), 24, Qt::transparent, Qt::transparent, 0, {}},
        {"hologram pressed",
         tileIn(DeckTheme::Hologram, TileRunState::Idle, false, true),
         30,
         faded(QColor::fromRgba(0xFF1C1C1E), 0.1),
         faded(QColor::fromRgba(0xFF18D2C2), 0.5),
         2,
         {{faded(QColor::fromRgba(0xFF18D2C2), 0.2), -5, 20, {}},
          {faded(QColor::fromRgba(0xFF4F8CFF), 0.2), -5, 20, {0, 10}}}},
    };
    for (const Case &c : cases) {
        const DeckTileLook look = deckTileLook(c.in);
        EXPECT_EQ(look.radius, c.radius) << c.name;
        EXPECT_EQ(look.fill, c.fill) << c.name;
        EXPECT_EQ(look.borderColor, c.border) << c.name;
        EXPECT_EQ(look.borderWidth, c.borderWidth) << c.name;
        EXPECT_EQ(look.shadows, c.shadows) << c.name;
    }
    EXPECT_EQ(deckTileLook(brutal).patternKind, 1);
    EXPECT_EQ(deckTileLook(brutal).patternColor, faded(black, 0.15));
    EXPECT_FALSE(deckTileLook(tileIn(DeckTheme::Default)).patternKind);
    EXPECT_EQ(deckTileLook(tileIn(DeckTheme::Default)).gloss, TileGloss::Default);
    EXPECT_EQ(deckTileLook(tileIn(DeckTheme::Hologram)).gloss, TileGloss::Hologram);
    const DeckTileLook retroPressed = deckTileLook(tileIn(DeckTheme::Retro, TileRunState::Idle, false, true));
    ASSERT_TRUE(retroPressed.bevel);
    EXPECT_EQ(retroPressed.bevel->topLeft, QColor::fromRgba(0xFF808080));
    EXPECT_EQ(retroPressed.bevel->bottomRight, white);
    const DeckTileLook streamDeck = deckTileLook(tileIn(DeckTheme::StreamDeck));
    ASSERT_TRUE(streamDeck.gradient);
    EXPECT_EQ(streamDeck.gradient->first, faded(kAccent, 0.15));
    EXPECT_EQ(streamDeck.gradient->second, QColor::fromRgba(0xFF09090B));
    const DeckTileLook streamDeckOffline = deckTileLook(tileIn(DeckTheme::StreamDeck, TileRunState::Idle, true));
    ASSERT_TRUE(streamDeckOffline.gradient);
    EXPECT_EQ(streamDeckOffline.gradient->first, faded(dimmed, 0.15));
    EXPECT_FALSE(deckTileLook(streamDeckPicture).gradient);
    const DeckTileLook retro = deckTileLook(tileIn(DeckTheme::Retro));
    ASSERT_TRUE(retro.bevel);
    EXPECT_EQ(retro.bevel->topLeft, white);
    EXPECT_EQ(retro.bevel->bottomRight, QColor::fromRgba(0xFF404040));
    EXPECT_EQ(retro.bevel->width, 3);
    EXPECT_FALSE(deckTileLook(tileIn(DeckTheme::Sketch)).bevel);
    for (const auto &choice : deckThemeChoices()) {
        const bool glossy = choice.theme == DeckTheme::Default || choice.theme == DeckTheme::Hologram;
        EXPECT_EQ(deckTileLook(tileIn(choice.theme)).gloss != TileGloss::None, glossy) << choice.value.toStdString();
    }
}

TEST(PhoneRules, ATouchIsATapOnlyWhenReleasedOnTheTile)
{
    auto haptics = std::make_shared<RecordingHaptics>();
    Haptics::setBackend(haptics);
    struct Step {
        const char *name;
        std::function<bool(DeckTileLookBinding &)> touch; // true when it fired
        bool fires;
    };
    const Step steps[] = {
        {"tap",
         [](DeckTileLookBinding &t) {
             t.touchDown();
             t.touchMoved(true);
             return t.touchUp(true);
         },
         true},
        {"slid off",
         [](DeckTileLookBinding &t) {
             t.touchDown();
             t.touchMoved(false);
             return t.touchUp(false);
         },
         false},
        {"slid off and back",
         [](DeckTileLookBinding &t) {
             t.touchDown();
             t.touchMoved(false);
             t.touchMoved(true);
             return t.touchUp(true);
         },
         false},
        {"taken by a swipe",
         [](DeckTileLookBinding &t) {
             t.touchDown();
             t.touchCancel();
             return t.touchUp(true);
         },
         false},
        {"link down",
         [](DeckTileLookBinding &t) {
             t.setOffline(true);
             t.touchDown();
             return t.touchUp(true);
         },
         false},
    };
    for (const Step &s : steps) {
        DeckTileLookBinding tile;
        tile.setProperty("hapticFeedback", true);
        tile.setProperty("soundFeedback", true);
        QSignalSpy clicks(&tile, &DeckTileLookBinding::clickSoundWanted);
        haptics->taps.clear();
        EXPECT_EQ(s.touch(tile), s.fires) << s.name;
        EXPECT_FALSE(tile.pressed()) << s.name;
        const bool touched = std::string(s.name) != "link down";
        EXPECT_EQ(clicks.size(), touched ? 1 : 0) << s.name;
        EXPECT_EQ(haptics->taps, touched ? QList<HapticTap>({HapticTap::heavy, HapticTap::light}) : QList<HapticTap>())
            << s.name;
    }

    DeckTileLookBinding ownSound;
    ownSound.setProperty("soundFeedback", true);
    ownSound.setProperty("hasOwnSound", true);
    QSignalSpy clicks(&ownSound, &DeckTileLookBinding::clickSoundWanted);
    ownSound.touchDown();
    EXPECT_TRUE(ownSound.pressed());
    EXPECT_EQ(clicks.size(), 0) << "a tile with its own sound plays no click";
    Haptics::setBackend(nullptr);
}

TEST(PhoneRules, SheetEntriesFollowTheLinkTheShareAndTheDesktop)
{
    const DesktopWords mac = desktopWords(QStringLiteral("mac"), "Studio");
    const DesktopWords vm = desktopWords(QStringLiteral("linux"), "Vm");
    struct Case {
        bool linkUp;
        bool viewing;
        DesktopWords words;
        const char *pairTitle;
        const char *shareTitle;
        const char *shareSubtitle;
        bool live;
        bool enabled;
        const char *button;
    };
    const Case cases[] = {
        {true, false, mac, "Pair a new Mac", "Screen Share", "Request screen sharing from Mac", false, true,
         "Disconnect"},
        {false, false, mac, "Pair a new Mac", "Screen Share", "Connect to Mac first", false, false, "Reconnect"},
        {true, true, mac, "Pair a new Mac", "View Mac Screen", "Live stream ready \u00b7 tap to open", true, true,
         "Disconnect"},
        {true, false, vm, "Pair a new computer", "Screen Share", "Request screen sharing from Vm", false, true,
         "Disconnect"},
        {false, false, vm, "Pair a new computer", "Screen Share", "Connect to Vm first", false, false, "Reconnect"},
        {true, true, vm, "Pair a new computer", "View Vm\u2019s screen", "Live stream ready \u00b7 tap to open", true,
         true, "Disconnect"},
    };
    for (const Case &c : cases) {
        SheetInput in;
        in.linkUp = c.linkUp;
        in.viewingScreen = c.viewing;
        in.words = c.words;
        in.phoneName = "Pocket";
        in.versionLabel = "v1.0";
        in.site = "https://example.org";
        const QList<SheetEntry> entries = sheetEntries(in);
        ASSERT_EQ(entries.size(), 5);
        EXPECT_EQ(entries[0].title, c.pairTitle);
        EXPECT_EQ(entries[1].title, QString::fromUtf8(c.shareTitle));
        EXPECT_EQ(entries[1].subtitle, QString::fromUtf8(c.shareSubtitle));
        EXPECT_EQ(entries[1].live, c.live);
        EXPECT_EQ(entries[1].enabled, c.enabled);
        EXPECT_EQ(entries[2].title, "Settings");
        EXPECT_EQ(entries[2].subtitle, "Pocket");
        EXPECT_EQ(entries[3].title, "About Orvane");
        EXPECT_EQ(entries[3].trailing, "v1.0");
        EXPECT_EQ(entries[4].title, "Help & Feedback");
        EXPECT_EQ(entries[4].subtitle, "https://example.org");
        EXPECT_EQ(sheetLinkButton(c.linkUp).text, c.button);
    }
    EXPECT_EQ(sheetForgetText(mac), "Forget this Mac");
    EXPECT_EQ(sheetForgetText(vm), "Forget this computer");
}

// The texts say "Mac" only for a Mac; otherwise "computer", or the computer's name
// where a name reads better, and "the computer" while no name is known.
TEST(PhoneRules, TheDesktopIsCalledWhatItIs)
{
    struct Case {
        std::optional<QString> os;
        const char *name;
        bool mac;
        const char *noun;
        const char *called;
        const char *screen;
    };
    const Case cases[] = {
        {"mac", "Studio", true, "Mac", "Mac", "Mac screen"},
        {"MAC", "", true, "Mac", "Mac", "Mac screen"},
        {"linux", "Vm", false, "computer", "Vm", "Vm\u2019s screen"},
        {"linux", " Vm ", false, "computer", "Vm", "Vm\u2019s screen"},
        {"linux", "", false, "computer", "the computer", "the computer\u2019s screen"},
        {"linux", "Mac", false, "computer", "the computer", "the computer\u2019s screen"},
        {"windows", "My Mac", false, "computer", "the computer", "the computer\u2019s screen"},
        {std::nullopt, "Desk", false, "computer", "Desk", "Desk\u2019s screen"},
        {std::nullopt, "Mac", false, "computer", "the computer", "the computer\u2019s screen"},
    };
    for (const Case &c : cases) {
        const DesktopWords w = desktopWords(c.os, c.name);
        const std::string what = c.os.value_or("none").toStdString() + " / " + c.name;
        EXPECT_EQ(w.mac, c.mac) << what;
        EXPECT_EQ(w.noun, c.noun) << what;
        EXPECT_EQ(w.called, c.called) << what;
        EXPECT_EQ(w.screen(), QString::fromUtf8(c.screen)) << what;
    }
}

TEST(PhoneRules, OnlyAQuickUpwardFlingOpensTheSheet)
{
    struct Case {
        const char *name;
        QList<QPair<qint64, qreal>> samples; // (ms, y)
        bool opens;
    };
    const Case cases[] = {
        {"quick up", {{0, 600}, {40, 560}, {80, 500}, {120, 420}}, true},
        {"slow up", {{0, 600}, {200, 560}, {400, 520}, {600, 480}}, false},
        {"quick down", {{0, 300}, {40, 360}, {80, 440}}, false},
        {"quick, then held", {{0, 600}, {40, 400}, {400, 400}, {500, 400}}, false},
        {"one sample", {{0, 600}}, false},
    };
    for (const Case &c : cases) {
        FlingTracker tracker;
        for (const auto &[at, y] : c.samples)
            tracker.sample(y, at);
        EXPECT_EQ(tracker.endIsUpwardFling(), c.opens) << c.name << " at " << tracker.endSpeed();
    }
}

TEST(PhoneRules, PhoneWindowFitsTheScreen)
{
    EXPECT_EQ(phoneWindowSize({1920, 1080}), QSize(390, 844));
    EXPECT_EQ(phoneWindowSize({1280, 844}), QSize(390, 844));
    EXPECT_EQ(phoneWindowSize({1280, 800}), QSize(369, 800));
    EXPECT_EQ(phoneWindowSize({1280, 770}), QSize(355, 770));
    EXPECT_EQ(phoneWindowSize({}), QSize(390, 844)) << "no screen known";

    // Screens no wider than a hand are phones: the app fills them.
    struct Case {
        const char *what;
        QSize screen;
        QSizeF mm;
        bool fills;
    };
    const Case cases[] = {
        {"a Linux phone", {720, 1440}, {68, 136}, true},
        {"a large phone", {1080, 2340}, {77, 166}, true},
        {"a desktop monitor turned upright", {1080, 1920}, {300, 530}, false},
        {"a laptop", {1280, 800}, {300, 190}, false},
        {"a phone on its side", {1440, 720}, {136, 68}, true},
        {"a small tablet", {800, 1280}, {120, 190}, false},
        {"size unknown", {720, 1440}, {}, false},
        {"no screen", {}, {}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(phoneFillsScreen(c.screen, c.mm), c.fills) << c.what;
}
