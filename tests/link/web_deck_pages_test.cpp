// The browser deck's page says where it may connect: over http to ws:// and the
// stream's http://, over https to wss:// and the stream's https:// only.
#include "services/web_deck_pages.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(WebDeckPages, ThePagesPolicyFollowsTheSchemeItWasServedOver)
{
    struct Case {
        const char *name;
        bool encrypted;
        QByteArray allowed;
        QByteArray notAllowed;
    };
    const Case cases[] = {
        {"http", false, "connect-src 'self' ws://127.0.0.5:53117 http://127.0.0.5:*;", "wss://"},
        {"https", true, "connect-src 'self' wss://127.0.0.5:53117 https://127.0.0.5:*;", "ws://127"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = WebDeckPages::answer("GET /deck HTTP/1.1\r\nHost: 127.0.0.5:53117\r\n\r\n", {},
                                                 c.encrypted);
        ASSERT_TRUE(answer);
        const QByteArray head = answer->left(answer->indexOf("\r\n\r\n"));
        EXPECT_TRUE(head.contains(c.allowed)) << head.constData();
        EXPECT_FALSE(head.contains(c.notAllowed)) << head.constData();
        EXPECT_FALSE(head.contains("http://127.0.0.5:*") && c.encrypted) << "no plain stream from a secure page";
    }
}
