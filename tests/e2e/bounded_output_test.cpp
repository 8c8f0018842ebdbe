// The real headless desktop under floods of text: shell tiles that write hundreds of
// megabytes or one 20 MB line, and unknown tiles with huge labels. The desktop's
// memory, its answers and its saved document stay small.
#include "orvane_process.h"
#include "services/protocol.h"
#include "support/test_support.h"
#include "support/ws_peer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <cstdio>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

constexpr qint64 kFloodBytes = 500'000'000; // of "y\n"

Json shellTile(const char *id, const std::string &command)
{
    return {{"id", id},       {"label", id},           {"icon", "zap"},
            {"color", "ink"}, {"actionType", "shell"}, {"actionConfig", {{"command", command}}}};
}

} // namespace

TEST(BoundedOutput, FloodsOfTextLeaveTheDesktopSmall)
{
    Json deck = {{"id", "deck_a"}, {"name", "Floods"}, {"icon", "grid"}};
    deck["tiles"] = Json::array({
        shellTile("tile_yes", "yes | head -c " + std::to_string(kFloodBytes)),
        shellTile("tile_line", "head -c 20000000 /dev/zero | tr '\\0' x"),
        shellTile("tile_err", "head -c 20000000 /dev/zero | tr '\\0' e >&2; exit 1"),
    });
    OrvaneProcess app;
    WsPeer phone;
    ASSERT_TRUE(startPairedOnDeck(app, phone, deck));

    // `yes` through a pipe: read as it comes, all but the tail dropped.
    const qint64 before = statusKiB(app.processId(), "VmHWM");
    QElapsedTimer clock;
    clock.start();
    phone.send(Msg::run("req-yes", deck["tiles"][0]));
    auto flood = phone.next("result", 120s);
    const double seconds = clock.elapsed() / 1000.0;
    const qint64 peak = statusKiB(app.processId(), "VmHWM");
    ASSERT_TRUE(flood);
    EXPECT_EQ((*flood)["status"], "success");
    EXPECT_EQ((*flood)["message"], "y");
    std::printf("desktop peak RSS (VmHWM): %.1f MB before, %.1f MB after a shell tile wrote %lld MB in %.1f s\n",
                before / 1024.0, peak / 1024.0, kFloodBytes / 1'000'000, seconds);
    ASSERT_GT(peak, 0);
    EXPECT_LT(peak, 300 * 1024); // the unbounded output took gigabytes

    const QString cut = QStringLiteral("…");
    phone.send(Msg::run("req-line", deck["tiles"][1]));
    auto line = phone.next("result", 60s);
    ASSERT_TRUE(line);
    EXPECT_EQ((*line)["status"], "success");
    EXPECT_EQ((*line)["message"], (cut + QString(4095, u'x')).toStdString());

    phone.send(Msg::run("req-err", deck["tiles"][2]));
    auto err = phone.next("result", 60s);
    ASSERT_TRUE(err);
    EXPECT_EQ((*err)["status"], "failed");
    EXPECT_EQ((*err)["message"], (cut + QString(4095, u'e')).toStdString());

    // Tiles the desktop does not hold, named and labelled with 2 MiB each.
    const std::string huge(2 * 1024 * 1024, 'L');
    for (int i = 0; i < 4; ++i) {
        Json unknown = shellTile("tile_unknown", "true");
        unknown["label"] = huge;
        if (i == 3)
            unknown["id"] = huge;
        phone.send(Msg::run(QString("req-unknown-%1").arg(i), unknown));
        auto refused = phone.next("result", 30s);
        ASSERT_TRUE(refused);
        EXPECT_EQ((*refused)["message"], "Unknown tile");
    }

    Json saved;
    ASSERT_TRUE(waitUntil(
        [&] {
            saved = app.savedDocument();
            return saved.contains("activity") && saved["activity"].size() >= 7;
        },
        20s));
    const qint64 fileSize = QFileInfo(QDir(app.configDir).filePath("preferences.json")).size();
    std::printf("preferences.json: %lld bytes with %zu activity entries\n", fileSize, saved["activity"].size());
    EXPECT_LT(fileSize, 256 * 1024); // four 2 MiB labels and a 2 MiB id made it 10 MB
    for (const Json &entry : saved["activity"])
        for (const auto &[key, value] : entry.items()) {
            if (value.is_string()) {
                EXPECT_LE(QString::fromStdString(value.get<std::string>()).size(), 4096) << key;
            }
        }
    EXPECT_EQ(saved["activity"][0]["tileId"], (QString(4095, u'L') + cut).toStdString());
    EXPECT_EQ(saved["activity"][0]["tileLabel"], (QString(4095, u'L') + cut).toStdString());
    EXPECT_EQ(saved["activity"][4]["message"], (cut + QString(4095, u'e')).toStdString());

    // Still answering.
    phone.send(Msg::ping());
    EXPECT_TRUE(phone.next("pong"));
}
