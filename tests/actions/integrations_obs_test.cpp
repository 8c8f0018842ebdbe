// OBS requests against an in-process obs-websocket v5 server on loopback.
#include "support/service_fakes.h"
#include "services/actions/integrations/obs_client.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWebSocket>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::integrations;
using namespace std::chrono_literals;

namespace {

// Runs complete exchanges between the OBS client and a fake server: the client waits for Hello,
// identifies itself, sends one request and waits for the response that carries its id. A test
// usually bends one stage through the fake's settings (sendHello, onIdentify, onRequest) and
// compares the outcome text, which differs by the stage that failed. The fake also records
// messages and counts connections, which shows when nothing was sent and whether the socket was
// closed afterwards.
const QString kCouldNotConnect = QStringLiteral(
    "Could not connect to OBS. Ensure OBS is running and WebSockets (port 4455, no password) is enabled.");

// Holds one fake server per test, since the framework builds a new fixture object each time;
// recorded messages and connection counts therefore start afresh.
class ObsTest : public ::testing::Test {
protected:
    // Short limits keep the failure cases quick; the product uses ObsOptions{}.
    ObsOptions quick() const { return {obs.port(), 500ms, 300ms}; }
    ActionOutcome run(const Json &config) { return test::waitFor(_runObs(config, quick())); }

    test::ObsFake obs;
};

TEST_F(ObsTest, ProductUsesTheObsPortAndItsTimeLimits)
{
    const ObsOptions options;
    // The other tests override the port and mostly the limits too, so a changed default would go
    // unnoticed without these checks.
    EXPECT_EQ(options.port, 4455);
    EXPECT_EQ(options.connectLimit, 2s);
    EXPECT_EQ(options.exchangeLimit, 3s);
}

TEST_F(ObsTest, HelloIdentifyRequestResponse)
{
    const auto outcome = run({{"obsCommand", "toggleRecord"}});

    EXPECT_EQ(outcome, (ActionOutcome{"OBS: executed ToggleRecord successfully", kSuccess}));
    // The texts are compared whole, so key order counts as well. Exactly two messages leave the
    // client: Identify (op 1) without any authentication, then the request (op 6). Its fixed id is
    // what the client later looks for in the response.
    EXPECT_EQ(obs.received,
              (QStringList{
                  R"({"op":1,"d":{"rpcVersion":1}})",
                  R"({"op":6,"d":{"requestType":"ToggleRecord","requestId":"orvane_req","requestData":{}}})",
              }));
    // The outcome may be ready before the fake has noticed the close, so this waits instead of
    // checking once.
    EXPECT_TRUE(test::waitUntil([&] { return obs.openConnections() == 0; })) << "client left the socket open";
}

TEST_F(ObsTest, CommandsMapToRequests)
{
    struct Case {
        Json config;
        std::string type;
        Json data;
    };
    // The first row has no command and falls back to ToggleRecord. The scene and the audio source
    // each come from their own config key and travel under the name the request expects: obsScene
    // becomes sceneName, obsSource becomes inputName.
    const std::vector<Case> cases = {
        {Json::object(), "ToggleRecord", Json::object()},
        {{{"obsCommand", "toggleStream"}}, "ToggleStream", Json::object()},
        {{{"obsCommand", "toggleVirtualCam"}}, "ToggleVirtualCam", Json::object()},
        {{{"obsCommand", "switchScene"}, {"obsScene", "Live"}}, "SetCurrentProgramScene", {{"sceneName", "Live"}}},
        {{{"obsCommand", "toggleMuteAudio"}, {"obsSource", "Mic"}}, "ToggleInputMute", {{"inputName", "Mic"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        // The fake keeps adding to this list, so without clearing it index 1 would be the request
        // of the first round every time.
        obs.received.clear();
        EXPECT_EQ(run(c.config).message, QString::fromStdString("OBS: executed " + c.type + " successfully"));
        ASSERT_EQ(obs.received.size(), 2);
        const Json request = Json::parse(obs.received[1].toStdString());
        EXPECT_EQ(request["d"]["requestType"], c.type);
        EXPECT_EQ(request["d"]["requestData"], c.data);
    }
}

TEST_F(ObsTest, RefusedBeforeConnecting)
{
    struct Case {
        Json config;
        QString message;
    };
    // A missing scene name and an empty one are refused alike, and an unknown command is named in
    // the message.
    const std::vector<Case> cases = {
        {{{"obsCommand", "switchScene"}}, "Scene name is empty"},
        {{{"obsCommand", "switchScene"}, {"obsScene", ""}}, "Scene name is empty"},
        {{{"obsCommand", "toggleMuteAudio"}}, "Audio source is empty"},
        {{{"obsCommand", "dance"}}, "Unknown OBS command: dance"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.config.dump());
        EXPECT_EQ(run(c.config), (ActionOutcome{c.message, kFailed}));
    }
    // A connection started by mistake would only reach the fake after some event handling, so it
    // gets time to show up before the count is checked.
    test::spin(50ms);
    EXPECT_EQ(obs.connections, 0);
}

TEST_F(ObsTest, FailedResponseCarriesCommentOrUnknownError)
{
    obs.onRequest = [](QWebSocket &client, const Json &) {
        client.sendTextMessage(test::ObsFake::response("orvane_req", "ToggleStream", false, "Not streaming"));
    };
    EXPECT_EQ(run({{"obsCommand", "toggleStream"}}), (ActionOutcome{"OBS error: Not streaming", kFailed}));

    // No comment is passed this time, so the client has to supply the text itself.
    obs.onRequest = [](QWebSocket &client, const Json &) {
        client.sendTextMessage(test::ObsFake::response("orvane_req", "ToggleStream", false));
    };
    EXPECT_EQ(run({{"obsCommand", "toggleStream"}}), (ActionOutcome{"OBS error: Unknown error", kFailed}));
}

TEST_F(ObsTest, ResponseForAnotherRequestIsIgnoredUntilTheThreeSecondLimit)
{
    // Neither message may settle the request: the first is an event (op 5), the second a response
    // with someone else's id, even though it reports success.
    obs.onRequest = [](QWebSocket &client, const Json &) {
        client.sendTextMessage(QStringLiteral(R"({"op":5,"d":{"eventType":"RecordStateChanged"}})"));
        client.sendTextMessage(test::ObsFake::response("someone_else", "ToggleRecord", true));
    };
    QElapsedTimer clock;
    clock.start();
    // Only the port is replaced here, so the real limit of three seconds applies.
    const auto outcome = test::waitFor(_runObs(Json{{"obsCommand", "toggleRecord"}}, ObsOptions{.port = obs.port()}));
    EXPECT_EQ(outcome, (ActionOutcome{"OBS command timed out", kFailed}));
    // The lower bound shows that the ignored messages did not end the wait early; it sits 10 ms
    // under the limit as a small allowance. The upper bound leaves room for a slow machine.
    EXPECT_GE(clock.elapsed(), 2990);
    EXPECT_LT(clock.elapsed(), 4500);
    EXPECT_TRUE(test::waitUntil([&] { return obs.openConnections() == 0; }));
}

TEST_F(ObsTest, LateMatchingResponseAfterOthersStillSettles)
{
    // The first response with the right id decides. The foreign failure before it is skipped, and
    // the contradicting one after it no longer changes the outcome.
    obs.onRequest = [](QWebSocket &client, const Json &) {
        client.sendTextMessage(test::ObsFake::response("someone_else", "ToggleRecord", false, "not yours"));
        client.sendTextMessage(test::ObsFake::response("orvane_req", "ToggleRecord", true));
        client.sendTextMessage(test::ObsFake::response("orvane_req", "ToggleRecord", false, "too late"));
    };
    EXPECT_EQ(run({}), (ActionOutcome{"OBS: executed ToggleRecord successfully", kSuccess}));
}

TEST_F(ObsTest, NothingListeningFailsWithinTwoSeconds)
{
    QElapsedTimer clock;
    clock.start();
    const auto outcome = test::waitFor(
        _runObs(Json{{"obsCommand", "toggleRecord"}}, ObsOptions{.port = test::closedPort()}));
    EXPECT_EQ(outcome, (ActionOutcome{kCouldNotConnect, kFailed}));
    // This is the default connect limit of two seconds plus 100 ms.
    EXPECT_LT(clock.elapsed(), 2100);
}

TEST_F(ObsTest, HandshakeThatNeverCompletesHitsTheConnectLimit)
{
    // A plain HTTP server that accepts the connection but leaves the upgrade request unanswered.
    // An open TCP connection is thus not enough: the connect limit covers the WebSocket handshake
    // too.
    test::HttpFake silent;
    silent.respond = [](const test::RecordedRequest &) { return test::ScriptedAnswer{.silent = true}; };
    const auto outcome = test::waitFor(_runObs(Json::object(), ObsOptions{silent.port(), 300ms, 300ms}));
    EXPECT_EQ(outcome, (ActionOutcome{kCouldNotConnect, kFailed}));
    EXPECT_EQ(silent.requests.size(), 1); // the upgrade request arrived
    EXPECT_TRUE(test::waitUntil([&] { return silent.openConnections() == 0; }));
}

TEST_F(ObsTest, MessagesThatCannotBeHandledEndTheExchange)
{
    // The cases go from text that is no JSON, through a wrong top level and a "d" that is not an
    // object, to a missing or mistyped requestStatus. In the last one the 70000 brackets are
    // balanced, so only the nesting depth is at fault.
    const QStringList bad = {
        "not json",
        "[1,2]",
        R"({"op":7,"d":"text"})",
        R"({"op":7,"d":{"requestId":"orvane_req"}})",
        R"({"op":7,"d":{"requestId":"orvane_req","requestStatus":true}})",
        // Nesting far past the parser's bound, where the comment would be read as text.
        R"({"op":7,"d":{"requestId":"orvane_req","requestStatus":{"comment":)" + QString(70000, '[')
            + QString(70000, ']') + "}}}",
    };
    for (const QString &message : bad) {
        SCOPED_TRACE(message.toStdString());
        obs.onRequest = [message](QWebSocket &client, const Json &) { client.sendTextMessage(message); };
        const auto outcome = run({});
        EXPECT_EQ(outcome.status, kFailed);
        // The prefix shows that the bad message itself ended the exchange; waiting it out would
        // have given the time-out text.
        EXPECT_TRUE(outcome.message.startsWith("OBS communication error: ")) << outcome.message.toStdString();
        EXPECT_TRUE(test::waitUntil([&] { return obs.openConnections() == 0; }));
    }
}

TEST_F(ObsTest, ServerClosingFirstIsReportedAsPrematureClose)
{
    // Even a normal close code is a failure while the response is still owed.
    obs.onIdentify = [](QWebSocket &client) { client.close(QWebSocketProtocol::CloseCodeNormal); };
    EXPECT_EQ(run({}), (ActionOutcome{"OBS connection closed prematurely", kFailed}));

    // Dropped without a closing handshake (deferred: aborting inside its own signal upsets Qt).
    obs.onIdentify = [](QWebSocket &client) { QTimer::singleShot(0, &client, [&client] { client.abort(); }); };
    EXPECT_EQ(run({}), (ActionOutcome{"OBS connection closed prematurely", kFailed}));
}

TEST_F(ObsTest, NoHelloMeansTimeOut)
{
    // The client must not identify itself before Hello, so the fake receives nothing. The message
    // is the command time-out, not the connection one, because the socket did open.
    obs.sendHello = false;
    EXPECT_EQ(run({}), (ActionOutcome{"OBS command timed out", kFailed}));
    EXPECT_TRUE(obs.received.isEmpty());
}

} // namespace
