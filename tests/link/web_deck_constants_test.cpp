// The browser deck's constants as the link port serves them: the values the phone app
// runs by, under the names web/deck/constants.js reads.
#include "models/json.h"
#include "models/outcomes.h"
#include "models/ports.h"
#include "services/mjpeg/mjpeg_parser.h"
#include "services/phone_client.h"
#include "services/reconnect_backoff.h"
#include "services/web_deck_pages.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

TEST(WebDeckConstants, AreServedFromTheAppsOwnRules)
{
    const auto answer = WebDeckPages::answer("GET /deck/constants.json HTTP/1.1\r\nHost: 127.0.0.1:53117\r\n\r\n");
    ASSERT_TRUE(answer);
    const qsizetype bodyAt = answer->indexOf("\r\n\r\n");
    ASSERT_GT(bodyAt, 0);
    const QByteArray head = answer->left(bodyAt);
    EXPECT_TRUE(head.startsWith("HTTP/1.1 200 OK")) << head.constData();
    EXPECT_TRUE(head.contains("Content-Type: application/json")) << head.constData();
    const Json served = Json::parse(answer->mid(bodyAt + 4).toStdString());

    const PhoneClientTimeouts timeouts;
    const std::pair<const char *, Json> cases[] = {
        {"/runTimeoutMs", timeouts.run.count()},
        {"/pairTimeoutMs", timeouts.pair.count()},
        {"/connectTimeoutMs", timeouts.connect.count()},
        {"/reconnect/firstMs", ReconnectBackoff::kFirstWait.count()},
        {"/reconnect/longestMs", ReconnectBackoff::kLongest.count()},
        {"/reconnect/spread", ReconnectBackoff::kSpread},
        {"/resultShownMs", kRunResultShown.count()},
        {"/mjpeg/maxPartBytes", MjpegParser::kMaxPartBytes},
        {"/mjpeg/maxHeaderBytes", MjpegParser::kMaxHeaderWait},
        {"/screenSharePort", kScreenSharePort},
    };
    for (const auto &[pointer, expected] : cases) {
        SCOPED_TRACE(pointer);
        const Json::json_pointer at(pointer);
        ASSERT_TRUE(served.contains(at)) << served.dump();
        EXPECT_EQ(served.at(at), expected);
    }
}

} // namespace
