// Media keys: which player is chosen and what it is sent (mac and linux sets).
#include "executor_fixture.h"

namespace orvane {
namespace {

using T = ActionType;
const QString osa = QStringLiteral("osascript");

RecordedCall script(const QString &text) { return call(osa, {QStringLiteral("-e"), text}); }
// The question put to each player before it is sent anything. Asking this way doesn't launch the
// app, whereas a tell block would.
RecordedCall isRunning(const QString &player) { return script("application \"" + player + "\" is running"); }

struct MediaCase {
    const char *name;
    Json config;
    QStringList running; // players answering "true"
    // Includes the questions as well as the final command, so the rows also fix how many players
    // are asked.
    QList<RecordedCall> calls;
    ActionOutcome outcome;
};

void PrintTo(const MediaCase &c, std::ostream *os) { *os << c.name; }

class MacMedia : public MacExecutorTest, public ::testing::WithParamInterface<MediaCase> {};

// Music is asked before Spotify and the asking stops at the first "true". With both running,
// Spotify is not even asked.
TEST_P(MacMedia, AsksMusicThenSpotifyAndTalksToTheFirstRunning)
{
    // The answer is tied to the exact arguments, so one player can say "true" while the other
    // keeps the runner's default answer, which counts as not running.
    for (const QString &player : GetParam().running)
        runner->answer(osa, {"-e", "application \"" + player + "\" is running"}, {0, "true\n", {}});
    EXPECT_EQ(run(T::media, GetParam().config), GetParam().outcome);
    EXPECT_EQ(runner->calls(), GetParam().calls);
}

// An unknown word such as "stop" falls back to playpause. With no player running nothing is sent,
// and the outcome is a plain "Toggled play / pause" even though the command was next.
INSTANTIATE_TEST_SUITE_P(
    Players, MacMedia,
    ::testing::Values(
        MediaCase{"nextOnSpotifyOnly",
                  {{"mediaCommand", "next"}},
                  {"Spotify"},
                  {isRunning("Music"), isRunning("Spotify"), script("tell application \"Spotify\" to next track")},
                  ok("Skipped to next track in Spotify")},
        MediaCase{"previousOnMusicFirst",
                  {{"mediaCommand", "previous"}},
                  {"Music", "Spotify"},
                  {isRunning("Music"), script("tell application \"Music\" to previous track")},
                  ok("Previous track in Music")},
        MediaCase{"defaultPlayPause",
                  Json::object(),
                  {"Music"},
                  {isRunning("Music"), script("tell application \"Music\" to playpause")},
                  ok("Toggled play / pause in Music")},
        MediaCase{"unknownWordPlaysOrPauses",
                  {{"mediaCommand", "stop"}},
                  {"Spotify"},
                  {isRunning("Music"), isRunning("Spotify"), script("tell application \"Spotify\" to playpause")},
                  ok("Toggled play / pause in Spotify")},
        MediaCase{"nothingRunningSendsNothing",
                  {{"mediaCommand", "next"}},
                  {},
                  {isRunning("Music"), isRunning("Spotify")},
                  ok("Toggled play / pause")}),
    [](const auto &row) { return std::string(row.param.name); });

// The question must be answered "true", here without a newline, but the exit code and error text
// of the command itself don't change the outcome.
TEST_F(MacExecutorTest, MediaIgnoresThePlayersExitCode)
{
    runner->answer(osa, {"-e", "application \"Music\" is running"}, {0, "true", {}});
    runner->answer(osa, {"-e", "tell application \"Music\" to next track"}, {1, {}, "oops"});
    EXPECT_EQ(run(T::media, {{"mediaCommand", "next"}}), ok("Skipped to next track in Music"));
}

TEST_F(LinuxExecutorTest, MediaUsesTheFirstListedPlayer)
{
    const QString pc = QStringLiteral("playerctl");
    // Two players are listed and the first line, vlc, must be chosen. This answer stays in force
    // for the later runs until it is replaced.
    runner->answer(pc, {"-l"}, {0, "vlc\nspotify\n", {}});
    EXPECT_EQ(run(T::media, {{"mediaCommand", "previous"}}), ok("Previous track in vlc"));
    EXPECT_EQ(runner->calls(), QList<RecordedCall>({call(pc, {"-l"}), call(pc, {"--player=vlc", "previous"})}));

    runner->clearCalls();
    run(T::media, {{"mediaCommand", "next"}});
    run(T::media);
    // Each run makes two calls, the listing and then the command, so the commands sit at positions
    // 1 and 3. Using mid() gives an empty list instead of a bad index if a call is absent.
    EXPECT_EQ(runner->calls().mid(1, 1), QList<RecordedCall>({call(pc, {"--player=vlc", "next"})}));
    EXPECT_EQ(runner->calls().mid(3, 1), QList<RecordedCall>({call(pc, {"--player=vlc", "play-pause"})}));

    runner->clearCalls();
    // A failed listing is treated as having no player, so no command follows and the outcome is
    // still a success.
    runner->answer(pc, {"-l"}, {1, {}, "No players found"});
    EXPECT_EQ(run(T::media, {{"mediaCommand", "next"}}), ok("Toggled play / pause"));
    EXPECT_EQ(runner->calls(), QList<RecordedCall>({call(pc, {"-l"})}));

    // A missing playerctl is the one case here that fails, and the message names the package to
    // install.
    runner->setMissing(pc);
    EXPECT_EQ(run(T::media), bad("Missing program: playerctl (install the playerctl package)"));
}

} // namespace
} // namespace orvane
