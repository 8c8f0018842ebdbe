// Tiles configured only through the inspector's forms, then run with its "Test"
// button: the desktop's executor gets exactly the values the forms stored (the mac
// command set answering from a recording runner, web services from loopback fakes).
#include "services/actions/integrations/obs_command.h"
#include "support/printers.h"
#include "support/service_fakes.h"
#include "inspector_fixture.h"

#include <QTemporaryDir>

using namespace orvane;
using namespace orvane::test;
using orvane::ui::TileInspector;

namespace {

// The fixed id lets the log test recognise this tile. The tile starts as openApp, and each test
// then switches it to the kind it needs.
Tile tryTile()
{
    Tile tile = _t("Try", "zap", "ink", ActionType::openApp);
    tile.id = "tile_try";
    return tile;
}

struct TestRunFixture : InspectorOverStore {
    TestRunFixture() : InspectorOverStore(tryTile()) {}

    void kind(ActionType type) { chooseKind(type); }
    // Runs the tile with "Test"; its state and outcome ("Succeeded: …"), and every program call's text.
    std::pair<QString, QString> test()
    {
        f.runner->clearCalls();
        inspector.runTest();
        EXPECT_TRUE(waitUntil([&] { return inspector.testStatus() != TileRunState::Running; }));
        QStringList calls;
        for (const RecordedCall &call : f.runner->calls())
            calls << call.program + " " + call.args.join(' ');
        const char *status = QMetaEnum::fromType<TileRunState>().valueToKey(int(inspector.testStatus()));
        return {QString::fromLatin1(status) + ": " + inspector.testMessage(), calls.join('\n')};
    }
};

} // namespace

TEST(TileTestRun, KindsConfiguredThroughTheirFormsRunWithThoseValues)
{
    // Declared before the cases because the folder lambda captures it by reference and reads its
    // path when the case runs.
    QTemporaryDir folder;
    struct Case {
        const char *name;
        std::function<void(TestRunFixture &)> configure;
        QString called; // a line the recorded calls contain
    };
    const QList<Case> cases = {
        {"hotkey",
         [](TestRunFixture &x) {
             x.kind(ActionType::hotkey);
             // The key and its two modifiers are stored in one edit, and come out as one keystroke
             // with command and shift held down.
             x.inspector.editValues(-1, {{"hotkeyKey", "k"}, {"hotkeyCmd", true}, {"hotkeyShift", true}});
         },
         "keystroke \"k\" using {command down, shift down}"},
        {"system command",
         [](TestRunFixture &x) {
             x.kind(ActionType::systemAction);
             x.choose("systemCommand", "lock");
         },
         "pmset displaysleepnow"},
        {"spotify uri",
         [](TestRunFixture &x) {
             x.kind(ActionType::spotify);
             x.choose("spotifyCommand", "playUri");
             x.inspector.editText(-1, "spotifyUri", "spotify:album:1");
         },
         "play track \"spotify:album:1\""},
        {"zoom",
         [](TestRunFixture &x) {
             x.kind(ActionType::zoom);
             x.choose("zoomCommand", "toggleVideo");
         },
         "keystroke \"v\" using {command down, shift down}"},
        {"discord",
         [](TestRunFixture &x) {
             x.kind(ActionType::discord);
             x.choose("discordCommand", "deafen");
         },
         "keystroke \"d\" using {command down, shift down}"},
        {"folder",
         [&](TestRunFixture &x) {
             x.kind(ActionType::openFolder);
             // The form receives a file URL, while the recorded call must show the plain local
             // path.
             x.inspector.editFolder(-1, "folderPath", QUrl::fromLocalFile(folder.path()));
         },
         "open " + folder.path()},
    };
    for (const Case &c : cases) {
        // A new fixture for each case, so fields stored for one kind cannot reach the next.
        TestRunFixture x;
        c.configure(x);
        const auto [outcome, calls] = x.test();
        // A substring match over all calls: the program name and any surrounding script text are
        // left open.
        EXPECT_TRUE(calls.contains(c.called)) << c.name << "\n" << calls.toStdString();
        // An outcome ending in ": " would mean an empty message. The status itself is not checked
        // here, only that some text is shown.
        EXPECT_FALSE(outcome.endsWith(": ")) << c.name; // the outcome is shown
    }
}

TEST(TileTestRun, TheOutcomeGoesWhenTheKindChanges)
{
    TestRunFixture x;
    x.kind(ActionType::webhook); // no address: the run fails
    ASSERT_TRUE(x.test().first.startsWith("Failed: "));
    x.inspector.setLabel("Still a web hook");
    EXPECT_EQ(x.inspector.testStatus(), TileRunState::Failed) << "an edit of the look keeps it";

    // Another kind, by the list or by undo, starts without an outcome.
    for (const std::function<void()> &change : std::initializer_list<std::function<void()>>{
             [&] { x.kind(ActionType::smartHome); }, [&] { x.bridge->undo(); }}) {
        ASSERT_TRUE(x.test().first.startsWith("Failed: "));
        change();
        EXPECT_EQ(x.inspector.testStatus(), TileRunState::Idle);
        EXPECT_EQ(x.inspector.testMessage(), "");
    }
}

TEST(TileTestRun, SmartHomeAndWebhookFormsReachTheService)
{
    HttpFake service;
    {
        TestRunFixture x;
        x.kind(ActionType::smartHome);
        x.inspector.editText(-1, "smartHomeUrl", service.url("/"));
        x.inspector.editText(-1, "smartHomeToken", "tok-123");
        x.inspector.editText(-1, "smartHomeEntity", "light.kitchen");
        x.inspector.editText(-1, "smartHomeCommand", "turn_on");
        EXPECT_EQ(x.test().first, "Succeeded: Smart Home: HA command succeeded");
        ASSERT_EQ(service.requests.size(), 1);
        EXPECT_EQ(service.requests[0].path, "/api/services/light/turn_on");
        EXPECT_EQ(service.requests[0].header("Authorization"), "Bearer tok-123");
        EXPECT_EQ(service.requests[0].body, R"({"entity_id":"light.kitchen"})");
    }
    {
        TestRunFixture x;
        x.kind(ActionType::webhook);
        x.choose("method", "PUT");
        x.inspector.editText(-1, "url", service.url("/hook"));
        x.inspector.editText(-1, "headers", R"({"X-Key": "v"})");
        x.inspector.editText(-1, "body", R"({"on": true})");
        EXPECT_TRUE(x.test().first.startsWith("Succeeded: Webhook success"));
        ASSERT_EQ(service.requests.size(), 2);
        EXPECT_EQ(service.requests[1].method, "PUT");
        EXPECT_EQ(service.requests[1].header("X-Key"), "v");
        EXPECT_EQ(service.requests[1].body, R"({"on": true})");
    }
}

// Nothing is run here: the tile's stored configuration is turned straight into a request and its
// contents are compared.
TEST(TileTestRun, ObsFormsGiveTheRequestTheyName)
{
    TestRunFixture x;
    x.kind(ActionType::obs);
    x.choose("obsCommand", "switchScene");
    x.inspector.editText(-1, "obsScene", "Gaming");
    const auto request = integrations::obsRequestFor(x.config());
    // The result is a variant, and std::get throws on another alternative, so the type is asserted
    // first.
    ASSERT_TRUE(std::holds_alternative<integrations::ObsRequest>(request));
    const auto &obs = std::get<integrations::ObsRequest>(request);
    EXPECT_EQ(obs.requestType, "SetCurrentProgramScene");
    // The form's obsScene value must appear under the name sceneName in the request data.
    EXPECT_EQ(obs.requestData, Json({{"sceneName", "Gaming"}}));
}

TEST(TileTestRun, TheRunIsLoggedAndAnUnknownTileFails)
{
    TestRunFixture x;
    x.kind(ActionType::systemAction);
    // The outcome is ignored, because this test is about the log entry the run leaves behind.
    x.test();
    ASSERT_FALSE(x.store->activity.isEmpty());
    EXPECT_EQ(x.store->activity.first().tileId, "tile_try");
    EXPECT_EQ(x.store->activity.first().deviceName, "This computer (Test)");

    // Goes to the store directly, past the inspector, with an id the deck does not hold. The
    // failure comes back as an ordinary answer with a status and message.
    const RunAnswer gone = test::waitFor(x.store->testRun(x.deckId, "tile_gone"));
    EXPECT_EQ(gone.status, "failed");
    EXPECT_EQ(gone.message, "Unknown tile");
}
