// The GIPHY client against a stand-in service on loopback: the requests it sends,
// the pages it reads, and how it fails (never with the API key in the text).
#include "services/giphy/giphy_client.h"
#include "support/giphy_fake.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

const QString kKey = QStringLiteral("k3yS3cretValue_42");

class GiphyClientTest : public ::testing::Test {
protected:
    GiphyClient client(GiphyLimits limits = {}) const
    {
        GiphyClient c(QUrl(fake.baseUrl()), limits);
        c.setApiKey(kKey);
        return c;
    }

    GiphyFake fake;
};

QStringList idsOf(const GiphyPage &page)
{
    QStringList ids;
    for (const GiphyGif &gif : page.gifs)
        ids << gif.id;
    return ids;
}

TEST_F(GiphyClientTest, ListsAskTheServiceForAPageAndReadIt)
{
    struct Case {
        const char *name;
        std::function<QCoro::Task<GiphyPageResult>(const GiphyClient &)> call;
        QString path;
        QString q; // "<none>": no search text sent
        int offset;
        QString firstId;
        int nextOffset;
        bool hasMore;
    };
    const QList<Case> cases = {
        {"trending, first page", [](const GiphyClient &c) { return c.trending(0); }, "/v1/gifs/trending", "<none>", 0,
         "trend_0", 24, true},
        {"search, first page", [](const GiphyClient &c) { return c.search("cats", 0); }, "/v1/gifs/search", "cats", 0,
         "cats_0", 24, true},
        {"search, last page", [](const GiphyClient &c) { return c.search("cats", 24); }, "/v1/gifs/search", "cats", 24,
         "cats_24", 30, false},
        // Characters that mean something in a query string stay part of the text.
        {"search text with & + # and spaces", [](const GiphyClient &c) { return c.search("  a&b+c #1  ", 0); },
         "/v1/gifs/search", "a&b+c #1", 0, "a&b+c #1_0", 24, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fake.http.requests.clear();
        const GiphyPageResult result = test::waitFor(c.call(client()));
        ASSERT_TRUE(result.ok()) << result.error.toStdString();

        ASSERT_EQ(fake.http.requests.size(), 1);
        const RecordedRequest &request = fake.http.requests.first();
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(QUrl(QString::fromLatin1(request.path)).path(), c.path);
        const QUrlQuery query = GiphyFake::queryOf(request);
        EXPECT_EQ(query.queryItemValue("api_key"), kKey);
        EXPECT_EQ(query.hasQueryItem("q") ? query.queryItemValue("q", QUrl::FullyDecoded) : "<none>", c.q);
        EXPECT_EQ(query.queryItemValue("offset").toInt(), c.offset);
        EXPECT_EQ(query.queryItemValue("limit").toInt(), 24);
        EXPECT_EQ(query.queryItemValue("rating"), "g");

        const GiphyPage &page = result.page;
        EXPECT_EQ(page.offset, c.offset);
        ASSERT_FALSE(page.gifs.isEmpty());
        EXPECT_EQ(page.gifs.first().id, c.firstId);
        EXPECT_EQ(page.nextOffset, c.nextOffset);
        EXPECT_EQ(page.totalCount, 30);
        EXPECT_EQ(page.hasMore, c.hasMore);
    }
}

TEST_F(GiphyClientTest, EntriesCarryTitlePreviewAndFullSizeRendition)
{
    const GiphyPageResult result = test::waitFor(client().search("cats", 0));
    ASSERT_TRUE(result.ok());
    ASSERT_GE(result.page.gifs.size(), 5);
    const GiphyGif &first = result.page.gifs.at(0);
    EXPECT_EQ(first.title, "cats GIF 0");
    EXPECT_EQ(first.previewUrl.toString(), fake.http.url("/media/preview_0.gif"));
    EXPECT_EQ(first.originalUrl.toString(), fake.originalUrl("cats_0"));
    EXPECT_TRUE(first.canPick());
    // The fifth has no full-size rendition: listed, but it cannot be picked.
    EXPECT_EQ(result.page.gifs.at(4).id, "cats_4");
    EXPECT_FALSE(result.page.gifs.at(4).canPick());
}

TEST_F(GiphyClientTest, FailuresComeBackAsTextsWithoutTheKey)
{
    struct Case {
        const char *name;
        std::optional<ScriptedAnswer> answer; // nullopt: nothing listens on the port
        QString error;                        // the text begins with this
        bool keyRefused = false;
    };
    const QByteArray huge(5 * 1024 * 1024, ' ');
    const QList<Case> cases = {
        {"server error", ScriptedAnswer{500, "boom"}, "GIPHY answered HTTP 500"},
        {"key refused", ScriptedAnswer{403, R"({"message":"Invalid key"})"}, "GIPHY refused the API key (HTTP 403)",
         true},
        {"key unknown", ScriptedAnswer{401, "{}"}, "GIPHY refused the API key (HTTP 401)", true},
        {"rate limited", ScriptedAnswer{429, "{}"}, "GIPHY's request limit"},
        {"not JSON", ScriptedAnswer{200, "<html>"}, "GIPHY's answer is not valid JSON"},
        {"JSON cut short", ScriptedAnswer{200, R"({"data":[{"id":"a")"}, "GIPHY's answer is not valid JSON"},
        {"nested too deep", ScriptedAnswer{200, QByteArray(200000, '[') + QByteArray(200000, ']')},
         "GIPHY's answer is not valid JSON"},
        {"no list", ScriptedAnswer{200, R"({"data":{"id":"a"}})"}, "GIPHY's answer holds no list of GIFs"},
        {"too large, announced", ScriptedAnswer{200, huge}, "GIPHY's answer is too large"},
        {"too large, streamed", ScriptedAnswer{200, huge, {}, false, true}, "GIPHY's answer is too large"},
        {"silent", ScriptedAnswer{200, "", {}, true}, "GIPHY did not answer in time"},
        {"unreachable", std::nullopt, "Cannot reach GIPHY: "},
    };
    GiphyLimits quick;
    quick.listTimeout = std::chrono::milliseconds(300);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fake.override = [&c](const RecordedRequest &) { return c.answer; };
        GiphyClient unreachable(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort())), quick);
        unreachable.setApiKey(kKey);
        const GiphyClient used = c.answer ? client(quick) : unreachable;

        const GiphyPageResult result = test::waitFor(used.search("cats", 0));
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.error.startsWith(c.error)) << result.error.toStdString();
        EXPECT_FALSE(result.error.contains(kKey)) << result.error.toStdString();
        EXPECT_EQ(result.keyRefused, c.keyRefused);
        EXPECT_TRUE(result.page.gifs.isEmpty());
    }
}

TEST_F(GiphyClientTest, WithoutAKeyNothingIsAsked)
{
    GiphyClient keyless(QUrl(fake.baseUrl()));
    const GiphyPageResult result = test::waitFor(keyless.trending(0));
    EXPECT_EQ(result.error, "No GIPHY API key");
    EXPECT_TRUE(fake.http.requests.isEmpty());
}

TEST_F(GiphyClientTest, DownloadsAreWholeAndWithinTheLimit)
{
    constexpr qint64 kLimit = 2 * 1024 * 1024;
    struct Case {
        const char *name;
        std::optional<ScriptedAnswer> answer; // nullopt: the fake's GIF
        QByteArray expected;                  // the bytes handed over; empty when refused
        bool tooLarge = false;
        QString error; // the text begins with this
    };
    const QByteArray atLimit(kLimit, 'g');
    const QByteArray overLimit(kLimit + 1, 'g');
    const QList<Case> cases = {
        {"the GIF", std::nullopt, fake.gifBytes},
        {"exactly at the limit", ScriptedAnswer{200, atLimit}, atLimit},
        {"at the limit, streamed", ScriptedAnswer{200, atLimit, {}, false, true}, atLimit},
        {"over the limit by its length", ScriptedAnswer{200, overLimit}, {}, true, "The GIF is larger than"},
        {"over the limit as it streams",
         ScriptedAnswer{200, overLimit, {}, false, true},
         {},
         true,
         "The GIF is larger than"},
        {"missing", ScriptedAnswer{404, "gone"}, {}, false, "The GIF could not be downloaded (HTTP 404)"},
        {"empty", ScriptedAnswer{200, ""}, {}, false, "The GIF download was empty"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fake.override = [&c](const RecordedRequest &request) -> std::optional<ScriptedAnswer> {
            return request.path.startsWith("/media/") ? c.answer : std::nullopt;
        };
        const GiphyDownload result = test::waitFor(client().download(QUrl(fake.originalUrl("cats_0"))));
        EXPECT_EQ(result.bytes, c.expected);
        EXPECT_EQ(result.tooLarge, c.tooLarge);
        EXPECT_TRUE(result.error.startsWith(c.error)) << result.error.toStdString();
        EXPECT_EQ(result.ok(), c.error.isEmpty());
    }
}

TEST_F(GiphyClientTest, DownloadsOnlyFromTheWeb)
{
    for (const char *url : {"file:///etc/passwd", "qrc:/assets/.env", "data:image/gif;base64,R0lGOD", "http://"}) {
        SCOPED_TRACE(url);
        const GiphyDownload result = test::waitFor(client().download(QUrl(url)));
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.bytes.isEmpty());
    }
    // Only from the hosts a list answer may name: here the stand-in's own address and port.
    for (const QString &url : {QStringLiteral("http://127.0.0.1:%1/a.gif").arg(closedPort()),
                               QStringLiteral("http://127.0.0.2:%1/a.gif").arg(fake.http.port())}) {
        SCOPED_TRACE(url.toStdString());
        const GiphyDownload result = test::waitFor(client().download(QUrl(url)));
        EXPECT_EQ(result.error, "The GIF is not on GIPHY's servers");
    }
    EXPECT_TRUE(fake.http.requests.isEmpty());

    const QUrl closed(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    GiphyClient unreachableServer(closed);
    const GiphyDownload unreachable = test::waitFor(unreachableServer.download(closed.resolved(QUrl("/a.gif"))));
    EXPECT_TRUE(unreachable.error.startsWith("The GIF could not be downloaded: ")) << unreachable.error.toStdString();
}

TEST_F(GiphyClientTest, PreviewsAreBoundedAndStayOnGiphysHosts)
{
    constexpr qint64 kLimit = 2 * 1024 * 1024;
    struct Case {
        const char *name;
        std::optional<ScriptedAnswer> answer; // nullopt: the fake's preview
        bool whole;                           // the bytes arrive
        QString error;                        // the text begins with this
    };
    const QString other = QStringLiteral("http://127.0.0.2:%1/media/x.gif").arg(fake.http.port());
    const QList<Case> cases = {
        {"the preview", std::nullopt, true, {}},
        {"over the limit by its length", ScriptedAnswer{200, QByteArray(kLimit + 1, 'g')}, false,
         "The preview is larger than 2097152 bytes"},
        {"never ending", ScriptedAnswer{200, "GIF89a", {}, false, false, true}, false,
         "The preview is larger than 2097152 bytes"},
        {"silent", ScriptedAnswer{200, "", {}, true}, false, "The preview download did not finish in time"},
        {"redirected within the server", ScriptedAnswer{302, "", {{"Location", "/media/preview_1.gif"}}}, true, {}},
        {"redirected away", ScriptedAnswer{302, "", {{"Location", other.toLatin1()}}}, false,
         "The preview is not on GIPHY's servers"},
    };
    GiphyLimits quick;
    quick.previewTimeout = std::chrono::milliseconds(500);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fake.override = [&c](const RecordedRequest &request) -> std::optional<ScriptedAnswer> {
            return request.path == "/media/preview_0.gif" ? c.answer : std::nullopt;
        };
        QElapsedTimer clock;
        clock.start();
        const GiphyDownload result = test::waitFor(client(quick).preview(QUrl(fake.http.url("/media/preview_0.gif"))));
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(result.bytes, c.whole ? fake.previewBytes.first() : QByteArray());
        EXPECT_TRUE(result.error.startsWith(c.error)) << result.error.toStdString();
        EXPECT_EQ(result.ok(), c.error.isEmpty());
        // Only a refused preview must be closed: a finished one's connection may stay in
        // the client's pool for the next request.
        if (!c.error.isEmpty()) {
            EXPECT_TRUE(waitUntil([&] { return fake.http.openConnections() <= 1; })) << "a refused preview is closed";
        }
    }
    const GiphyDownload away = test::waitFor(client().preview(QUrl(other)));
    EXPECT_EQ(away.error, "The preview is not on GIPHY's servers");
}

TEST_F(GiphyClientTest, APreviewIsGivenUpWhenItsScopeGoes)
{
    fake.override = [](const RecordedRequest &) { return ScriptedAnswer{200, "", {}, true}; };
    auto scope = std::make_unique<QObject>();
    QCoro::Task<GiphyDownload> pending = client().preview(QUrl(fake.http.url("/media/preview_0.gif")), scope.get());
    ASSERT_TRUE(waitUntil([&] { return fake.http.requests.size() == 1; }));
    QElapsedTimer clock;
    clock.start();
    scope.reset();
    const GiphyDownload result = test::waitFor(std::move(pending), std::chrono::seconds(2));
    EXPECT_FALSE(result.ok());
    EXPECT_LT(clock.elapsed(), 1000) << "not after its 15 seconds";
    EXPECT_TRUE(waitUntil([&] { return fake.http.openConnections() == 0; }));
}

TEST_F(GiphyClientTest, RequestsOutliveTheClient)
{
    auto c = std::make_unique<GiphyClient>(QUrl(fake.baseUrl()));
    c->setApiKey(kKey);
    QCoro::Task<GiphyPageResult> pending = c->trending(0);
    c.reset();
    const GiphyPageResult result = test::waitFor(std::move(pending));
    EXPECT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(idsOf(result.page).value(0), "trend_0");
}

TEST(GiphyKeyText, EveryFormOfTheKeyIsHidden)
{
    struct Case {
        QString key;
        QString text;
        QString expected;
    };
    const QList<Case> cases = {
        {"abc123", "Error transferring http://h/v1/gifs/search?api_key=abc123&q=x - server replied",
         "Error transferring http://h/v1/gifs/search?api_key=<hidden>&q=x - server replied"},
        {"abc123", "see https://h/?q=x&API_KEY=zzz#top", "see https://h/?q=x&API_KEY=<hidden>#top"},
        {"abc123", "the key abc123 was refused", "the key <hidden> was refused"},
        {"a+b/c", "quoted a%2Bb%2Fc here", "quoted <hidden> here"},
        {"", "nothing to hide", "nothing to hide"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GiphyClient::withoutKey(c.text, c.key), c.expected) << c.text.toStdString();
}

} // namespace
