// The tile inspector's rules against a real store: kind changes, number and choice
// fields, macro steps, the look, undo, and the "Test" run of tiles configured
// through their forms.
#include "services/actions/integrations/obs_command.h"
#include "store/tile_edits.h"
#include "store/tile_picture.h"
#include "support/printers.h"
#include "support/service_fakes.h"
#include "inspector_fixture.h"

#include <QSignalSpy>

using namespace orvane;
using namespace orvane::test;
using orvane::ui::TileInspector;

namespace {

// A shell tile "Hello" with a picture, a sound and confirmation.
Tile hello()
{
    Tile tile = _t("Hello", "terminal", "teal", ActionType::shell,
                   Json{{"command", "echo hi"}, {"customImageBase64", "R0lG"}}, true);
    // The fixed id matches the one that test() puts in its answer below.
    tile.id = "tile_hello";
    tile.sound = "pop.wav";
    return tile;
}

struct InspectorFixture : InspectorOverStore {
    InspectorFixture() : InspectorOverStore(hello()) {}

    QString chosenLabel(const QString &key, int step = -1) const
    {
        const QVariantMap entry = field(key, step);
        const int chosen = entry.value("chosen").toInt();
        return chosen < 0 ? QString("(none)")
                          : entry.value("choices").toList().value(chosen).toMap().value("label").toString();
    }
    // Runs the tile with "Test"; the outcome's message.
    QString test()
    {
        inspector.runTest();
        EXPECT_TRUE(waitUntil([&] { return inspector.testStatus() != TileRunState::Running; }));
        return inspector.testMessage();
    }
};

} // namespace

TEST(TileInspector, OffersEveryBuiltInKindOnceAndMacroStepsAllButMacro)
{
    // A plugin's actions are picked from the palette, never as a bare kind.
    EXPECT_EQ(ui::kindChoices().size(), kActionTypeCount - 1);
    EXPECT_EQ(ui::stepKindChoices().size(), kActionTypeCount - 2);
    EXPECT_EQ(ui::kindChoiceIndex(ui::kindChoices(), ActionType::plugin), -1);
    EXPECT_EQ(ui::kindChoiceIndex(ui::stepKindChoices(), ActionType::macro), -1);
    const ui::FormChoice &media = ui::kindChoices()[ui::kindChoiceIndex(ui::kindChoices(), ActionType::media)];
    EXPECT_EQ(media.label, "Media");
    // By group, first appearance in the catalogue within one; each carries its group's title.
    EXPECT_EQ(ui::kindChoices().first().value, "switchPage");
    EXPECT_EQ(ui::kindChoices().first().group, "Apps and links");
    EXPECT_EQ(ui::kindChoices()[ui::kindChoiceIndex(ui::kindChoices(), ActionType::openApp)].group, "Apps and links");
    EXPECT_EQ(ui::kindChoices().last().group, "Automation");
}

// The picture is stored inside the action's configuration, while label, icon, colour, sound and
// confirmation are fields of the tile. That is why replacing the configuration drops the picture
// and leaves the rest of the look alone.
TEST(TileInspector, KindChangeReplacesTheConfigurationAndKeepsTheLook)
{
    struct Case {
        ActionType to;
        Json expected;
    };
    // The expected values are the starting configurations a kind gets when it is chosen; the old
    // "command" key must not survive in them.
    const QList<Case> cases = {
        {ActionType::openUrl, Json{{"url", "https://"}}},
        {ActionType::delay, Json{{"ms", 1000}}},
        {ActionType::volumeUp, Json::object()},
        {ActionType::macro, Json{{"actions", Json::array()}}},
    };
    for (const Case &c : cases) {
        InspectorFixture x;
        x.chooseKind(c.to);
        SCOPED_TRACE(actionTypeName(c.to).toStdString());
        EXPECT_EQ(x.tile().actionType, c.to);
        EXPECT_EQ(x.config(), c.expected); // the picture went with the old configuration
        EXPECT_FALSE(x.inspector.hasCustomImage());
        EXPECT_EQ(x.tile().label, "Hello");
        EXPECT_EQ(x.tile().icon, "terminal");
        EXPECT_EQ(x.tile().color, "teal");
        EXPECT_EQ(x.tile().sound, "pop.wav");
        EXPECT_TRUE(x.tile().requiresConfirmation);
    }
}

// The whole text has to be an integer once outer spaces are gone: " 42 " gives 42, but "12a" gives
// 0 and not 12. Twenty nines do not fit in 64 bits and also give 0.
TEST(TileInspector, NumberFieldsStoreWholeNumbers)
{
    struct Case {
        QString typed;
        qint64 stored;
    };
    const QList<Case> cases = {
        {"250", 250}, {"12a", 0}, {"", 0}, {"-5", -5}, {" 42 ", 42}, {"1.5", 0}, {"99999999999999999999", 0},
    };
    // One fixture serves all rows on purpose: after "250" the text "12a" has to overwrite the
    // stored number with 0, not leave 250 in place.
    InspectorFixture x;
    x.chooseKind(ActionType::delay);
    for (const Case &c : cases) {
        x.inspector.editNumber(-1, "ms", c.typed);
        SCOPED_TRACE(c.typed.toStdString());
        // The type is checked first because reading text as a qint64 would throw and hide which
        // row failed.
        ASSERT_TRUE(x.config()["ms"].is_number_integer());
        EXPECT_EQ(x.config()["ms"].get<qint64>(), c.stored);
    }
    EXPECT_EQ(x.field("ms").value("label"), "Delay (ms)");
}

TEST(TileInspector, ChoiceListsShowTheStoredValueByTheirRules)
{
    struct Case {
        const char *name;
        ActionType kind;
        Json config;
        QString key;
        QString shown;
    };
    // The lists treat a value they do not hold in different ways. An HTTP method that is absent or
    // in another letter case shows POST, while an unknown media command, deck or system command
    // shows nothing as chosen. For system commands absent and unknown differ: absent shows
    // "Sleep", "reboot" shows no choice.
    const QList<Case> cases = {
        {"media on the list", ActionType::media, {{"mediaCommand", "next"}}, "mediaCommand", "Next track"},
        {"media off the list", ActionType::media, {{"mediaCommand", "shuffle"}}, "mediaCommand", "(none)"},
        {"method in exact case", ActionType::webhook, {{"method", "DELETE"}}, "method", "DELETE"},
        {"method in another case shows POST", ActionType::webhook, {{"method", "get"}}, "method", "POST"},
        {"method absent shows POST", ActionType::webhook, Json::object(), "method", "POST"},
        {"deck that is gone", ActionType::switchPage, {{"targetDeckId", "deck_gone"}}, "targetDeckId", "(none)"},
        {"system command absent shows the one that runs", ActionType::systemAction, Json::object(), "systemCommand",
         "Sleep"},
        {"unknown system command", ActionType::systemAction, {{"systemCommand", "reboot"}}, "systemCommand", "(none)"},
    };
    for (const Case &c : cases) {
        InspectorFixture x;
        x.chooseKind(c.kind);
        // The configuration is written through the store and not through the form, because the
        // form could not produce off-list values such as "shuffle".
        x.store->updateTile(x.deckId, x.tile().copyWith({.actionConfig = c.config}));
        EXPECT_EQ(x.chosenLabel(c.key), c.shown) << c.name;
    }

    InspectorFixture x;
    x.chooseKind(ActionType::switchPage);
    const Deck &target = x.store->decks.last();
    // The list offers as many entries as the store has decks, so the deck that holds the tile is
    // not left out.
    EXPECT_EQ(x.field("targetDeckId").value("choices").toList().size(), x.store->decks.size());
    x.choose("targetDeckId", target.id);
    EXPECT_EQ(x.config()["targetDeckId"], toStd(target.id));
    EXPECT_EQ(x.chosenLabel("targetDeckId"), target.name);
    x.inspector.editChoice(-1, "targetDeckId", 99); // off the list: nothing stored
    EXPECT_EQ(x.config()["targetDeckId"], toStd(target.id));
}

TEST(TileInspector, MacroStepsAreEditedAsNewLists)
{
    InspectorFixture x;
    x.chooseKind(ActionType::macro);
    x.inspector.addStep();
    x.inspector.addStep();
    EXPECT_EQ(x.config()["actions"], Json::parse(R"([{"type":"openApp","config":{"appName":"Safari"}},
                              {"type":"openApp","config":{"appName":"Safari"}}])"));

    // A kind change replaces the step's configuration.
    x.inspector.setStepKind(1, ui::kindChoiceIndex(ui::stepKindChoices(), ActionType::delay));
    EXPECT_EQ(x.config()["actions"][1], Json::parse(R"({"type":"delay","config":{"ms":1000}})"));
    // The nested forms edit their own step.
    x.inspector.editNumber(1, "ms", "250");
    x.inspector.editText(0, "appName", "Terminal");
    EXPECT_EQ(x.config()["actions"], Json::parse(R"([{"type":"openApp","config":{"appName":"Terminal"}},
                              {"type":"delay","config":{"ms":250}}])"));
    EXPECT_EQ(x.field("ms", 1).value("text"), "250");
    EXPECT_EQ(x.field("actions").value("steps").toList().value(1).toMap().value("kindIndex"),
              ui::kindChoiceIndex(ui::stepKindChoices(), ActionType::delay));

    x.inspector.removeStep(0);
    EXPECT_EQ(x.config()["actions"], Json::parse(R"([{"type":"delay","config":{"ms":250}}])"));
    x.inspector.removeStep(5); // gone already: nothing
    x.inspector.removeStep(0);
    EXPECT_EQ(x.config()["actions"], Json::array());
    EXPECT_EQ(x.test(), "Macro finished (no actions)");
}

// Stored steps may be incomplete or of the wrong type, and the helpers have to give something
// usable for each. The first step here has no "type"; the second is a bare number instead of an
// object.
TEST(TileInspector, StepsWithoutAKindCountAsOpenApp)
{
    const Json steps = Json::parse(R"([{"config":{"appName":"Mail"}}, 7])");
    EXPECT_EQ(stepType(steps[0]), ActionType::openApp);
    EXPECT_EQ(stepTile(steps[0]).actionConfig, Json::parse(R"({"appName":"Mail"})"));
    EXPECT_EQ(stepTile(steps[1]).actionConfig, Json::object());
    // Writing a configuration into the bare 7 replaces it with an object. No type is added, so by
    // the rule above the new step counts as openApp.
    EXPECT_EQ(stepsWithConfig(steps, 1, Json{{"x", 1}})[1], Json::parse(R"({"config":{"x":1}})"));
    // An "actions" value that is not a list reads as no steps.
    EXPECT_EQ(macroSteps(Json{{"actions", "not a list"}}), Json::array());
}

TEST(TileInspector, FieldsFollowTheChosenCommand)
{
    struct Case {
        const char *name;
        ActionType kind;
        Json config;
        QStringList keys;
    };
    const QList<Case> cases = {
        {"obs record",
         ActionType::obs,
         {{"obsCommand", "toggleRecord"}},
         {"obsCommand", "obsHost", "obsPort", "obsPassword"}},
        {"obs scene",
         ActionType::obs,
         {{"obsCommand", "switchScene"}},
         {"obsCommand", "obsScene", "obsHost", "obsPort", "obsPassword"}},
        {"obs audio",
         ActionType::obs,
         {{"obsCommand", "toggleMuteAudio"}},
         {"obsCommand", "obsSource", "obsHost", "obsPort", "obsPassword"}},
        {"spotify next", ActionType::spotify, {{"spotifyCommand", "next"}}, {"spotifyCommand"}},
        {"spotify uri", ActionType::spotify, {{"spotifyCommand", "playUri"}}, {"spotifyCommand", "spotifyUri"}},
        {"home assistant",
         ActionType::smartHome,
         {{"smartHomeProvider", "homeAssistant"}},
         {"smartHomeProvider", "smartHomeUrl", "smartHomeToken", "smartHomeEntity", "smartHomeCommand"}},
        {"ifttt", ActionType::smartHome, {{"smartHomeProvider", "ifttt"}}, {"smartHomeProvider", "smartHomeUrl"}},
        {"generic",
         ActionType::smartHome,
         {{"smartHomeProvider", "webhook"}},
         {"smartHomeProvider", "smartHomeUrl", "smartHomeToken"}},
        {"hotkey", ActionType::hotkey, Json::object(), {"hotkeyKey"}},
        {"folder", ActionType::openFolder, Json::object(), {"folderPath"}},
        {"keyless kind", ActionType::screenshot, Json::object(), {}},
    };
    for (const Case &c : cases) {
        InspectorFixture x;
        x.chooseKind(c.kind);
        x.store->updateTile(x.deckId, x.tile().copyWith({.actionConfig = c.config}));
        QStringList keys;
        for (const QVariant &f : x.inspector.fields())
            keys << f.toMap().value("key").toString();
        EXPECT_EQ(keys, c.keys) << c.name;
    }
}

TEST(TileInspector, AStoredSecretIsNeverHandedToTheView)
{
    const std::pair<ActionType, const char *> secrets[] = {{ActionType::smartHome, "smartHomeToken"},
                                                           {ActionType::obs, "obsPassword"}};
    for (const auto &[kind, key] : secrets) {
        SCOPED_TRACE(key);
        InspectorFixture x;
        x.chooseKind(kind);
        EXPECT_FALSE(x.field(key).value("hasValue").toBool());
        x.inspector.editText(-1, key, "s3cret-token");
        EXPECT_EQ(x.config()[key], "s3cret-token");
        const QVariantMap secret = x.field(key);
        EXPECT_EQ(secret.value("kind"), "password");
        EXPECT_EQ(secret.value("text"), "");
        EXPECT_TRUE(secret.value("hasValue").toBool());
        for (const QVariant &f : x.inspector.fields())
            EXPECT_FALSE(f.toMap().value("text").toString().contains("s3cret"))
                << f.toMap().value("key").toString().toStdString();
    }
}

TEST(TileInspector, TypingStoresEachKeystrokeAsOneUndoStep)
{
    InspectorFixture x;
    // The spy is attached before the first edit, so its count covers the typing as well as the
    // undo.
    QSignalSpy formRebuilt(&x.inspector, &TileInspector::formChanged);
    // Five edits are made in two runs, three on the label and two on the command. The undo steps
    // below follow the runs and not the single keystrokes.
    for (const char *text : {"H", "Hi", "Hi!"})
        x.inspector.setLabel(text);
    for (const char *text : {"echo a", "echo ab"})
        x.inspector.editText(-1, "command", text);
    EXPECT_EQ(x.tile().label, "Hi!");
    EXPECT_EQ(x.config()["command"], "echo ab");
    // The form's own fields show what was typed already: no rebuild under the typist.
    EXPECT_EQ(formRebuilt.count(), 0);

    x.bridge->undo();
    // One undo goes from "echo ab" straight to "echo hi", past "echo a": the edits of one field in
    // a row were merged. The label is untouched until the second undo, since moving to another
    // field began a new step.
    EXPECT_EQ(x.config()["command"], "echo hi");
    EXPECT_EQ(x.field("command").value("text"), "echo hi"); // an undo does rebuild it
    EXPECT_EQ(formRebuilt.count(), 1);
    x.bridge->undo();
    EXPECT_EQ(x.tile().label, "Hello");
}

TEST(TileInspector, LookEdits)
{
    InspectorFixture x;
    struct ColorCase {
        QString given;
        bool accepted;
        QString stored;
    };
    const QList<ColorCase> colors = {
        {"#a1b2c3", true, "#A1B2C3"},
        {"#abc", false, "teal"},
        {"red", false, "teal"},
        {"#12345G", false, "teal"},
    };
    for (const ColorCase &c : colors) {
        x.store->updateTile(x.deckId, x.tile().copyWith({.color = "teal"}));
        EXPECT_EQ(x.inspector.setCustomColor(c.given), c.accepted) << c.given.toStdString();
        EXPECT_EQ(x.tile().color, c.stored) << c.given.toStdString();
    }
    EXPECT_FALSE(x.inspector.customColor());
    x.inspector.setCustomColor("#00FF00");
    EXPECT_TRUE(x.inspector.customColor());
    x.inspector.setColorName("violet");
    EXPECT_EQ(x.tile().color, "violet");
    EXPECT_FALSE(x.inspector.customColor());

    x.inspector.setIcon("rocket");
    EXPECT_EQ(x.tile().icon, "rocket");
    x.inspector.setIcon("not-an-icon");
    EXPECT_EQ(x.tile().icon, "rocket");

    EXPECT_EQ(x.inspector.chooseSound(1), QUrl("qrc:/assets/sounds/beep.wav"));
    EXPECT_EQ(x.tile().sound, "beep.wav");
    EXPECT_EQ(x.inspector.soundIndex(), 1);
    EXPECT_TRUE(x.inspector.chooseSound(0).isEmpty());
    EXPECT_EQ(x.tile().sound, std::nullopt);
    EXPECT_EQ(x.inspector.soundIndex(), 0);

    EXPECT_TRUE(x.inspector.requiresConfirmation());
    x.inspector.setRequiresConfirmation(false);
    EXPECT_FALSE(x.tile().requiresConfirmation);
    EXPECT_FALSE(x.inspector.requiresConfirmation());
    x.inspector.setRequiresConfirmation(true);
    EXPECT_TRUE(x.tile().requiresConfirmation);

    // The preview follows the stored picture.
    const QString before = x.inspector.customImageSource();
    EXPECT_TRUE(before.startsWith("image://tile/")) << before.toStdString();
    x.inspector.useDownloadedImage("GIF89a-small");
    EXPECT_TRUE(x.inspector.customImageSource().startsWith("image://tile/"));
    EXPECT_NE(x.inspector.customImageSource(), before);
    x.inspector.removeCustomImage();
    EXPECT_FALSE(x.config().contains("customImageBase64"));
    EXPECT_EQ(x.inspector.customImageSource(), "");
    EXPECT_EQ(x.config()["command"], "echo hi");
}

TEST(TileInspector, RemoveTileLeavesTheOthersInPlaceAndTheInspectorEmpties)
{
    InspectorFixture x;
    // The store's lists are shared on write: look the deck up again after each change.
    while (x.store->findDeck(x.deckId)->tiles.size() > 3)
        x.store->deleteTile(x.deckId, QString(x.store->findDeck(x.deckId)->tiles.first().id));
    const QList<Tile> before = x.store->findDeck(x.deckId)->tiles;
    x.inspector.setTileId(before[1].id);
    ASSERT_TRUE(x.inspector.exists());
    x.inspector.removeTile();
    EXPECT_FALSE(x.inspector.exists());
    EXPECT_TRUE(x.inspector.fields().isEmpty());
    ASSERT_EQ(x.store->findDeck(x.deckId)->tiles.size(), 2);
    EXPECT_EQ(x.store->findDeck(x.deckId)->tiles[0].position, before[0].position);
    EXPECT_EQ(x.store->findDeck(x.deckId)->tiles[1].position, before[2].position);
}

TEST(TileInspector, PicturesFromTheSearchAreKeptAsTheyAreUnderTheLimit)
{
    InspectorFixture x;
    // These bytes are no complete picture. They are accepted because a download below the limit is
    // stored byte for byte as Base64, without being decoded or scaled first.
    const QByteArray gif("GIF89a-small");
    x.inspector.useDownloadedImage(gif);
    EXPECT_EQ(x.config()["customImageBase64"], gif.toBase64().toStdString());
    // One byte over the limit is enough to be refused. The error is set and the picture stored
    // before stays in place.
    x.inspector.useDownloadedImage(QByteArray(TilePictureLimits::kMaxBytes + 1, 'x'));
    EXPECT_EQ(x.inspector.imageError(), "Image too large (max 2 MB)");
    EXPECT_EQ(x.config()["customImageBase64"], gif.toBase64().toStdString());
}
