// Reading a GIPHY list answer: which rendition is shown, which entries are kept,
// and where the next page starts, for answers made to mislead.
#include "models/json.h"
#include "services/giphy/giphy_page.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

Json entry(const char *id, Json images, Json title = "A GIF")
{
    return {{"id", id}, {"title", std::move(title)}, {"images", std::move(images)}};
}

Json rendition(const std::string &url) { return {{"url", url}}; }

// The server asked; the answers' media addresses below are on its host.
const QUrl kServer(QStringLiteral("https://m"));

QByteArray answer(const Json &data, std::optional<int> total = std::nullopt)
{
    Json doc = {{"data", data}};
    if (total)
        doc["pagination"] = {{"total_count", *total}, {"offset", 0}};
    return QByteArray::fromStdString(doc.dump());
}

TEST(GiphyPage, PreviewIsTheSmallestAnimatedRenditionThereIs)
{
    struct Case {
        const char *name;
        Json images;
        QString preview;  // "" : the entry is left out
        QString original; // "" : it cannot be picked
    };
    const QList<Case> cases = {
        {"small first",
         {{"original", rendition("https://m/o.gif")},
          {"fixed_width", rendition("https://m/fw.gif")},
          {"fixed_width_small", rendition("https://m/fws.gif")}},
         "https://m/fws.gif",
         "https://m/o.gif"},
        {"then fixed width",
         {{"original", rendition("https://m/o.gif")}, {"fixed_width", rendition("https://m/fw.gif")}},
         "https://m/fw.gif",
         "https://m/o.gif"},
        {"only the original", {{"original", rendition("https://m/o.gif")}}, "https://m/o.gif", "https://m/o.gif"},
        {"no original", {{"fixed_height", rendition("https://m/fh.gif")}}, "https://m/fh.gif", ""},
        {"renditions that are not web addresses are passed over",
         {{"fixed_width_small", rendition("file:///etc/passwd")},
          {"fixed_width", rendition("javascript:alert(1)")},
          {"fixed_height", rendition("https://m/fh.gif")},
          {"original", rendition("qrc:/assets/.env")}},
         "https://m/fh.gif",
         ""},
        {"a url that is not text", {{"fixed_width", {{"url", 5}}}, {"original", {{"url", nullptr}}}}, "", ""},
        {"nothing to show", Json::object(), "", ""},
        {"images not an object", Json::array({"https://m/o.gif"}), "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const GiphyPageRead read = readGiphyPage(answer(Json::array({entry("x", c.images)})), 0, kServer);
        ASSERT_TRUE(read.page) << read.error.toStdString();
        if (c.preview.isEmpty()) {
            EXPECT_TRUE(read.page->gifs.isEmpty());
            continue;
        }
        ASSERT_EQ(read.page->gifs.size(), 1);
        const GiphyGif &gif = read.page->gifs.first();
        EXPECT_EQ(gif.previewUrl.toString(), c.preview);
        EXPECT_EQ(gif.originalUrl.toString(), c.original);
        EXPECT_EQ(gif.canPick(), !c.original.isEmpty());
    }
}

TEST(GiphyPage, EntriesAreReadWithinBounds)
{
    const Json images = {{"original", rendition("https://m/o.gif")}};
    Json data = Json::array();
    data.push_back("not an object");
    data.push_back(entry("", images));                             // no id
    data.push_back(entry("long", images, std::string(500, 'T')));  // title cut
    data.push_back(entry("spaced", images, "  Dancing\n\tcat  ")); // title tidied
    data.push_back(entry("numbered", images, 42));                 // title not text
    data.push_back({{"id", 7}, {"images", images}});               // numeric id
    for (int i = 0; i < 100; ++i)
        data.push_back(entry("more", images));

    const GiphyPageRead read = readGiphyPage(answer(data, 10'000), 100, kServer);
    ASSERT_TRUE(read.page);
    const GiphyPage &page = *read.page;
    // Only the first 50 entries are read, and the next page starts after them.
    EXPECT_EQ(page.nextOffset, 150);
    EXPECT_EQ(page.gifs.size(), 48);
    EXPECT_EQ(page.gifs.at(0).id, "long");
    EXPECT_EQ(page.gifs.at(0).title.size(), GiphyPageLimits::kMaxTitle);
    EXPECT_EQ(page.gifs.at(1).title, "Dancing cat");
    EXPECT_EQ(page.gifs.at(2).title, "");
    EXPECT_EQ(page.gifs.at(3).id, "7");
    EXPECT_TRUE(page.hasMore);
}

TEST(GiphyPage, MoreOnlyWhileTheServiceHasMore)
{
    const Json one = Json::array({entry("a", {{"original", rendition("https://m/o.gif")}})});
    struct Case {
        const char *name;
        QByteArray body;
        int offset;
        bool hasMore;
        int totalCount;
    };
    const QList<Case> cases = {
        {"more listed", answer(one, 10), 0, true, 10},
        {"the last one", answer(one, 1), 0, false, 1},
        {"an empty page", answer(Json::array(), 50), 20, false, 50},
        {"past the offsets the service answers", answer(one, 100'000), GiphyPageLimits::kMaxOffset, false, 100'000},
        {"no pagination, entries came", answer(one), 0, true, 1},
        {"a total that is not a number", R"({"data":[],"pagination":{"total_count":"9"}})", 0, false, 0},
        {"a negative total, read as none", answer(one, -5), 0, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const GiphyPageRead read = readGiphyPage(c.body, c.offset, kServer);
        ASSERT_TRUE(read.page) << read.error.toStdString();
        EXPECT_EQ(read.page->hasMore, c.hasMore);
        EXPECT_EQ(read.page->totalCount, c.totalCount);
    }
}

TEST(GiphyPage, MediaAddressesStayOnTheServersHosts)
{
    const QUrl giphy(QStringLiteral("https://api.giphy.com"));
    const QUrl standIn(QStringLiteral("http://127.0.0.1:8123/base"));
    struct Case {
        const char *url;
        const QUrl &server;
        bool followed;
    };
    const QList<Case> cases = {
        {"https://media1.giphy.com/media/abc/100w.gif?cid=x&rid=100w.gif", giphy, true},
        {"https://i.giphy.com/abc.gif", giphy, true},
        {"https://giphy.com/abc.gif", giphy, true},
        {"https://api.giphy.com/media/abc.gif", giphy, true},
        {"https://api.giphy.com:443/media/abc.gif", giphy, true},
        {"http://media1.giphy.com/abc.gif", giphy, false}, // no plain http from an https server
        {"https://media1.giphy.com:8443/abc.gif", giphy, false},
        {"https://evilgiphy.com/abc.gif", giphy, false},
        {"https://giphy.com.example.org/abc.gif", giphy, false},
        {"https://media.giphy.com.:443/abc.gif", giphy, false},
        {"https://127.0.0.1/abc.gif", giphy, false},
        {"https://169.254.169.254/latest/meta-data", giphy, false},
        {"ftp://media1.giphy.com/abc.gif", giphy, false},
        {"file:///etc/passwd", giphy, false},
        {"http://127.0.0.1:8123/media/a.gif", standIn, true},
        {"https://127.0.0.1:8123/media/a.gif", standIn, true},
        {"http://127.0.0.1:22/", standIn, false}, // another port of the same address
        {"http://127.0.0.2:8123/media/a.gif", standIn, false},
        {"http://localhost:8123/media/a.gif", standIn, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isGiphyMediaUrl(QUrl(QString::fromLatin1(c.url)), c.server), c.followed) << c.url;

    // A server named by a name of two labels keeps to its own domain, never all of "com".
    const QUrl bare(QStringLiteral("https://giphy.com"));
    EXPECT_TRUE(isGiphyMediaUrl(QUrl("https://media.giphy.com/a.gif"), bare));
    EXPECT_FALSE(isGiphyMediaUrl(QUrl("https://example.com/a.gif"), bare));
    // One of a single label, or an IPv6 address, has only its own host and port.
    EXPECT_FALSE(isGiphyMediaUrl(QUrl("http://a.localhost/a.gif"), QUrl("http://localhost:80")));
    EXPECT_TRUE(isGiphyMediaUrl(QUrl("http://[::1]:9/a.gif"), QUrl("http://[::1]:9")));
    EXPECT_FALSE(isGiphyMediaUrl(QUrl("http://[::1]:10/a.gif"), QUrl("http://[::1]:9")));

    // In an answer: a rendition off the server's hosts is passed over for the next one.
    const Json images = {{"fixed_width_small", rendition("https://evil.example/fws.gif")},
                         {"fixed_width", rendition("https://media2.giphy.com/fw.gif")},
                         {"original", rendition("https://evil.example/o.gif")}};
    const GiphyPageRead read = readGiphyPage(answer(Json::array({entry("x", images)})), 0, giphy);
    ASSERT_TRUE(read.page);
    ASSERT_EQ(read.page->gifs.size(), 1);
    EXPECT_EQ(read.page->gifs.first().previewUrl.toString(), "https://media2.giphy.com/fw.gif");
    EXPECT_FALSE(read.page->gifs.first().canPick());
}

} // namespace
