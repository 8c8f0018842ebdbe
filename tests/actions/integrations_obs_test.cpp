// OBS requests against an in-process obs-websocket v5 server on loopback.
#include "support/service_fakes.h"
#include "services/actions/integrations/obs_client.h"
#include "services/actions/integrations/obs_names.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWebSocket>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::integrations;
using namespace std::chrono_literals;

namespace {

QString couldNotConnect(quint16 port)
{
    return QStringLiteral("Could not connect to OBS at 127.0.0.1:%1. Ensure OBS is running and its WebSocket "
                          "server is enabled (OBS \u203A Tools \u203A WebSocket Server Settings).")
        .arg(port);
}

// The tile's configuration aimed at a port.
Json at(quint16 port, Json config)
{
    if (!config.contains("obsPort"))
        config["obsPort"] = port;
    return config;
}

class ObsTest : public ::testing::Test {
protected:
    // Short limits keep the failure cases quick; the product uses ObsOptions{}.
    static ObsOptions quick() { return {500ms, 300ms}; }
    ActionOutcome run(const Json &config) { return test::waitFor(_runObs(at(obs.port(), config), quick())); }

    test::ObsFake obs;
};

TEST_F(ObsTest, ProductUsesTheObsPortAndItsTimeLimits)
{
    const ObsOptions options;
    EXPECT_EQ(options.connectLimit, 2s);
    EXPECT_EQ(options.exchangeLimit, 3s);
    const auto endpoint = obsEndpointFor(Json::object());
    ASSERT_TRUE(std::holds_alternative<ObsEndpoint>(endpoint));
    EXPECT_EQ(std::get<ObsEndpoint>(endpoint).url(), QUrl("ws://127.0.0.1:4455"));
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
    obs.onRequest = [](QWebSocket &client, const Json &) {
        client.sendTextMessage(QStringLiteral(R"({"op":5,"d":{"eventType":"RecordStateChanged"}})"));
        client.sendTextMessage(test::ObsFake::response("someone_else", "ToggleRecord", true));
    };
    QElapsedTimer clock;
    clock.start();
    const auto outcome = test::waitFor(_runObs(at(obs.port(), {{"obsCommand", "toggleRecord"}}), ObsOptions{}));
    EXPECT_EQ(outcome, (ActionOutcome{"OBS command timed out", kFailed}));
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
    const quint16 port = test::closedPort();
    const auto outcome = test::waitFor(_runObs(at(port, {{"obsCommand", "toggleRecord"}}), ObsOptions{}));
    EXPECT_EQ(outcome, (ActionOutcome{couldNotConnect(port), kFailed}));
    EXPECT_LT(clock.elapsed(), 2100);
}

TEST_F(ObsTest, HandshakeThatNeverCompletesHitsTheConnectLimit)
{
    test::HttpFake silent;
    silent.respond = [](const test::RecordedRequest &) { return test::ScriptedAnswer{.silent = true}; };
    const auto outcome = test::waitFor(_runObs(at(silent.port(), Json::object()), ObsOptions{300ms, 300ms}));
    EXPECT_EQ(outcome, (ActionOutcome{couldNotConnect(silent.port()), kFailed}));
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
    obs.onIdentify = [](QWebSocket &client, const Json &) { client.close(QWebSocketProtocol::CloseCodeNormal); };
    EXPECT_EQ(run({}), (ActionOutcome{"OBS connection closed prematurely", kFailed}));

    // Dropped without a closing handshake (deferred: aborting inside its own signal upsets Qt).
    obs.onIdentify = [](QWebSocket &client, const Json &) {
        QTimer::singleShot(0, &client, [&client] { client.abort(); });
    };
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

TEST(ObsAuthentication, AnswersTheChallengeAsObsWebSocketDocumentsIt)
{
    // The protocol's own worked example (password, salt, challenge), answer computed apart.
    EXPECT_EQ(obsAuthentication("supersecretpassword", "PZVbYpvAnZut2SS6JNJytDm9", "ztTBnnuqrqaKDzRM3xcVdbYm"),
              "zZgWipvwSGrw748kHN4gNpBC1IaeiiWX3Hjkrm849Sc=");
}

TEST_F(ObsTest, PasswordProtectedServer)
{
    obs.password = "hunter2";
    const QString where = QStringLiteral("OBS \u203A Tools \u203A WebSocket Server Settings");
    struct Case {
        const char *name;
        Json config;
        ActionOutcome outcome;
    };
    const std::vector<Case> cases = {
        {"right password", {{"obsPassword", "hunter2"}}, {"OBS: executed ToggleRecord successfully", kSuccess}},
        {"wrong password",
         {{"obsPassword", "hunter3"}},
         {"OBS refused the password: check it against " + where, kFailed}},
        {"no password", Json::object(), {"OBS asks for a password: enter the one shown in " + where, kFailed}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        obs.received.clear();
        EXPECT_EQ(run(c.config), c.outcome);
        EXPECT_FALSE(obs.received.join('\n').contains("hunter")) << "the password itself went over the wire";
        EXPECT_TRUE(test::waitUntil([&] { return obs.openConnections() == 0; }));
    }
}

TEST_F(ObsTest, UnknownSceneOrSourceIsNamed)
{
    obs.onRequest = [](QWebSocket &client, const Json &request) {
        const Json &d = request.at("d");
        Json status = {{"result", false}, {"code", 600}, {"comment", "No source was found by the name of `x`."}};
        client.sendTextMessage(QString::fromStdString(Json{
            {"op", 7},
            {"d", {{"requestType", d.at("requestType")}, {"requestId", d.at("requestId")}, {"requestStatus", status}}}}
                                                          .dump()));
    };
    EXPECT_EQ(run({{"obsCommand", "switchScene"}, {"obsScene", "Nope"}}),
              (ActionOutcome{"OBS error: no scene named \u201CNope\u201D", kFailed}));
    EXPECT_EQ(run({{"obsCommand", "toggleMuteAudio"}, {"obsSource", "Mic"}}),
              (ActionOutcome{"OBS error: no audio source named \u201CMic\u201D", kFailed}));
    // Other requests keep OBS's own words.
    EXPECT_EQ(run({{"obsCommand", "toggleStream"}}),
              (ActionOutcome{"OBS error: No source was found by the name of `x`.", kFailed}));
}

TEST_F(ObsTest, HostAndPortComeFromTheTile)
{
    EXPECT_EQ(run({{"obsHost", "localhost"}}).status, kSuccess);
    EXPECT_EQ(run({{"obsHost", " 127.0.0.1 "}, {"obsPort", QString::number(obs.port()).toStdString()}}).status,
              kSuccess);
    struct Case {
        Json config;
        QString message;
    };
    const std::vector<Case> cases = {
        {{{"obsHost", "host/path"}}, "Invalid OBS host: host/path"},
        {{{"obsHost", "user@host"}}, "Invalid OBS host: user@host"},
        {{{"obsHost", "-oops"}}, "Invalid OBS host: -oops"},
        {{{"obsPort", 0}}, "Invalid OBS port: 0"},
        {{{"obsPort", 70000}}, "Invalid OBS port: 70000"},
        {{{"obsPort", "44x"}}, "Invalid OBS port: 44x"},
    };
    const int before = obs.connections;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.config.dump());
        EXPECT_EQ(run(c.config), (ActionOutcome{c.message, kFailed}));
    }
    EXPECT_EQ(obs.connections, before);
}

TEST_F(ObsTest, SceneAndInputListsAsObsReportsThem)
{
    obs.password = "pw";
    obs.onRequest = [](QWebSocket &client, const Json &request) {
        const Json &d = request.at("d");
        Json data;
        if (d.at("requestType") == "GetSceneList") {
            Json scenes = Json::array({{{"sceneName", "Bottom"}, {"sceneIndex", 0}},
                                       {{"sceneName", "Top"}, {"sceneIndex", 1}},
                                       {{"sceneIndex", 2}},
                                       {{"sceneName", std::string(300, 'x')}}});
            data = {{"currentProgramSceneName", "Top"}, {"scenes", scenes}};
        } else {
            data = {{"inputs", Json::array({{{"inputName", "Mic/Aux"}}, {{"inputName", "Desktop Audio"}}, "junk"})}};
        }
        Json message = {{"op", 7},
                        {"d",
                         {{"requestType", d.at("requestType")},
                          {"requestId", d.at("requestId")},
                          {"requestStatus", {{"result", true}, {"code", 100}}},
                          {"responseData", data}}}};
        client.sendTextMessage(QString::fromStdString(message.dump()));
    };
    const Json config = at(obs.port(), {{"obsPassword", "pw"}});
    const ObsNames scenes = test::waitFor(obsNames(config, ObsNameList::scenes, quick()));
    EXPECT_EQ(scenes.outcome.status, kSuccess);
    EXPECT_EQ(scenes.names, (QStringList{"Top", "Bottom"}));
    const ObsNames inputs = test::waitFor(obsNames(config, ObsNameList::inputs, quick()));
    EXPECT_EQ(inputs.names, (QStringList{"Mic/Aux", "Desktop Audio"}));

    const ObsNames refused = test::waitFor(obsNames(at(obs.port(), Json::object()), ObsNameList::scenes, quick()));
    EXPECT_EQ(refused.outcome.status, kFailed);
    EXPECT_TRUE(refused.names.isEmpty());

    Json many = {{"inputs", Json::array()}};
    for (int i = 0; i < 2 * kMaxObsNames; ++i)
        many["inputs"].push_back({{"inputName", "in" + std::to_string(i)}});
    EXPECT_EQ(obsNamesIn(many, ObsNameList::inputs).size(), kMaxObsNames);
}

} // namespace
