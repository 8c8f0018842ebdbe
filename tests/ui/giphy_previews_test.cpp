// The GIF picker's previews over a stand-in GIPHY on loopback: which downloads
// become files a cell plays, which are refused, the byte budget of one list with
// the oldest previews dropped, and requests given up when the list goes.
#include "mockup_fixture.h"
#include "support/giphy_fake.h"
#include "ui/desktop/inspector/giphy_previews.h"

#include <QFileInfo>
#include <QSignalSpy>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

// `gif` made about `size` bytes long with comment blocks, which readers pass over.
QByteArray paddedGif(QByteArray gif, qsizetype size)
{
    gif.chop(1); // the trailer
    gif += "\x21\xFE";
    while (gif.size() + 258 < size)
        gif += char(255) + QByteArray(255, 'p');
    gif += '\0';
    gif += ';';
    return gif;
}

// What the previews told, by GIF id.
struct Outcomes {
    explicit Outcomes(ui::GiphyPreviews &previews)
    {
        QObject::connect(&previews, &ui::GiphyPreviews::shown, &previews,
                         [this](const QString &id, const QUrl &file) { shown.insert(id, file); });
        QObject::connect(&previews, &ui::GiphyPreviews::failed, &previews,
                         [this](const QString &id, const QString &reason) { failed.insert(id, reason); });
        QObject::connect(&previews, &ui::GiphyPreviews::dropped, &previews,
                         [this](const QString &id) { dropped.append(id); });
    }
    int told() const { return int(shown.size() + failed.size()); }

    QHash<QString, QUrl> shown;
    QHash<QString, QString> failed;
    QStringList dropped;
};

QUrl previewUrl(const GiphyFake &fake, int n)
{
    return QUrl(fake.http.url(QStringLiteral("/media/preview_%1.gif").arg(n)));
}

TEST(GiphyPreviews, OnlyBoundedGifsOfASaneSizeBecomeFiles)
{
    GiphyFake fake;
    const QByteArray good = animatedGif({100, 75}, {Qt::red, Qt::blue});
    struct Case {
        const char *what;
        std::optional<ScriptedAnswer> answer; // nullopt: `good`
        QString reason;                       // empty: shown
    };
    const QList<Case> cases = {
        {"a small animated GIF", std::nullopt, {}},
        {"over 2 MB by its length", ScriptedAnswer{200, paddedGif(good, 3'000'000)},
         "The preview is larger than 2097152 bytes"},
        {"never ending", ScriptedAnswer{200, good, {}, false, false, true}, "The preview is larger than 2097152 bytes"},
        {"silent", ScriptedAnswer{200, "", {}, true}, "The preview download did not finish in time"},
        {"not a GIF", ScriptedAnswer{200, "<html>no</html>"}, "The preview is not a GIF"},
        {"a PNG", ScriptedAnswer{200, encodedImage(samplePicture(), "PNG")}, "The preview is not a GIF"},
        {"too wide to play", ScriptedAnswer{200, animatedGif({700, 4}, {Qt::red, Qt::blue})},
         "The preview is larger than 640 pixels a side"},
        {"missing", ScriptedAnswer{404, "gone"}, "The preview could not be downloaded (HTTP 404)"},
    };
    fake.override = [&](const RecordedRequest &request) -> std::optional<ScriptedAnswer> {
        bool number = false;
        const int n = QString::fromLatin1(request.path).section('_', -1).section('.', 0, 0).toInt(&number);
        if (!request.path.startsWith("/media/preview_") || !number || n < 0 || n >= cases.size())
            return std::nullopt;
        return cases.at(n).answer.value_or(ScriptedAnswer{200, good});
    };
    GiphyLimits quick;
    quick.previewTimeout = 1s;
    GiphyClient client(QUrl(fake.baseUrl()), quick);
    ui::GiphyPreviews previews(client);
    Outcomes outcomes(previews);
    for (int n = 0; n < cases.size(); ++n)
        previews.load(QString::number(n), previewUrl(fake, n));
    // Off GIPHY's hosts: refused without a request.
    previews.load("away", QUrl(QStringLiteral("http://127.0.0.2:%1/media/x.gif").arg(fake.http.port())));
    ASSERT_TRUE(waitUntil([&] { return outcomes.told() == cases.size() + 1; }, 10s));

    for (int n = 0; n < cases.size(); ++n) {
        const Case &c = cases.at(n);
        SCOPED_TRACE(c.what);
        const QString id = QString::number(n);
        if (c.reason.isEmpty()) {
            ASSERT_TRUE(outcomes.shown.contains(id));
            const QUrl file = outcomes.shown.value(id);
            EXPECT_TRUE(file.isLocalFile());
            QFile played(file.toLocalFile());
            ASSERT_TRUE(played.open(QIODevice::ReadOnly));
            EXPECT_EQ(played.readAll(), good);
        } else {
            EXPECT_TRUE(outcomes.failed.value(id).startsWith(c.reason)) << outcomes.failed.value(id).toStdString();
        }
    }
    EXPECT_EQ(outcomes.failed.value("away"), "The preview is not on GIPHY's servers");
    for (const RecordedRequest &request : fake.http.requests)
        EXPECT_FALSE(request.path.contains("x.gif"));
    EXPECT_EQ(previews.keptBytes(), good.size());
    EXPECT_TRUE(waitUntil([&] { return fake.http.openConnections() <= ui::GiphyPreviews::kConcurrent; }));
}

TEST(GiphyPreviews, AListKeepsWithinItsBudgetByDroppingTheOldest)
{
    GiphyFake fake;
    constexpr qsizetype kEach = 1'900'000; // under the 2 MB limit; 17 of them pass 32 MB
    fake.previewBytes = {paddedGif(animatedGif({100, 75}, {Qt::red, Qt::blue}), kEach)};
    GiphyClient client(QUrl(fake.baseUrl()));
    ui::GiphyPreviews previews(client);
    Outcomes outcomes(previews);
    constexpr int kCount = 30;
    for (int n = 0; n < kCount; ++n)
        previews.load(QStringLiteral("gif_%1").arg(n), previewUrl(fake, n));
    EXPECT_EQ(previews.running(), ui::GiphyPreviews::kConcurrent);
    EXPECT_EQ(previews.waiting(), kCount - ui::GiphyPreviews::kConcurrent);
    ASSERT_TRUE(waitUntil([&] { return outcomes.told() == kCount; }, 20s));
    EXPECT_TRUE(outcomes.failed.isEmpty()) << outcomes.failed.values().join(", ").toStdString();

    const qint64 budget = ui::GiphyPreviews::kBudgetBytes;
    EXPECT_LE(previews.keptBytes(), budget);
    const qsizetype each = fake.previewBytes.first().size();
    EXPECT_GT(previews.keptBytes(), budget - each);
    const qsizetype kept = previews.keptBytes() / each;
    EXPECT_EQ(outcomes.dropped.size(), kCount - kept);
    // The first dropped are the first shown; their files are gone, the newest stay.
    for (const QString &id : std::as_const(outcomes.dropped))
        EXPECT_FALSE(QFileInfo::exists(outcomes.shown.value(id).toLocalFile())) << id.toStdString();
    const QString newest = QStringLiteral("gif_%1").arg(kCount - 1);
    EXPECT_FALSE(outcomes.dropped.contains(newest));
    EXPECT_TRUE(QFileInfo::exists(outcomes.shown.value(newest).toLocalFile()));
    EXPECT_TRUE(outcomes.dropped.contains("gif_0"));

    // A new list: every file goes.
    previews.clear();
    EXPECT_EQ(previews.keptBytes(), 0);
    EXPECT_FALSE(QFileInfo::exists(outcomes.shown.value(newest).toLocalFile()));
}

TEST(GiphyPreviews, CancelGivesUpWhatIsOnItsWay)
{
    GiphyFake fake;
    fake.override = [](const RecordedRequest &) { return ScriptedAnswer{200, "", {}, true}; };
    GiphyClient client(QUrl(fake.baseUrl()));
    ui::GiphyPreviews previews(client);
    Outcomes outcomes(previews);
    for (int n = 0; n < 10; ++n)
        previews.load(QString::number(n), previewUrl(fake, n));
    ASSERT_TRUE(waitUntil([&] { return fake.http.requests.size() == ui::GiphyPreviews::kConcurrent; }));
    previews.cancel();
    EXPECT_EQ(previews.running(), 0);
    EXPECT_EQ(previews.waiting(), 0);
    EXPECT_TRUE(waitUntil([&] { return fake.http.openConnections() == 0; })) << "their connections are closed";
    spin(300ms);
    EXPECT_EQ(outcomes.told(), 0);
    EXPECT_EQ(fake.http.requests.size(), ui::GiphyPreviews::kConcurrent) << "what waited is not asked for";

    // And when the previews go away with the picker.
    auto gone = std::make_unique<ui::GiphyPreviews>(client);
    gone->load("a", previewUrl(fake, 0));
    // Once the request is out: a connection that never carried it may stay in the
    // network access manager's pool, as any idle one does.
    ASSERT_TRUE(waitUntil([&] { return fake.http.requests.size() == ui::GiphyPreviews::kConcurrent + 1; }));
    gone.reset();
    EXPECT_TRUE(waitUntil([&] { return fake.http.openConnections() == 0; }));
}

} // namespace
