// Smart-home calls against an in-process HTTP endpoint on loopback.
#include "support/service_fakes.h"
#include "services/actions/integrations/smart_home.h"
#include "support/test_support.h"

#include <QNetworkAccessManager>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::integrations;

namespace {

// Sends smart-home configs through the real HTTP code to a fake server and checks both what
// arrived and the outcome made from the answer. The provider name picks the request: Home
// Assistant gets a service path, a bearer token and an entity, IFTTT a bare POST, and other names
// a POST whose body is the token field. The answer's status then decides success, with wording
// that depends on the provider. Configs that cannot be sent must fail without a request, which the
// fake's recorded list shows.
class SmartHomeTest : public ::testing::Test {
protected:
    ActionOutcome run(const Json &config) { return test::waitFor(_runSmartHome(net, config)); }

    QNetworkAccessManager net;
    test::HttpFake server;
};

TEST_F(SmartHomeTest, HomeAssistantPostsServiceCallWithBearerTokenAndEntity)
{
    // Capturing starts before the call, so that anything logged while the request is built is seen
    // too.
    test::ConsoleCapture console;
    const auto outcome = run({{"smartHomeProvider", "homeAssistant"},
                              {"smartHomeUrl", server.url("/").toStdString()},
                              {"smartHomeToken", "s3cret-token"},
                              {"smartHomeEntity", "light.kitchen"},
                              {"smartHomeCommand", "turn_on"}});

    EXPECT_EQ(outcome, (ActionOutcome{"Smart Home: HA command succeeded", kSuccess}));
    ASSERT_EQ(server.requests.size(), 1);
    const auto &request = server.requests.first();
    EXPECT_EQ(request.method, "POST");
    // The part of the entity before the dot is the service domain: light.kitchen gives light. The
    // slash at the end of the base URL must not be doubled.
    EXPECT_EQ(request.path, "/api/services/light/turn_on");
    EXPECT_EQ(request.header("Authorization"), "Bearer s3cret-token");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(Json::parse(request.body.toStdString()), Json({{"entity_id", "light.kitchen"}}));
    // The token is a credential and must not end up in the log.
    EXPECT_FALSE(console.contains("s3cret-token"));
}

TEST_F(SmartHomeTest, HomeAssistantDefaultsAndEntityWithoutDomainDot)
{
    // No provider and no command: Home Assistant "toggle"; an entity without "." is its own domain.
    run({{"smartHomeUrl", server.url("/base").toStdString()}, {"smartHomeEntity", "scene"}});
    ASSERT_EQ(server.requests.size(), 1);
    // A path in the configured URL is kept in front of the API path, so an instance below a
    // subfolder can be reached.
    EXPECT_EQ(server.requests.first().path, "/base/api/services/scene/toggle");
    EXPECT_EQ(server.requests.first().header("Authorization"), "Bearer"); // the fake trims the empty token's space
}

TEST_F(SmartHomeTest, StatusDecidesOutcomePerProvider)
{
    struct Case {
        std::string provider;
        int status;
        ActionOutcome expected;
    };
    // Success means any 2xx status, hence 299 passes and 302 does not. The name someApi is not a
    // known provider and is treated, and worded, like a webhook.
    const std::vector<Case> cases = {
        {"homeAssistant", 201, {"Smart Home: HA command succeeded", kSuccess}},
        {"homeAssistant", 401, {"Smart Home failed: HTTP 401", kFailed}},
        {"ifttt", 200, {"Smart Home: IFTTT triggered", kSuccess}},
        {"ifttt", 404, {"Smart Home: IFTTT failed (HTTP 404)", kFailed}},
        {"webhook", 299, {"Smart Home: Request sent", kSuccess}},
        {"webhook", 500, {"Smart Home: Webhook failed (HTTP 500)", kFailed}},
        {"someApi", 302, {"Smart Home: Webhook failed (HTTP 302)", kFailed}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.provider + " " + std::to_string(c.status));
        server.respond = [&](const test::RecordedRequest &) { return test::ScriptedAnswer{c.status, "body"}; };
        EXPECT_EQ(run({{"smartHomeProvider", c.provider}, {"smartHomeUrl", server.url("/hook").toStdString()}}),
                  c.expected);
    }
}

TEST_F(SmartHomeTest, IftttPostsWithoutBodyOrExtraHeaders)
{
    // The token is set only to prove that it is not sent; for this provider the whole address, key
    // included, comes from the URL.
    run({{"smartHomeProvider", "ifttt"},
         {"smartHomeUrl", server.url("/trigger/go/with/key/k").toStdString()},
         {"smartHomeToken", "unused"}});
    ASSERT_EQ(server.requests.size(), 1);
    const auto &request = server.requests.first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/trigger/go/with/key/k");
    EXPECT_TRUE(request.body.isEmpty());
    EXPECT_FALSE(request.hasHeader("Authorization"));
}

TEST_F(SmartHomeTest, GenericProviderSendsTokenFieldAsJsonBody)
{
    // For this provider the token field is not a credential but the request body, so it must
    // arrive unchanged and no Authorization header may appear.
    run({{"smartHomeProvider", "webhook"},
         {"smartHomeUrl", server.url("/api").toStdString()},
         {"smartHomeToken", R"({"on":true})"}});
    // Without a token the body is empty, yet the request still goes out and is still labelled as
    // JSON.
    run({{"smartHomeProvider", "webhook"}, {"smartHomeUrl", server.url("/api").toStdString()}});
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_EQ(server.requests[0].header("Content-Type"), "application/json");
    EXPECT_EQ(server.requests[0].body, R"({"on":true})");
    EXPECT_FALSE(server.requests[0].hasHeader("Authorization"));
    EXPECT_EQ(server.requests[1].header("Content-Type"), "application/json");
    EXPECT_TRUE(server.requests[1].body.isEmpty());
}

TEST_F(SmartHomeTest, BadUrlsAreRefusedWithoutRequest)
{
    // The three refusals are a missing URL, one without a scheme, and one whose IPv6 bracket is
    // never closed.
    EXPECT_EQ(run({{"smartHomeEntity", "light.a"}}), (ActionOutcome{"URL is empty", kFailed}));
    EXPECT_EQ(run({{"smartHomeUrl", "ha.local/api"}}), (ActionOutcome{"Invalid URL", kFailed}));
    EXPECT_EQ(run({{"smartHomeUrl", "http://[::1"}}), (ActionOutcome{"Invalid URL", kFailed}));
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(SmartHomeTest, TransportFailuresBecomeSmartHomeErrors)
{
    // Nothing listens on this port, so the call fails in the network layer and has no HTTP status
    // to report.
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(test::closedPort());
    const auto outcome = run({{"smartHomeProvider", "ifttt"}, {"smartHomeUrl", refused.toStdString()}});
    EXPECT_EQ(outcome.status, kFailed);
    EXPECT_TRUE(outcome.message.startsWith("Smart Home error: ")) << outcome.message.toStdString();

    // A token that would split the request's header lines is refused and not echoed.
    const auto injected = run({{"smartHomeUrl", server.url().toStdString()}, {"smartHomeToken", "a\r\nX-Evil: 1"}});
    // The message names the header but leaves out its value, since that value is the token.
    EXPECT_EQ(injected, (ActionOutcome{"Smart Home error: Invalid HTTP header: Authorization", kFailed}));
    // Refusal comes before sending: not even a request without the header reaches the server.
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(SmartHomeTest, SilentServerTimesOutAndConnectionIsClosed)
{
    // The server takes the request and never answers, so only the client's own limit can end the
    // call. The limit is cut to 300 ms to keep the test short.
    server.respond = [](const test::RecordedRequest &) { return test::ScriptedAnswer{.silent = true}; };
    const auto outcome = test::waitFor(
        _runSmartHome(net, Json{{"smartHomeProvider", "ifttt"}, {"smartHomeUrl", server.url().toStdString()}},
                      HttpLimits{.timeout = std::chrono::milliseconds(300)}));
    EXPECT_EQ(outcome, (ActionOutcome{"Smart Home error: Request timed out", kFailed}));
    // Giving up must also drop the connection; otherwise silent servers would pile up open
    // sockets.
    EXPECT_TRUE(test::waitUntil([&] { return server.openConnections() == 0; }));
}

TEST_F(SmartHomeTest, DefaultTimeLimitEndsBeforeThePhoneGivesUp)
{
    // The default has to be a real limit, and one short enough that the time-out message is ready
    // before 12 seconds have passed.
    EXPECT_GT(HttpLimits{}.timeout, std::chrono::seconds(0));
    EXPECT_LT(HttpLimits{}.timeout, std::chrono::seconds(12));
}

} // namespace
