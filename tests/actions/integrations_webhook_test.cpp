// Web hooks against an in-process HTTP endpoint on loopback.
#include "support/service_fakes.h"
#include "services/actions/integrations/webhook.h"
#include "support/test_support.h"

#include <QNetworkAccessManager>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::integrations;

namespace {

// Drives the webhook action against a fake server and compares the recorded request with the
// config, and the outcome with the scripted answer. A config passes through checks of URL, scheme
// and method, then its headers are parsed from JSON text, and a body is added only for methods
// that carry one. Any 2xx answer used here is a success; other statuses bring the response body
// along in the message, and failures without an answer become execution errors. Redirects have
// rules of their own, tested with a second server.
class WebhookTest : public ::testing::Test {
protected:
    ActionOutcome run(Json config) { return test::waitFor(_runWebhook(net, std::move(config))); }

    QNetworkAccessManager net;
    test::HttpFake server;
};

TEST_F(WebhookTest, PostsBodyWithConfiguredHeaders)
{
    // The headers are one string holding JSON, not a nested object, so they are parsed separately
    // from the config.
    const auto outcome = run({{"url", server.url("/hook?x=1").toStdString()},
                              {"headers", R"({"Authorization":"Bearer t","X-Count":5,"Content-Type":"text/csv"})"},
                              {"body", "a,b"}});
    EXPECT_EQ(outcome, (ActionOutcome{"Webhook success: 200", kSuccess}));
    ASSERT_EQ(server.requests.size(), 1);
    const auto &request = server.requests.first();
    EXPECT_EQ(request.method, "POST"); // the default method
    EXPECT_EQ(request.path, "/hook?x=1");
    EXPECT_EQ(request.header("Authorization"), "Bearer t");
    // The header value was the JSON number 5 and is sent as its text.
    EXPECT_EQ(request.header("X-Count"), "5");
    // A configured type takes the place of the JSON label that a body would otherwise get.
    EXPECT_EQ(request.header("Content-Type"), "text/csv");
    EXPECT_EQ(request.body, "a,b");
}

TEST_F(WebhookTest, GetCarriesNoBodyAndNonJsonHeadersDoNotStopIt)
{
    // The method is accepted in lower case and sent as GET. The headers text is no JSON, so it is
    // dropped as a whole while the request still goes out.
    const auto outcome = run({{"method", "get"},
                              {"url", server.url("/status").toStdString()},
                              {"headers", "Authorization: Bearer x"},
                              {"body", R"({"ignored":true})"}});
    EXPECT_EQ(outcome, (ActionOutcome{"Webhook success: 200", kSuccess}));
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests.first().method, "GET");
    EXPECT_TRUE(server.requests.first().body.isEmpty());
    EXPECT_FALSE(server.requests.first().hasHeader("Authorization"));
}

TEST_F(WebhookTest, BodyOnlyForPostPutAndPatch)
{
    struct Case {
        std::string method;
        bool carriesBody;
    };
    // The spellings are mixed on purpose: the choice to send a body must not depend on upper or
    // lower case.
    for (const Case &c : std::vector<Case>{{"put", true}, {"PATCH", true}, {"DELETE", false}, {"HEAD", false}}) {
        SCOPED_TRACE(c.method);
        // Each round expects exactly one request, so those of the round before have to go.
        server.requests.clear();
        run({{"method", c.method}, {"url", server.url().toStdString()}, {"body", R"({"on":1})"}});
        ASSERT_EQ(server.requests.size(), 1);
        EXPECT_EQ(server.requests.first().method, QByteArray::fromStdString(c.method).toUpper());
        EXPECT_EQ(server.requests.first().body, c.carriesBody ? QByteArray(R"({"on":1})") : QByteArray());
        if (c.carriesBody) { // no Content-Type given: a JSON body is labelled as JSON
            EXPECT_EQ(server.requests.first().header("Content-Type"), "application/json");
        }
    }
}

TEST_F(WebhookTest, FailedStatusCarriesResponseBody)
{
    server.respond = [](const test::RecordedRequest &) { return test::ScriptedAnswer{500, "oops"}; };
    EXPECT_EQ(run({{"url", server.url().toStdString()}}), (ActionOutcome{"Webhook failed: HTTP 500\noops", kFailed}));

    // A lone ff byte is not valid UTF-8. It becomes the replacement character, so the message
    // stays proper text and the rest of the body survives.
    server.respond = [](const test::RecordedRequest &) { return test::ScriptedAnswer{404, "bad \xff byte"}; };
    EXPECT_EQ(run({{"url", server.url().toStdString()}}).message,
              QStringLiteral("Webhook failed: HTTP 404\nbad \uFFFD byte"));
}

TEST_F(WebhookTest, HugeResponseBodyIsCut)
{
    // One mebibyte of body, which must not travel whole into a message meant for display.
    server.respond = [](const test::RecordedRequest &) { return test::ScriptedAnswer{502, QByteArray(1 << 20, 'x')}; };
    const auto outcome = run({{"url", server.url().toStdString()}});
    EXPECT_EQ(outcome.status, kFailed);
    EXPECT_TRUE(outcome.message.startsWith("Webhook failed: HTTP 502\nxxx"));
    EXPECT_TRUE(outcome.message.endsWith(QChar(0x2026)));
    // The 64 leaves room for what surrounds the body: the status line with its line break takes 25
    // characters and the ellipsis one more.
    EXPECT_LE(outcome.message.size(), HttpLimits{}.maxBody + 64);
}

TEST_F(WebhookTest, HeadersStopAtTheFirstOneThatCannotBeSent)
{
    // Headers are handled in the order written: X-A is kept, the space in "Bad Name" makes that
    // name invalid, and X-B after it is dropped although it is fine. In sorted order "Bad Name"
    // would come first and nothing would be left.
    const auto headers = webhookHeaders(R"({"X-A":"1","Bad Name":"2","X-B":"3"})");
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0], (std::pair<QByteArray, QByteArray>{"X-A", "1"}));

    // The doubled backslashes reach the JSON parser as escapes, so the parsed value holds a real
    // line break. Sent as it is, it would start a new header line.
    EXPECT_EQ(webhookHeaders("{\"X-A\":\"1\",\"X-Split\":\"a\\r\\nX-Evil: 1\"}").size(), 1u);
    // Valid JSON that is not an object, and JSON that breaks off, both give no headers at all.
    EXPECT_TRUE(webhookHeaders("[1,2]").empty());
    EXPECT_TRUE(webhookHeaders("{\"X-A\":").empty());
}

TEST_F(WebhookTest, RefusedBeforeSending)
{
    struct Case {
        Json config;
        ActionOutcome expected;
    };
    // A URL without a scheme is invalid, while file: is well formed but not a scheme to send to.
    // The method is put in upper case before it is checked, which is why the message shows GET
    // /ADMIN.
    const std::vector<Case> cases = {
        {Json::object(), {"No URL specified", kFailed}},
        {{{"url", "example.com/hook"}}, {"Invalid URL", kFailed}},
        {{{"url", "file:///etc/hosts"}, {"method", "PUT"}, {"body", "x"}},
         {"Execution error: Unsupported URL scheme: file", kFailed}},
        {{{"url", server.url().toStdString()}, {"method", "get /admin"}},
         {"Execution error: Invalid HTTP method: GET /ADMIN", kFailed}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.config.dump());
        EXPECT_EQ(run(c.config), c.expected);
    }
    // One check after the loop covers every case, including the bad method, whose URL does point
    // at this server.
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(WebhookTest, TransportFailuresBecomeExecutionErrors)
{
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(test::closedPort());
    const auto outcome = run({{"url", refused.toStdString()}});
    EXPECT_EQ(outcome.status, kFailed);
    EXPECT_TRUE(outcome.message.startsWith("Execution error: ")) << outcome.message.toStdString();

    // This server accepts the request but never answers, so the shortened limit ends the call.
    server.respond = [](const test::RecordedRequest &) { return test::ScriptedAnswer{.silent = true}; };
    const auto silent = test::waitFor(_runWebhook(net, Json{{"url", server.url().toStdString()}},
                                                  HttpLimits{.timeout = std::chrono::milliseconds(300)}));
    EXPECT_EQ(silent, (ActionOutcome{"Execution error: Request timed out", kFailed}));
}

TEST_F(WebhookTest, ConnectionIsNotKeptAfterTheCall)
{
    run({{"url", server.url().toStdString()}});
    // The network manager outlives the call and could keep the connection for reuse; the wait
    // shows that it is closed instead.
    EXPECT_TRUE(test::waitUntil([&] { return server.openConnections() == 0; }));
}

TEST_F(WebhookTest, RedirectsFollowedOnlyForReadsWithinTheOrigin)
{
    // A second server has another port and therefore counts as another origin, even on the same
    // host.
    test::HttpFake elsewhere;
    server.respond = [&](const test::RecordedRequest &request) {
        if (request.path == "/moved")
            return test::ScriptedAnswer{302, "", {{"Location", "/final"}}};
        if (request.path == "/away")
            return test::ScriptedAnswer{302, "", {{"Location", elsewhere.url("/steal").toUtf8()}}};
        return test::ScriptedAnswer{};
    };

    // A GET may follow a redirect that stays on the same server, and the final answer decides the
    // outcome.
    EXPECT_EQ(run({{"method", "GET"}, {"url", server.url("/moved").toStdString()}}).message, "Webhook success: 200");
    EXPECT_EQ(server.requests.last().path, "/final");

    // A POST is not repeated at the new address. The 302 itself is the result, and its empty body
    // leaves nothing after the line break.
    EXPECT_EQ(run({{"method", "POST"}, {"url", server.url("/moved").toStdString()}}).message,
              "Webhook failed: HTTP 302\n");

    const auto away = run({{"method", "GET"},
                           {"url", server.url("/away").toStdString()},
                           {"headers", R"({"Authorization":"Bearer keep-me-home"})"}});
    EXPECT_EQ(away.status, kFailed);
    // The configured token must stay with the origin it was meant for, so the second server may
    // not be contacted at all.
    EXPECT_TRUE(elsewhere.requests.isEmpty());
}

} // namespace
