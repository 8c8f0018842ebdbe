// Tile colours, link-state visuals, tile faces, the first-run gate and the
// pairing countdown: the pure rules the views draw from.
#include "ui/bridge/first_run_gate.h"
#include "ui/desktop/pairing/pairing_view.h"
#include "ui/common/theme.h"
#include "ui/tiles/tile_face.h"
#include "ui_fixture.h"

using namespace orvane;
using namespace orvane::ui;

namespace {
const QColor white = Qt::white;
const QColor teal = QColor::fromRgba(0xFF18D2C2);
} // namespace

// Names are matched exactly, and text starting with "#" is read as a hexadecimal number. Whatever
// fits neither rule, including empty text, falls back to teal with a white foreground, so a bad
// stored colour still gives a drawable tile.
TEST(OvTile, MapsPaletteNamesAndHexTexts)
{
    struct Case {
        const char *text;
        QRgb background;
        QRgb foreground;
    };
    // Of the named colours here, "ink" alone has a foreground other than white. For hex text the
    // digit count decides the alpha: "336699" gets FF put in front, "80336699" already carries 80,
    // and "abc" becomes 0x00000ABC, which is red 0, green 0x0A, blue 0xBC and fully transparent. A
    // space or a sign after the "#" is refused, although common number parsers would accept it.
    const Case cases[] = {
        {"coral", 0xFFFF6B5A, 0xFFFFFFFF},     {"blue", 0xFF4F8CFF, 0xFFFFFFFF},
        {"violet", 0xFF8B5CF6, 0xFFFFFFFF},    {"amber", 0xFFFF9E0B, 0xFFFFFFFF},
        {"red", 0xFFEF4444, 0xFFFFFFFF},       {"orange", 0xFFF97316, 0xFFFFFFFF},
        {"green", 0xFF22C55E, 0xFFFFFFFF},     {"pink", 0xFFEC4899, 0xFFFFFFFF},
        {"ink", 0xFF2A3450, 0xFFE8EDF6},       {"teal", 0xFF18D2C2, 0xFFFFFFFF},
        {"", 0xFF18D2C2, 0xFFFFFFFF},          {"Blue", 0xFF18D2C2, 0xFFFFFFFF}, // names are case-sensitive
        {"#336699", 0xFF336699, 0xFFFFFFFF},                                     // six digits: opaque
        {"#80336699", 0x80336699, 0xFFFFFFFF},                                   // eight digits: alpha first
        {"#abc", 0x00000ABC, 0xFFFFFFFF},                                        // parsed as is: alpha 0
        {"#zzzzzz", 0xFF18D2C2, 0xFFFFFFFF},                                     // not hexadecimal
        {"#", 0xFF18D2C2, 0xFFFFFFFF},         {"# 336699", 0xFF18D2C2, 0xFFFFFFFF},
        {"#-12345", 0xFF18D2C2, 0xFFFFFFFF},
    };
    for (const Case &c : cases) {
        const TileColors colors = ovTile(QString::fromUtf8(c.text));
        EXPECT_EQ(colors.background.rgba(), c.background) << c.text;
        EXPECT_EQ(colors.background.alpha(), qAlpha(c.background)) << c.text;
        EXPECT_EQ(colors.foreground.rgba(), c.foreground) << c.text;
    }
}

TEST(ConnVisual, MapsEveryLinkState)
{
    using S = ConnectionStatus;
    struct Case {
        S state;
        QRgb color;
        QString label;
    };
    const Case cases[] = {
        {S::connected, 0xFF22C55E, "Connected"},
        {S::pairing, 0xFFFF9E0B, QStringLiteral("Pairing\u2026")},
        {S::reconnecting, 0xFFFF9E0B, QStringLiteral("Reconnecting\u2026")},
        {S::offline, 0xFFEF4444, "Offline"},
        {S::failed, 0xFFEF4444, "Pairing failed"},
        {S::notPaired, 0xFF8A93A6, "Not paired"},
    };
    for (const Case &c : cases) {
        const ConnVisual v = connVisual(c.state);
        const char *name = QMetaEnum::fromType<S>().valueToKey(int(c.state));
        EXPECT_EQ(v.color.rgba(), c.color) << name;
        EXPECT_EQ(v.label, c.label) << name;
    }
}

// The live map is keyed by the action's type name, and the label tells what the next press does: a
// muted microphone offers "Unmute Mic". A missing value or one that is no boolean, such as
// "maybe", leaves the usual face. A kind outside the three keeps its own label and icon even when
// the map holds another kind's state.
TEST(TileFace, LiveStateTakesOverTheFaceOfThreeKinds)
{
    struct Case {
        ActionType type;
        QMap<QString, QString> live;
        QString label;
        QString icon;
        QRgb accent;
    };
    const QRgb blue = 0xFF4F8CFF;
    const QRgb coral = 0xFFFF6B5A;
    const Case cases[] = {
        {ActionType::muteMic, {}, "Mute Mic", "mic", blue},
        {ActionType::muteMic, {{"muteMic", "true"}}, "Unmute Mic", "micOff", blue},
        {ActionType::toggleCamera, {}, "Camera Off", "video", blue},
        {ActionType::toggleCamera, {{"toggleCamera", "maybe"}}, "Camera Off", "video", blue},
        {ActionType::toggleCamera, {{"toggleCamera", "false"}}, "Camera On", "videoOff", blue},
        {ActionType::toggleRecording, {{"toggleRecording", "false"}}, "Start Recording", "video", blue},
        {ActionType::toggleRecording, {{"toggleRecording", "true"}}, "Stop Recording", "stop", coral},
        {ActionType::openApp, {{"muteMic", "true"}}, "Own", "zap", blue},
    };
    for (const Case &c : cases) {
        // "Own" and "zap" are expected in the openApp row alone, so a kind that wrongly kept the
        // tile's own face would show up.
        const Tile tile{.id = "t", .label = "Own", .icon = "zap", .color = "blue", .actionType = c.type};
        const TileFace face = tileFace(tile, c.live);
        EXPECT_EQ(face.label, c.label) << actionTypeName(c.type).toStdString();
        EXPECT_EQ(face.icon, c.icon) << actionTypeName(c.type).toStdString();
        EXPECT_EQ(face.accent.rgba(), c.accent) << actionTypeName(c.type).toStdString();
    }
    const TileFace recording = tileFace(Tile{.color = "blue", .actionType = ActionType::toggleRecording},
                                        {{"toggleRecording", "true"}});
    // The tolerance leaves room for alpha being stored as an integer: in eight bits 0.18 would be
    // 46/255, about 0.1804.
    EXPECT_NEAR(recording.base.alphaF(), 0.18, 0.01);
    const TileFace cpu = tileFace(Tile{.color = "teal", .actionType = ActionType::statCpu}, {{"statCpu", "42%"}});
    EXPECT_EQ(cpu.liveValue, "42%");
}

TEST(TileFace, EveryToggleKindAndNoOtherHasFaceRules)
{
    for (ActionType type : allActionTypes())
        EXPECT_EQ(toggleFace(type).has_value(), isToggleKind(type)) << actionTypeName(type).toStdString();
}

// The remainder in C++ takes the sign of the dividend, so -1 % 6 is -1. It has to be lifted by 6
// to give 5, or a negative position would pick a pattern that does not exist.
TEST(TileFace, PatternKindIsANonNegativeRemainder)
{
    const std::pair<qint64, int> cases[] = {{0, 0}, {5, 5}, {7, 1}, {12, 0}, {-1, 5}, {-6, 0}, {-7, 5}};
    for (const auto &[position, kind] : cases)
        EXPECT_EQ(patternKindFor(position), kind) << position;
}

TEST(PairingView, CountsDownInWholeSecondsAndExpires)
{
    // The current time is passed in, in milliseconds, so the results do not depend on the real
    // clock.
    const qint64 now = 1'000'000;
    struct Case {
        bool hasCode;
        qint64 expiresAt;
        int seconds;
        bool expired;
    };
    // Seconds are rounded up, so 0 shows exactly when the code expires: 1 ms left gives 1, and 0
    // ms gives 0 and expired. 5,000,000 ms would be 5000 s and is capped at 999. Without a code
    // the count is 0 but nothing has expired.
    const Case cases[] = {
        {false, now + 5000, 0, false}, {true, now + 90'000, 90, false},
        {true, now + 400, 1, false}, // 0.4 s left still shows 1
        {true, now + 1, 1, false},     {true, now, 0, true},
        {true, now - 3000, 0, true},   {true, now + 5'000'000, 999, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pairingSecondsLeft(c.hasCode, c.expiresAt, now), c.seconds) << c.expiresAt - now;
        EXPECT_EQ(pairingExpired(c.hasCode, c.expiresAt, now), c.expired) << c.expiresAt - now;
    }
    EXPECT_EQ(pairingCodeDisplay("123456", false), "123 456");
    // An expired code hides its digits behind six dashes, with a double space between the two
    // groups of three.
    EXPECT_EQ(pairingCodeDisplay("123456", true), QStringLiteral("\u2014 \u2014 \u2014  \u2014 \u2014 \u2014"));
}

TEST(FirstRunGate, SpinnerThenOnboardingThenWelcomeThenShell)
{
    test::UiStoreFixture f;
    EXPECT_EQ(firstRunGate(nullptr), GateStage::Loading);

    auto desktop = f.startStore(true);
    EXPECT_EQ(firstRunGate(desktop.get()), GateStage::Loading)
        << "a first start writes its document before it is ready";
    ASSERT_TRUE(test::waitUntil([&] { return desktop->ready; }));
    EXPECT_EQ(firstRunGate(desktop.get()), GateStage::Onboarding);
    desktop->updateSettings(true);
    EXPECT_EQ(firstRunGate(desktop.get()), GateStage::Welcome);
    desktop->devices.append(test::pairedPhone());
    EXPECT_EQ(firstRunGate(desktop.get()), GateStage::Shell);

    auto phone = f.makeStore(false);
    phone->updateSettings(true);
    EXPECT_EQ(firstRunGate(phone.get()), GateStage::Shell) << "the phone has no welcome step";
}
