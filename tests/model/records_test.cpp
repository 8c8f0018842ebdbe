// Record encoding and the tolerant decoding rules.
#include "models/action_result.h"
#include "models/deck.h"
#include "models/device.h"
#include "models/perm_status.h"
#include "models/settings.h"
#include "models/tile.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// Decodes records from JSON and encodes them again, checking key order, defaults, refusals and
// what happens to damaged parts. The tile document built here is the common starting point: tests
// decode it whole, or change one field first and see whether fromJson throws DecodeError. Encoded
// records are checked through their list of keys, because the order in which they are written
// matters as well as the values. The last tests cover reading enumerations from text and copying a
// tile with some fields replaced.
Json tileJson()
{
    return Json::parse(R"({"id":"tile_1","label":"Go","icon":"zap","color":"teal","actionType":"shell",
        "actionConfig":{"command":"echo hi"},"requiresConfirmation":true,"position":2,"sound":"click.wav"})");
}

std::vector<std::string> keysOf(const Json &j)
{
    std::vector<std::string> keys;
    // Iterators are used because a range-for over a Json object yields its values without their
    // keys.
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

} // namespace

TEST(Records, EncodeInDocumentKeyOrder)
{
    Tile t = Tile::fromJson(tileJson());
    EXPECT_EQ(keysOf(t.toJson()),
              (std::vector<std::string>{"id", "label", "icon", "color", "actionType", "actionConfig",
                                        "requiresConfirmation", "position", "sound"}));
    // Without a targetApp the deck leaves that key out altogether, so theme directly follows
    // updatedAt in the list below.
    Deck d{.id = "deck_1", .name = "A", .icon = "layers", .tiles = {t}};
    EXPECT_EQ(keysOf(d.toJson()),
              (std::vector<std::string>{"id", "name", "icon", "tiles", "createdAt", "updatedAt", "theme"}));
    d.targetApp = "Safari";
    // Index 6 is the place right after updatedAt (id 0, name 1, icon 2, tiles 3, createdAt 4,
    // updatedAt 5), so a set targetApp comes before theme.
    EXPECT_EQ(keysOf(d.toJson())[6], "targetApp");
    EXPECT_EQ(keysOf(Settings{}.toJson()),
              (std::vector<std::string>{"phoneName", "macName", "soundFeedback", "hapticFeedback", "launchAtLogin",
                                        "confirmShell", "hasSeenOnboarding"}));
    EXPECT_EQ(keysOf(Device{.id = "d", .name = "n"}.toJson()),
              (std::vector<std::string>{"id", "name", "platform", "trusted", "pairedAt", "lastSeenAt", "model", "os",
                                        "macAddress"}));
    // Unlike a deck's targetApp, a device's unset model keeps its key and is written as null.
    EXPECT_TRUE((Device{.id = "d", .name = "n"}.toJson()["model"].is_null()));
    EXPECT_EQ(keysOf(ActionResult{.id = "r", .status = "success"}.toJson()),
              (std::vector<std::string>{"id", "tileId", "tileLabel", "deviceName", "actionType", "status", "message",
                                        "startedAt", "completedAt"}));
}

TEST(Records, ExtensionFieldsAreWrittenOnlyWhenTheyHoldSomething)
{
    // A reader that does not know them sees the records as before.
    EXPECT_FALSE((Device{.id = "d", .name = "n"}.toJson().contains("encrypted")));
    EXPECT_FALSE(Settings{}.toJson().contains("onlyEncryptedPhones"));
    const Device encrypted = Device{.id = "d", .name = "n", .encrypted = true}.bounded();
    EXPECT_EQ(keysOf(encrypted.toJson()).back(), "encrypted");
    EXPECT_EQ(Device::fromJson(encrypted.toJson()), encrypted);
    Settings strict;
    strict.onlyEncryptedPhones = true;
    EXPECT_EQ(keysOf(strict.toJson()).back(), "onlyEncryptedPhones");
    EXPECT_EQ(Settings::fromJson(strict.toJson()), strict);
    EXPECT_THROW(Device::fromJson(Json::parse(R"({"id":"d","name":"n","encrypted":"yes"})")), DecodeError);
}

TEST(Records, RoundTrip)
{
    Tile t = Tile::fromJson(tileJson());
    EXPECT_EQ(Tile::fromJson(t.toJson()), t);
    // Comparing with the source document catches a field that both directions drop, which the tile
    // comparison above could miss if the field is not part of equality either.
    EXPECT_EQ(t.toJson(), tileJson());
    Deck d{.id = "deck_1",
           .name = "A",
           .icon = "layers",
           .tiles = {t},
           .createdAt = 5,
           .updatedAt = 6,
           .targetApp = "Zoom",
           .theme = "neon"};
    EXPECT_EQ(Deck::fromJson(d.toJson()), d);
    // The values differ from the decoding defaults, such as trusted false against true and
    // platform mac against phone, so a field lost on the way cannot come back right by default.
    Device dev{.id = "dev_1",
               .name = "P",
               .platform = "mac",
               .trusted = false,
               .pairedAt = 1,
               .lastSeenAt = 2,
               .model = "M",
               .os = "O",
               .macAddress = "aa:bb"};
    EXPECT_EQ(Device::fromJson(dev.toJson()), dev);
}

// Each row: a tile document with one change, and whether it must decode.
struct TileCase {
    const char *name;
    std::function<void(Json &)> change;
    bool decodes;
    // Run only for rows that decode; left empty when decoding without a throw is all the row asks.
    std::function<void(const Tile &)> check = {};
};

TEST(Records, TileDecodingRules)
{
    // The rows show three rules. A required field such as label may be neither missing nor null.
    // An optional one such as position or sound takes its default when null, but a value of the
    // wrong type is refused. An unknown action kind is no error: it becomes openApp and keeps its
    // actionConfig.
    const std::vector<TileCase> cases = {
        {"label missing", [](Json &j) { j.erase("label"); }, false},
        {"label null", [](Json &j) { j["label"] = nullptr; }, false},
        {"id is a number", [](Json &j) { j["id"] = 4; }, false},
        {"unknown kind reads as openApp", [](Json &j) { j["actionType"] = "teleport"; }, true,
         [](const Tile &t) {
             EXPECT_EQ(t.actionType, ActionType::openApp);
             EXPECT_EQ(t.actionConfig["command"], "echo hi");
         }},
        {"actionConfig absent is empty", [](Json &j) { j.erase("actionConfig"); }, true,
         [](const Tile &t) { EXPECT_TRUE(t.actionConfig.is_object() && t.actionConfig.empty()); }},
        {"actionConfig a list", [](Json &j) { j["actionConfig"] = Json::array(); }, false},
        {"requiresConfirmation text", [](Json &j) { j["requiresConfirmation"] = "true"; }, false},
        {"position fraction", [](Json &j) { j["position"] = 1.5; }, false},
        {"position null defaults", [](Json &j) { j["position"] = nullptr; }, true,
         [](const Tile &t) { EXPECT_EQ(t.position, 0); }},
        {"sound null is none", [](Json &j) { j["sound"] = nullptr; }, true,
         [](const Tile &t) { EXPECT_FALSE(t.sound.has_value()); }},
        {"sound number", [](Json &j) { j["sound"] = 3; }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a fresh document, so changes do not pile up from row to row.
        Json j = tileJson();
        c.change(j);
        if (!c.decodes) {
            EXPECT_THROW(Tile::fromJson(j), DecodeError);
            continue;
        }
        Tile t = Tile::fromJson(j);
        // Calling an empty std::function would throw, so rows without a check must be passed over.
        if (c.check)
            c.check(t);
    }
}

TEST(Records, DeckSkipsCorruptTileAndFailsOnBadFields)
{
    Json deck = Json::parse(R"({"id":"deck_1","name":"A","icon":"layers","tiles":[]})");
    Json bad = tileJson();
    bad.erase("label");
    Json good2 = tileJson();
    good2["id"] = "tile_2";
    good2["position"] = 7;
    // Two of the four entries cannot be tiles: one lacks its label and 42 is not even an object.
    // The good ones stand on both sides of them, which shows that decoding goes on after a bad
    // entry.
    deck["tiles"] = Json::array({tileJson(), bad, 42, good2});
    {
        // The capture has to exist before the decode, since the skip messages are written while
        // the tiles are read.
        test::ConsoleCapture console;
        Deck d = Deck::fromJson(deck);
        ASSERT_EQ(d.tiles.size(), 2);
        EXPECT_EQ(d.tiles[1].id, "tile_2");
        EXPECT_EQ(d.tiles[1].position, 7); // not renumbered
        int skipped = 0;
        for (const QString &line : console.lines())
            skipped += line.startsWith("Skipping corrupt tile: ");
        EXPECT_EQ(skipped, 2);
        EXPECT_EQ(d.theme, "default");
        EXPECT_FALSE(d.targetApp.has_value());
        EXPECT_FALSE(d.toJson().contains("targetApp"));
    }
    const std::vector<std::pair<const char *, std::function<void(Json &)>>> failing = {
        {"createdAt fraction", [](Json &j) { j["createdAt"] = 1.5; }},
        {"name missing", [](Json &j) { j.erase("name"); }},
        {"tiles not a list", [](Json &j) { j["tiles"] = Json::object(); }},
        {"theme a number", [](Json &j) { j["theme"] = 1; }},
        {"targetApp a bool", [](Json &j) { j["targetApp"] = true; }},
    };
    for (const auto &[name, change] : failing) {
        SCOPED_TRACE(name);
        // The copy still holds the two corrupt tiles. They are only skipped, as shown above, so
        // the throw comes from the changed field.
        Json j = deck;
        change(j);
        EXPECT_THROW(Deck::fromJson(j), DecodeError);
    }
    // A null list reads as no tiles, whereas an object in its place fails in the table above.
    Json noTiles = Json::parse(R"({"id":"d","name":"n","icon":"i","tiles":null})");
    EXPECT_TRUE(Deck::fromJson(noTiles).tiles.isEmpty());
}

TEST(Records, DeviceTextsAreCutToSize)
{
    // What a phone says of itself, also from a file written before texts were cut.
    const std::string huge(1024 * 1024, 'x');
    Json stored = Device{.id = "dev_1", .name = "n"}.toJson();
    for (const char *key : {"name", "platform", "model", "os", "macAddress"})
        stored[key] = huge;
    const QString cut = QString(kMaxNameLength - 1, u'x') + QStringLiteral("…");
    for (const Device &d : {Device::fromJson(stored),
                            Device{.id = "dev_1",
                            .name = QString::fromStdString(huge),
                            .platform = QString::fromStdString(huge),
                            .model = QString::fromStdString(huge),
                            .os = QString::fromStdString(huge),
                            .macAddress = QString::fromStdString(huge)}
                                .bounded()}) {
        EXPECT_EQ(d.id, "dev_1");
        for (const QString &text : {d.name, d.platform, *d.model, *d.os, *d.macAddress})
            EXPECT_EQ(text, cut);
    }
    const Device short_{.id = "dev_2", .name = "Pixel", .model = std::nullopt};
    EXPECT_EQ(short_.bounded(), short_);
}

TEST(Records, OtherRecordDefaults)
{
    // A device needs only id and name; the rest is filled in, with trusted defaulting to true.
    Device d = Device::fromJson(Json::parse(R"({"id":"dev_1","name":"P"})"));
    EXPECT_EQ(d.platform, "phone");
    EXPECT_TRUE(d.trusted);
    EXPECT_THROW(Device::fromJson(Json::parse(R"({"id":"dev_1"})")), DecodeError);
    // The number 1 is not taken for true: a bool field accepts only a JSON bool.
    EXPECT_THROW(Device::fromJson(Json::parse(R"({"id":"d","name":"n","trusted":1})")), DecodeError);

    // A result cannot do without its status, while a missing message becomes empty text.
    EXPECT_THROW(ActionResult::fromJson(Json::parse(R"({"id":"res_1"})")), DecodeError);
    ActionResult r = ActionResult::fromJson(Json::parse(R"({"id":"res_1","status":"success"})"));
    EXPECT_EQ(r.message, "");

    Settings s = Settings::fromJson(Json::object());
    EXPECT_EQ(s, Settings{});
    EXPECT_EQ(s.phoneName, "Tovans Phone");
    EXPECT_EQ(s.macName, "My Mac");
    EXPECT_THROW(Settings::fromJson(Json::parse(R"({"soundFeedback":"yes"})")), DecodeError);
}

TEST(Records, EnumerationsFromText)
{
    EXPECT_EQ(permFromString("allowed"), PermStatus::allowed);
    EXPECT_EQ(permFromString("denied"), PermStatus::denied);
    // Matching is exact, including case, and whatever is not recognised becomes ask, never allowed
    // or denied.
    for (const char *text : {"", "Allowed", "maybe"})
        EXPECT_EQ(permFromString(text), PermStatus::ask) << text;
    EXPECT_EQ(permStatusText(PermStatus::denied), "PermStatus.denied");
    EXPECT_EQ(actionTypeFromString("toggleRecording"), ActionType::toggleRecording);
    // Neither case nor stray spaces are forgiven: "shell " with its trailing space reads as
    // openApp, not shell.
    for (const char *text : {"OpenApp", "", "teleport", "shell "})
        EXPECT_EQ(actionTypeFromString(text), ActionType::openApp) << text;
    // A kind whose name is not read back would fall to openApp and fail here, so this guards kinds
    // added to the list later.
    for (ActionType t : allActionTypes())
        EXPECT_EQ(actionTypeFromString(actionTypeName(t)), t);
    EXPECT_EQ(actionTypeText(ActionType::obs), "ActionType.obs");
    EXPECT_EQ(pvText(PV::screenShare), "PV.screenShare");
}

TEST(Records, CopyWith)
{
    Tile t = Tile::fromJson(tileJson());
    Tile same = t.copyWith();
    EXPECT_EQ(same, t);
    // Writing into the copy and then reading the source proves that the config is not held in
    // common.
    same.actionConfig["command"] = "changed";
    EXPECT_EQ(t.actionConfig["command"], "echo hi"); // never shares the map

    // An empty optional given for sound clears it, while leaving sound out keeps the old one, as
    // the moved copy below shows. The two cases must stay distinct.
    Tile cleared = t.copyWith({.sound = std::optional<QString>{}});
    EXPECT_FALSE(cleared.sound.has_value());
    EXPECT_EQ(cleared.id, t.id);

    Tile moved = t.copyWith({.label = "New", .position = 9});
    EXPECT_EQ(moved.label, "New");
    EXPECT_EQ(moved.position, 9);
    EXPECT_EQ(moved.sound, t.sound);
}
