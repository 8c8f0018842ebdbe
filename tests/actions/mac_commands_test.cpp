// The mac command set: for every kind and command word, the exact program,
// arguments and standard input, and the outcome when the programs succeed, fail
// with an error text, or fail saying nothing.
#include "executor_fixture.h"

namespace orvane {
namespace {

// Answers are looked up by program, so this has to be the exact name the executor starts. The
// tests below use it both in the expected calls and when they give osascript an answer of its own.
const QString osa = QStringLiteral("osascript");
// Ends with a space, so a command can be appended directly: events + "sleep" gives a complete
// one-line tell statement. The dictation row can't use it, because it sends several statements and
// needs the block form with end tell.
const QString events = QStringLiteral("tell application \"System Events\" to ");

// Builds the expected osascript call with two arguments, -e and the whole text. A script of
// several lines, such as the one for muteMic, is still a single argument with newlines inside it,
// not one -e per line.
RecordedCall script(const QString &text) { return call(osa, {QStringLiteral("-e"), text}); }

// One row of the table: an action, the calls it must make and its outcome under three sets of
// answers. There is a single call list because the calls must be the same whether the programs
// succeed or fail.
struct KindCase {
    // Also becomes the GoogleTest parameter name, so it must be unique in the table and made of
    // plain letters and digits.
    const char *name;
    ActionType kind;
    // Json::object() stands for a tile without settings, which is how the rows pin the defaults: a
    // systemAction with no command sleeps, and a spotify action with no command sends playpause.
    Json config;
    // Order counts, and standard input is compared too: the snippet row expects pbcopy to receive
    // the UTF-8 bytes before the paste keystroke is sent. An empty list means the action must be
    // settled without starting a program.
    QList<RecordedCall> calls;
    ActionOutcome whenOk;      // every call exits 0 with `output` on standard output
    ActionOutcome whenFailing; // every call exits 1 with "boom" on standard error (and `output`)
    ActionOutcome whenSilent;  // every call exits 1 and prints nothing
    // Used in the first two passes but not in the silent one. It defaults to empty, so just the
    // rows whose outcome depends on what the program prints (shell and muteMic) have to set it.
    QString output = {};
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the raw bytes of the struct instead of the row name.
void PrintTo(const KindCase &c, std::ostream *os) { *os << c.name; }

using T = ActionType;

// Rows fall into three groups. Launchers and system commands turn exit 1 into a failure; volume,
// brightness, dictation, timer, camera and snippet report success whatever the exit code; and rows
// with no calls give the same outcome in all three passes, since no answer can reach them. When
// adding a row, decide first which group the action belongs to, as that fixes whenFailing and
// whenSilent.
QList<KindCase> kindCases()
{
    // Some expected texts are derived. A URL label drops the scheme and one trailing slash, so
    // "example.com//" becomes "example.com/". A shell success shows the last non-empty line,
    // "second" from "first\nsecond\n\n". The snippet length counts UTF-16 units: "Grüße" is 5, the
    // space 1 and the emoji 2, which makes 8. The muteMic answer " muted\n" is trimmed before it
    // joins the message, and an empty answer leaves "Microphone " with its trailing space. Command
    // words are case-sensitive, so "muteMIC" is unknown to Zoom.
    return {
        {"openApp",
         T::openApp,
         {{"appName", "Safari"}},
         {call("open", {"-a", "Safari"})},
         ok("Launched Safari"),
         bad("Couldn’t open Safari"),
         bad("Couldn’t open Safari")},
        {"openAppWithoutName",
         T::openApp,
         Json::object(),
         {call("open", {"-a", ""})},
         ok("Launched "),
         bad("Couldn’t open "),
         bad("Couldn’t open ")},
        {"openUrl",
         T::openUrl,
         {{"url", "https://example.com/"}},
         {call("open", {"https://example.com/"})},
         ok("Opened example.com"),
         bad("Couldn’t open URL"),
         bad("Couldn’t open URL")},
        {"meetingHttp",
         T::meeting,
         {{"url", "http://meet.example/abc/"}},
         {call("open", {"http://meet.example/abc/"})},
         ok("Opened meet.example/abc"),
         bad("Couldn’t open URL"),
         bad("Couldn’t open URL")},
        {"openUrlNoScheme",
         T::openUrl,
         {{"url", "example.com//"}},
         {call("open", {"example.com//"})},
         ok("Opened example.com/"),
         bad("Couldn’t open URL"),
         bad("Couldn’t open URL")},
        {"shortcut",
         T::shortcut,
         {{"shortcutName", "Focus"}},
         {call("shortcuts", {"run", "--", "Focus"})},
         ok("Ran Shortcut “Focus”"),
         bad("Shortcut “Focus” not found"),
         bad("Shortcut “Focus” not found")},
        {"shell",
         T::shell,
         {{"command", "ls ~"}},
         {call("/bin/zsh", {"-c", "--", "ls ~"})},
         ok("second"),
         bad("boom"),
         bad("Exit 1"),
         "first\nsecond\n\n"},
        {"snippet",
         T::snippet,
         {{"text", "Grüße 👋"}},
         {call("pbcopy", {}, QByteArray("Grüße 👋")), script(events + "keystroke \"v\" using command down")},
         ok("Pasted 8 characters"),
         ok("Pasted 8 characters"),
         ok("Pasted 8 characters")},
        {"volumeUp",
         T::volumeUp,
         Json::object(),
         {script("set volume output volume ((output volume of (get volume settings)) + 10)")},
         ok("Volume +10%"),
         ok("Volume +10%"),
         ok("Volume +10%")},
        {"volumeDown",
         T::volumeDown,
         Json::object(),
         {script("set volume output volume ((output volume of (get volume settings)) - 10)")},
         ok("Volume -10%"),
         ok("Volume -10%"),
         ok("Volume -10%")},
        {"muteSystem",
         T::muteSystem,
         Json::object(),
         {script("set volume output muted not (output muted of (get volume settings))")},
         ok("Toggled system mute"),
         ok("Toggled system mute"),
         ok("Toggled system mute")},
        {"muteMic",
         T::muteMic,
         Json::object(),
         {script("set cur to input volume of (get volume settings)\nif cur > 0 then\n  set volume input volume 0\n"
                 "  return \"muted\"\nelse\n  set volume input volume 75\n  return \"unmuted\"\nend if")},
         ok("Microphone muted"),
         ok("Microphone muted"),
         ok("Microphone "),
         " muted\n"},
        {"toggleCamera",
         T::toggleCamera,
         Json::object(),
         {call("open", {"-a", "Photo Booth"})},
         ok("Launched Camera (Photo Booth)"),
         ok("Launched Camera (Photo Booth)"),
         ok("Launched Camera (Photo Booth)")},
        {"brightnessUp",
         T::brightnessUp,
         Json::object(),
         {script(events + "key code 144")},
         ok("Brightness Up"),
         ok("Brightness Up"),
         ok("Brightness Up")},
        {"brightnessDown",
         T::brightnessDown,
         Json::object(),
         {script(events + "key code 145")},
         ok("Brightness Down"),
         ok("Brightness Down"),
         ok("Brightness Down")},
        {"kbBrightnessUp",
         T::kbBrightnessUp,
         Json::object(),
         {script(events + "key code 97")},
         ok("KB Brightness Up"),
         ok("KB Brightness Up"),
         ok("KB Brightness Up")},
        {"kbBrightnessDown",
         T::kbBrightnessDown,
         Json::object(),
         {script(events + "key code 96")},
         ok("KB Brightness Down"),
         ok("KB Brightness Down"),
         ok("KB Brightness Down")},
        {"dictation",
         T::dictation,
         Json::object(),
         {script("tell application \"System Events\"\nkey code 63\ndelay 0.1\nkey code 63\nend tell")},
         ok("Triggered Dictation"),
         ok("Triggered Dictation"),
         ok("Triggered Dictation")},
        {"timer",
         T::timer,
         {{"minutes", 5}},
         {call("open", {"-a", "Clock"})},
         ok("Opened Clock app for Timer"),
         ok("Opened Clock app for Timer"),
         ok("Opened Clock app for Timer")},
        {"switchPage",
         T::switchPage,
         {{"targetDeckId", "deck_1"}},
         {},
         ok("Switched deck page"),
         ok("Switched deck page"),
         ok("Switched deck page")},
        {"statCpu", T::statCpu, Json::object(), {}, ok("Live data tile"), ok("Live data tile"), ok("Live data tile")},
        {"statBattery",
         T::statBattery,
         Json::object(),
         {},
         ok("Live data tile"),
         ok("Live data tile"),
         ok("Live data tile")},
        {"sleep",
         T::systemAction,
         {{"systemCommand", "sleep"}},
         {script(events + "sleep")},
         ok("Executed sleep"),
         bad("Failed: boom"),
         bad("Failed: ")},
        {"systemDefaultIsSleep",
         T::systemAction,
         Json::object(),
         {script(events + "sleep")},
         ok("Executed sleep"),
         bad("Failed: boom"),
         bad("Failed: ")},
        {"lock",
         T::systemAction,
         {{"systemCommand", "lock"}},
         {call("pmset", {"displaysleepnow"})},
         ok("Locked screen"),
         bad("Failed to lock screen"),
         bad("Failed to lock screen")},
        {"emptyTrash",
         T::systemAction,
         {{"systemCommand", "emptyTrash"}},
         {script("tell application \"Finder\" to empty trash")},
         ok("Executed emptyTrash"),
         bad("Failed: boom"),
         bad("Failed: ")},
        {"screensaver",
         T::systemAction,
         {{"systemCommand", "screensaver"}},
         {call("open", {"-a", "ScreenSaverEngine"})},
         ok("Started screen saver"),
         bad("Failed to start screen saver"),
         bad("Failed to start screen saver")},
        {"toggleDarkMode",
         T::systemAction,
         {{"systemCommand", "toggleDarkMode"}},
         {script(events + "tell appearance preferences to set dark mode to not dark mode")},
         ok("Executed toggleDarkMode"),
         bad("Failed: boom"),
         bad("Failed: ")},
        {"logout",
         T::systemAction,
         {{"systemCommand", "logout"}},
         {script(events + "log out")},
         ok("Executed logout"),
         bad("Failed: boom"),
         bad("Failed: ")},
        {"restart",
         T::systemAction,
         {{"systemCommand", "restart"}},
         {script(events + "restart")},
         ok("Executed restart"),
         bad("Failed: boom"),
         bad("Failed: ")},
        {"shutdown",
         T::systemAction,
         {{"systemCommand", "shutdown"}},
         {script(events + "shut down")},
         ok("Executed shutdown"),
         bad("Failed: boom"),
         bad("Failed: ")},
        {"unknownSystemCommand",
         T::systemAction,
         {{"systemCommand", "reboot"}},
         {},
         bad("Unknown system command: reboot"),
         bad("Unknown system command: reboot"),
         bad("Unknown system command: reboot")},
        {"hotkeyDefault",
         T::hotkey,
         {{"hotkeyKey", "c"}, {"hotkeyCmd", true}},
         {script(events + "keystroke \"c\" using {command down}")},
         ok("Triggered hotkey"),
         bad("Failed to run hotkey: boom"),
         bad("Failed to run hotkey: ")},
        {"hotkeyNoKey",
         T::hotkey,
         {{"hotkeyKey", "  "}, {"hotkeyCmd", true}},
         {},
         bad("No key specified"),
         bad("No key specified"),
         bad("No key specified")},
        {"spotifyDefault",
         T::spotify,
         Json::object(),
         {script("tell application \"Spotify\"\nplaypause\nend tell")},
         ok("Spotify command executed"),
         bad("Spotify error: boom"),
         bad("Spotify error: ")},
        {"spotifyUnknown",
         T::spotify,
         {{"spotifyCommand", "shuffle"}},
         {},
         bad("Unknown Spotify command: shuffle"),
         bad("Unknown Spotify command: shuffle"),
         bad("Unknown Spotify command: shuffle")},
        {"spotifyEmptyUri",
         T::spotify,
         {{"spotifyCommand", "playUri"}},
         {},
         bad("Spotify URI is empty"),
         bad("Spotify URI is empty"),
         bad("Spotify URI is empty")},
        {"discordUnknown",
         T::discord,
         {{"discordCommand", "ban"}},
         {},
         bad("Unknown Discord command"),
         bad("Unknown Discord command"),
         bad("Unknown Discord command")},
        {"zoomUnknown",
         T::zoom,
         {{"zoomCommand", "muteMIC"}},
         {},
         bad("Unknown Zoom command"),
         bad("Unknown Zoom command"),
         bad("Unknown Zoom command")},
    };
}

// Combines the mac fixture, which supplies run(), runner and executor, with one table row per
// test.
class MacKinds : public MacExecutorTest, public ::testing::WithParamInterface<KindCase> {
protected:
    // Gives the same result to each program named in the table, whatever its arguments. Calling it
    // again replaces the earlier answers, which is how one test moves from success to failure.
    void answerAll(int exitCode, const QString &out, const QString &err)
    {
        // A row that starts another program needs that program added here. One without an answer
        // counts as successful, as the screenshot test further down shows, so the failing passes
        // would not really fail for it.
        for (const char *program : {"open", "osascript", "shortcuts", "/bin/zsh", "pbcopy", "pmset"})
            runner->answer(QString::fromLatin1(program), {exitCode, out, err});
    }
};

// Runs one action three times on the same fixture object, so state kept by the executor, such as
// the camera flag, carries over from pass to pass. The expected texts must therefore not depend on
// an earlier run.
TEST_P(MacKinds, IssuesTheProgramsAndReadsTheirAnswers)
{
    const KindCase &c = GetParam();

    // First pass: exit 0 with the row's output and nothing on standard error.
    answerAll(0, c.output, {});
    EXPECT_EQ(run(c.kind, c.config), c.whenOk);
    EXPECT_EQ(runner->calls(), c.calls);

    // The runner keeps adding to its call list, so without this the next comparison would also see
    // the calls of the pass before.
    runner->clearCalls();
    // The output stays in place while standard error is filled, so the shell row proves that the
    // error text wins over "second". The newline after boom checks trimming, because the expected
    // messages end in "boom".
    answerAll(1, c.output, QStringLiteral("boom\n"));
    EXPECT_EQ(run(c.kind, c.config), c.whenFailing);
    // The same calls are expected after a failure. For snippet this means the paste keystroke is
    // still sent although pbcopy exited with 1.
    EXPECT_EQ(runner->calls(), c.calls);

    runner->clearCalls();
    // With both streams empty the messages have nothing to quote: shell falls back to "Exit 1",
    // while sleep ends in "Failed: " with nothing after the space.
    answerAll(1, {}, {});
    EXPECT_EQ(run(c.kind, c.config), c.whenSilent);
    EXPECT_EQ(runner->calls(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, MacKinds, ::testing::ValuesIn(kindCases()),
                         [](const auto &row) { return std::string(row.param.name); });

// Failing to start is a different case from exiting with an error. volumeUp ignores exit 1 in the
// table above, yet here it must report a failure, and openApp gives the general "Execution error"
// text instead of its own "Couldn’t open Notes".
TEST_F(MacExecutorTest, AProgramThatCannotStartEndsInAnExecutionError)
{
    runner->setStartError(osa, QStringLiteral("Permission denied"));
    EXPECT_EQ(run(T::volumeUp), bad("Execution error: Permission denied"));

    // A missing program takes the same path as a start error; the runner supplies the text "No
    // such program: open" that follows the prefix.
    runner->setMissing(QStringLiteral("open"));
    EXPECT_EQ(run(T::openApp, {{"appName", "Notes"}}), bad("Execution error: No such program: open"));
}

// The script itself toggles the input volume and returns the word for the new state. The executor
// has to read that word, trimmed of its newline, both for the message and for env().micMuted.
TEST_F(MacExecutorTest, MicrophoneAnswerSetsTheMutedFlag)
{
    runner->queue(osa, {0, QStringLiteral("muted\n"), {}});
    run(T::muteMic);
    EXPECT_TRUE(executor->env().micMuted);

    // The second answer must clear the flag again. "unmuted" contains "muted", so a test for the
    // substring alone would leave the flag set.
    runner->queue(osa, {0, QStringLiteral("unmuted\n"), {}});
    EXPECT_EQ(run(T::muteMic), ok("Microphone unmuted"));
    EXPECT_FALSE(executor->env().micMuted);
}

// Unlike the microphone flag, this one has no answer to read. It starts as true and is inverted by
// each run, so the two runs here give false and then true.
TEST_F(MacExecutorTest, CameraFlagFlipsOnEveryRun)
{
    EXPECT_TRUE(executor->env().cameraOn);
    // Exit 1 is deliberate: the flag must flip even when Photo Booth could not be opened, in line
    // with the table row that reports success regardless.
    runner->answer(QStringLiteral("open"), {1, {}, QStringLiteral("no Photo Booth")});
    run(T::toggleCamera);
    EXPECT_FALSE(executor->env().cameraOn);
    run(T::toggleCamera);
    EXPECT_TRUE(executor->env().cameraOn);
}

TEST_F(MacExecutorTest, ScreenshotGoesToTheDesktopWithATimeStampedName)
{
    // HOME is shared by the whole test process, so the old value is kept and put back right after
    // the run. That happens before the ASSERT lines, which leave the function on failure and would
    // otherwise leak /Users/ann into later tests.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", "/Users/ann");
    const ActionOutcome outcome = run(T::screenshot);
    qputenv("HOME", oldHome);

    EXPECT_EQ(outcome, ok("Screenshot saved to Desktop"));
    ASSERT_EQ(runner->calls().size(), 1);
    const RecordedCall &c = runner->calls().first();
    EXPECT_EQ(c.program, "screencapture");
    // Guards the args.first() below, which must not be called on an empty list.
    ASSERT_EQ(c.args.size(), 1);
    // The time is checked by shape, not value, so the test doesn't depend on the clock. Hours,
    // minutes and seconds are joined with dashes, as in T09-05-07, and the anchors at both ends
    // rule out extra path parts.
    EXPECT_TRUE(QRegularExpression(R"(^/Users/ann/Desktop/Screenshot_\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d\.png$)")
                    .match(c.args.first())
                    .hasMatch())
        << c.args.first().toStdString();

    // HOME is already restored here, so this second run checks just the outcome and not the path.
    runner->answer(QStringLiteral("screencapture"), {1, {}, {}});
    EXPECT_EQ(run(T::screenshot), bad("Screenshot failed"));
}

// One action both starts and stops, depending on whether a recording is under way. The two runs
// must therefore stay in this order on the same executor.
TEST_F(MacExecutorTest, RecordingStartsThenStopsWithAnInterrupt)
{
    EXPECT_EQ(run(T::toggleRecording), ok("Recording started"));
    // Exactly two calls, the recorder and then the beep. The assertion also protects the indexing
    // that follows.
    ASSERT_EQ(runner->calls().size(), 2);
    const RecordedCall &start = runner->calls()[0];
    EXPECT_EQ(start.program, "screencapture");
    // The recorder has to outlive the run that starts it, so it is expected as a long-running call
    // rather than one the executor waits for.
    EXPECT_TRUE(start.longRunning);
    ASSERT_EQ(start.args.size(), 4);
    EXPECT_EQ(start.args.mid(0, 3), QStringList({"-v", "-g", "-k"}));
    EXPECT_TRUE(QRegularExpression(R"(/Desktop/Recording_\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d\.mp4$)")
                    .match(start.args[3])
                    .hasMatch());
    EXPECT_EQ(runner->calls()[1], script("beep"));
    EXPECT_TRUE(executor->env().recording);
    EXPECT_TRUE(executor->hasRecorder());
    EXPECT_EQ(runner->interrupts(), 0);

    // Cleared so that the second run's calls can be compared as a whole list.
    runner->clearCalls();
    EXPECT_EQ(run(T::toggleRecording), ok("Recording stopped"));
    // Stopping interrupts the running recorder and starts no second screencapture, which is why
    // the beep is the sole call recorded below.
    EXPECT_EQ(runner->interrupts(), 1);
    EXPECT_EQ(runner->calls(), QList<RecordedCall>({script("beep")}));
    EXPECT_FALSE(executor->env().recording);
    EXPECT_FALSE(executor->hasRecorder());
}

// If the flag or the recorder were left set after a failed start, the next press would be taken as
// a stop for a recording that never began.
TEST_F(MacExecutorTest, RecorderThatCannotStartLeavesRecordingOff)
{
    runner->setMissing(QStringLiteral("screencapture"));
    EXPECT_EQ(run(T::toggleRecording), bad("Execution error: No such program: screencapture"));
    EXPECT_FALSE(executor->env().recording);
    EXPECT_FALSE(executor->hasRecorder());
}

// Tells three refusals apart from a failure of open itself. Each refusal must come before any
// program is started.
TEST_F(MacExecutorTest, OpenFolderChecksTheDirectoryFirst)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("notes.txt")));
    // The file has to exist on disk, because the point is that an existing path which is not a
    // directory is still refused.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    struct Case {
        Json config;
        ActionOutcome outcome;
    };
    // A missing folderPath and an empty one give the same message. The file and the path that was
    // never created share the other one.
    const QList<Case> refused = {
        {Json::object(), bad("Folder path is empty")},
        {{{"folderPath", ""}}, bad("Folder path is empty")},
        {{{"folderPath", toStd(file.fileName())}}, bad("Directory does not exist")},
        {{{"folderPath", toStd(dir.filePath(QStringLiteral("gone")))}}, bad("Directory does not exist")},
    };
    for (const Case &c : refused)
        EXPECT_EQ(run(T::openFolder, c.config), c.outcome) << c.config.dump();
    // Checked once after the loop: the list was not cleared in between, so it covers all four
    // refusals.
    EXPECT_TRUE(runner->calls().isEmpty());

    const Json config = {{"folderPath", toStd(dir.path())}};
    EXPECT_EQ(run(T::openFolder, config), ok("Opened folder " + dir.path()));
    EXPECT_EQ(runner->calls(), QList<RecordedCall>({call("open", {dir.path()})}));

    // The directory is still there, so this failure can come from the exit code alone, and it has
    // its own message.
    runner->answer(QStringLiteral("open"), {1, {}, {}});
    EXPECT_EQ(run(T::openFolder, config), bad("Could not open folder"));
}

// Values typed by the user may start with a dash, and the started program would read them as
// options. Each program needs its own way to prevent that.
TEST_F(MacExecutorTest, LeadingDashValuesReachTheProgramAsData)
{
    struct Case {
        ActionType kind;
        Json config;
        RecordedCall call;
    };
    // shortcuts and zsh get "--" to end their options. A URL is given to open with "./" in front,
    // so "--help" arrives as "./--help". An app name needs no change, since the word after -a is
    // taken as its value.
    const QList<Case> cases = {
        {T::openUrl, {{"url", "--help"}}, call("open", {"./--help"})},
        {T::openApp, {{"appName", "-x"}}, call("open", {"-a", "-x"})}, // the argument of -a
        {T::shortcut, {{"shortcutName", "--help"}}, call("shortcuts", {"run", "--", "--help"})},
        {T::shell, {{"command", "-x"}}, call("/bin/zsh", {"-c", "--", "-x"})},
    };
    for (const Case &c : cases) {
        // Needed because each comparison expects a list holding just the one call of this case.
        runner->clearCalls();
        run(c.kind, c.config);
        // The dumped config tells which case failed, as the loop gives the cases no names.
        EXPECT_EQ(runner->calls(), QList<RecordedCall>({c.call})) << c.config.dump();
    }
}

} // namespace
} // namespace orvane
