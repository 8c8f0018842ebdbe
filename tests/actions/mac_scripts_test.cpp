// The AppleScript texts of the hotkey, Spotify, Discord and Zoom kinds, and how
// their answers become outcomes.
#include "executor_fixture.h"

namespace orvane {
namespace {

using T = ActionType;
const QString osa = QStringLiteral("osascript");
// The trailing space lets the rows append a command directly.
const QString events = QStringLiteral("tell application \"System Events\" to ");

// The one script the run passed to osascript -e.
QString onlyScript(const RecordingProcessRunner &runner)
{
    // The size tests come first, so the indexing after them can't run past the end. Any other
    // shape of call yields a marker text that matches no expected script, so the comparison fails
    // with a readable message instead of a crash.
    if (runner.calls().size() != 1 || runner.calls()[0].program != osa || runner.calls()[0].args.size() != 2
        || runner.calls()[0].args[0] != QLatin1String("-e"))
        return QStringLiteral("<not one osascript -e call>");
    return runner.calls()[0].args[1];
}

// One action and the exact AppleScript it must produce. Outcomes are left to AnswerCase further
// down.
struct ScriptCase {
    const char *name;
    ActionType kind;
    Json config;
    // The text after -e, compared character by character, so indentation and line ends count.
    QString script;
};

// Makes GoogleTest print the row name rather than the bytes of the struct.
void PrintTo(const ScriptCase &c, std::ostream *os) { *os << c.name; }

class MacScripts : public MacExecutorTest, public ::testing::WithParamInterface<ScriptCase> {};

// Runs the action once with the runner's default answer and ignores the outcome, so a failure here
// points to the script text alone.
TEST_P(MacScripts, SendsTheScript)
{
    run(GetParam().kind, GetParam().config);
    EXPECT_EQ(onlyScript(*runner), GetParam().script);
}

QString discordScript(const QString &keystroke)
{
    // The leading spaces and the four spaces after the last newline are part of the expected text.
    // Tidying them here would break the comparison.
    return "      if application \"Discord\" is running then\n"
           "        tell application \"Discord\" to activate\n"
           "        delay 0.1\n"
           "        tell application \"System Events\" to tell process \"Discord\"\n"
           "          "
        + keystroke
        + "\n"
          "        end tell\n"
          "        return \"success\"\n"
          "      else\n"
          "        return \"Discord is not running\"\n"
          "      end if\n"
          "    ";
}

// Same frame as discordScript(), but two names are in play: the application and process are called
// "zoom.us", while the answer for the user says "Zoom is not running".
QString zoomScript(const QString &keystroke)
{
    return "      if application \"zoom.us\" is running then\n"
           "        tell application \"zoom.us\" to activate\n"
           "        delay 0.1\n"
           "        tell application \"System Events\" to tell process \"zoom.us\"\n"
           "          "
        + keystroke
        + "\n"
          "        end tell\n"
          "        return \"success\"\n"
          "      else\n"
          "        return \"Zoom is not running\"\n"
          "      end if\n"
          "    ";
}

// The body goes on a line of its own without indentation, so spotify("play") gives three lines in
// all.
QString spotify(const QString &body) { return "tell application \"Spotify\"\n" + body + "\nend tell"; }

// The key is trimmed and lower-cased first: " Escape " becomes key code 53 and "K" becomes "k".
// Named keys turn into a key code or an AppleScript word, others into a quoted character with
// quotes and backslashes escaped. Modifiers follow the fixed order command, shift, option,
// control, and without any the using clause is left out. Just a real JSON true switches one on, so
// the text "true" and the number 1 are ignored. A key given as the number 7 is used as "7".
INSTANTIATE_TEST_SUITE_P(
    Hotkey, MacScripts,
    ::testing::Values(
        ScriptCase{"escapeTrimmedWithCommand",
                   T::hotkey,
                   {{"hotkeyKey", " Escape "}, {"hotkeyCmd", true}},
                   events + "key code 53 using {command down}"},
        ScriptCase{
            "allFourModifiersInOrder",
            T::hotkey,
            {{"hotkeyKey", "K"}, {"hotkeyCmd", true}, {"hotkeyShift", true}, {"hotkeyOpt", true}, {"hotkeyCtrl", true}},
            events + "keystroke \"k\" using {command down, shift down, option down, control down}"},
        ScriptCase{"textTrueIsNotABoolean",
                   T::hotkey,
                   {{"hotkeyKey", "a"}, {"hotkeyCmd", "true"}, {"hotkeyShift", 1}},
                   events + "keystroke \"a\""},
        ScriptCase{"space", T::hotkey, {{"hotkeyKey", "space"}}, events + "keystroke space"},
        ScriptCase{"return", T::hotkey, {{"hotkeyKey", "return"}}, events + "keystroke return"},
        ScriptCase{"enter",
                   T::hotkey,
                   {{"hotkeyKey", "Enter"}, {"hotkeyOpt", true}},
                   events + "keystroke return using {option down}"},
        ScriptCase{"tab", T::hotkey, {{"hotkeyKey", "tab"}}, events + "keystroke tab"},
        ScriptCase{"esc", T::hotkey, {{"hotkeyKey", "esc"}}, events + "key code 53"},
        ScriptCase{"up", T::hotkey, {{"hotkeyKey", "up"}}, events + "key code 126"},
        ScriptCase{"down", T::hotkey, {{"hotkeyKey", "down"}}, events + "key code 125"},
        ScriptCase{"left", T::hotkey, {{"hotkeyKey", "left"}}, events + "key code 123"},
        ScriptCase{"right",
                   T::hotkey,
                   {{"hotkeyKey", "right"}, {"hotkeyCtrl", true}},
                   events + "key code 124 using {control down}"},
        ScriptCase{"backspace", T::hotkey, {{"hotkeyKey", "backspace"}}, events + "key code 51"},
        ScriptCase{"delete", T::hotkey, {{"hotkeyKey", "delete"}}, events + "key code 51"},
        ScriptCase{"quoteAndBackslashAreEscaped", T::hotkey, {{"hotkeyKey", "\""}}, events + "keystroke \"\\\"\""},
        ScriptCase{"backslash",
                   T::hotkey,
                   {{"hotkeyKey", "\\"}, {"hotkeyShift", true}},
                   events + "keystroke \"\\\\\" using {shift down}"},
        ScriptCase{"numberKeyByTextForm", T::hotkey, {{"hotkeyKey", 7}}, events + "keystroke \"7\""}),
    [](const auto &row) { return std::string(row.param.name); });

// Most words pass through unchanged, but next and previous need "track" added, and the volume
// words become a step of 10 from the current level. In playUri a quote or backslash must be
// escaped, so a"b\c is sent as a\"b\\c; a bare quote would end the AppleScript string early and
// turn the rest into code.
INSTANTIATE_TEST_SUITE_P(
    Spotify, MacScripts,
    ::testing::Values(ScriptCase{"play", T::spotify, {{"spotifyCommand", "play"}}, spotify("play")},
                      ScriptCase{"pause", T::spotify, {{"spotifyCommand", "pause"}}, spotify("pause")},
                      ScriptCase{"playpause", T::spotify, {{"spotifyCommand", "playpause"}}, spotify("playpause")},
                      ScriptCase{"next", T::spotify, {{"spotifyCommand", "next"}}, spotify("next track")},
                      ScriptCase{"previous", T::spotify, {{"spotifyCommand", "previous"}}, spotify("previous track")},
                      ScriptCase{"volumeUp",
                                 T::spotify,
                                 {{"spotifyCommand", "volumeUp"}},
                                 spotify("set sound volume to (sound volume + 10)")},
                      ScriptCase{"volumeDown",
                                 T::spotify,
                                 {{"spotifyCommand", "volumeDown"}},
                                 spotify("set sound volume to (sound volume - 10)")},
                      ScriptCase{"playUriEscaped",
                                 T::spotify,
                                 {{"spotifyCommand", "playUri"}, {"spotifyUri", "spotify:a\"b\\c"}},
                                 spotify("play track \"spotify:a\\\"b\\\\c\"")}),
    [](const auto &row) { return std::string(row.param.name); });

// The first Discord row and the first Zoom row have no command word and pin the default, which is
// mute in both apps but with different keys, m and a. Modifiers vary by command: the overlay uses
// shift alone and leaving a meeting uses command alone.
INSTANTIATE_TEST_SUITE_P(
    CallApps, MacScripts,
    ::testing::Values(ScriptCase{"discordDefaultMutes", T::discord, Json::object(),
                                 discordScript("keystroke \"m\" using {command down, shift down}")},
                      ScriptCase{"discordDeafen",
                                 T::discord,
                                 {{"discordCommand", "deafen"}},
                                 discordScript("keystroke \"d\" using {command down, shift down}")},
                      ScriptCase{"discordOverlay",
                                 T::discord,
                                 {{"discordCommand", "toggleOverlay"}},
                                 discordScript("keystroke \"`\" using {shift down}")},
                      ScriptCase{"zoomDefaultMutes", T::zoom, Json::object(),
                                 zoomScript("keystroke \"a\" using {command down, shift down}")},
                      ScriptCase{"zoomVideo",
                                 T::zoom,
                                 {{"zoomCommand", "toggleVideo"}},
                                 zoomScript("keystroke \"v\" using {command down, shift down}")},
                      ScriptCase{"zoomShare",
                                 T::zoom,
                                 {{"zoomCommand", "shareScreen"}},
                                 zoomScript("keystroke \"s\" using {command down, shift down}")},
                      ScriptCase{"zoomLeave",
                                 T::zoom,
                                 {{"zoomCommand", "leaveMeeting"}},
                                 zoomScript("keystroke \"w\" using {command down}")}),
    [](const auto &row) { return std::string(row.param.name); });

// One osascript answer and the outcome it must lead to. There is no config, so the default command
// of the kind is used; the reading of the answer is what counts here.
struct AnswerCase {
    const char *name;
    ActionType kind;
    // Exit code, standard output and standard error, in that order.
    CannedResult answer;
    ActionOutcome outcome;
};

void PrintTo(const AnswerCase &c, std::ostream *os) { *os << c.name; }

class CallAppAnswers : public MacExecutorTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(CallAppAnswers, BecomeOutcomes)
{
    // Set without arguments, so it applies whatever script the action sends.
    runner->answer(osa, GetParam().answer);
    EXPECT_EQ(run(GetParam().kind), GetParam().outcome);
}

// Success needs both exit 0 and the trimmed output "success": " success " passes, while "success"
// with exit 1 is a failure that shows that very word. Otherwise the trimmed output becomes the
// message. If there is none, a fixed text is used and standard error is not quoted, so "execution
// error" ends as "Failed to control Discord".
INSTANTIATE_TEST_SUITE_P(
    DiscordAndZoom, CallAppAnswers,
    ::testing::Values(
        AnswerCase{"discordSuccess", T::discord, {0, "success\n", {}}, ok("Discord: executed action")},
        AnswerCase{"discordNotRunning", T::discord, {0, "Discord is not running\n", {}}, bad("Discord is not running")},
        AnswerCase{"discordSilentFailure", T::discord, {1, {}, "execution error"}, bad("Failed to control Discord")},
        AnswerCase{"discordSuccessTextButErrorExit", T::discord, {1, "success", {}}, bad("success")},
        AnswerCase{"zoomSuccess", T::zoom, {0, " success ", {}}, ok("Zoom: executed action")},
        AnswerCase{"zoomNotRunning", T::zoom, {0, "Zoom is not running", {}}, bad("Zoom is not running")},
        AnswerCase{"zoomNoOutput", T::zoom, {0, {}, {}}, bad("Failed to control Zoom")}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace orvane
