// The linux command set on X11 with recorded processes: programs, arguments and
// standard input per kind, and the linux-only outcomes (missing programs, missing
// applications). Wayland sessions: linux_wayland_commands_test.cpp.
#include "linux_cases.h"

#include "services/actions/system_process_runner.h"

#include <QDir>

namespace orvane {
namespace {

using T = ActionType;

} // namespace

QList<LinuxCase> linuxCases()
{
    const QString pactl = "pactl", xdo = "xdotool", bctl = "brightnessctl", sysctl = "systemctl", pc = "playerctl";
    return {
        {"openUrl",
         T::openUrl,
         {{"url", "https://example.com/x/"}},
         {call("xdg-open", {"https://example.com/x/"})},
         ok("Opened example.com/x"),
         bad("Couldn’t open URL")},
        {"snippet",
         T::snippet,
         {{"text", "hi ✓"}},
         {call("xclip", {"-selection", "clipboard"}, QByteArray("hi ✓")),
          call(xdo, {"key", "--clearmodifiers", "ctrl+v"})},
         ok("Pasted 4 characters"),
         ok("Pasted 4 characters")},
        {"volumeUp",
         T::volumeUp,
         Json::object(),
         {call(pactl, {"set-sink-volume", "@DEFAULT_SINK@", "+10%"})},
         ok("Volume +10%"),
         bad("Failed: boom")},
        {"volumeDown",
         T::volumeDown,
         Json::object(),
         {call(pactl, {"set-sink-volume", "@DEFAULT_SINK@", "-10%"})},
         ok("Volume -10%"),
         bad("Failed: boom")},
        {"muteSystem",
         T::muteSystem,
         Json::object(),
         {call(pactl, {"set-sink-mute", "@DEFAULT_SINK@", "toggle"})},
         ok("Toggled system mute"),
         bad("Failed: boom")},
        {"muteMic",
         T::muteMic,
         Json::object(),
         {call(pactl, {"set-source-mute", "@DEFAULT_SOURCE@", "toggle"}),
          call(pactl, {"get-source-mute", "@DEFAULT_SOURCE@"})},
         ok("Microphone unmuted"),
         bad("Failed: boom"),
         QList<RecordedCall>{call(pactl, {"set-source-mute", "@DEFAULT_SOURCE@", "toggle"})}},
        {"brightnessUp",
         T::brightnessUp,
         Json::object(),
         {call(bctl, {"set", "+10%"})},
         ok("Brightness Up"),
         ok("Brightness Up")},
        {"brightnessDown",
         T::brightnessDown,
         Json::object(),
         {call(bctl, {"set", "10%-"})},
         ok("Brightness Down"),
         ok("Brightness Down")},
        {"kbBrightnessUp",
         T::kbBrightnessUp,
         Json::object(),
         {call(bctl, {"--device=*::kbd_backlight", "set", "+1"})},
         ok("KB Brightness Up"),
         ok("KB Brightness Up")},
        {"kbBrightnessDown",
         T::kbBrightnessDown,
         Json::object(),
         {call(bctl, {"--device=*::kbd_backlight", "set", "1-"})},
         ok("KB Brightness Down"),
         ok("KB Brightness Down")},
        {"dictation",
         T::dictation,
         Json::object(),
         {},
         bad("Dictation is not available on this system"),
         bad("Dictation is not available on this system")},
        {"sleep",
         T::systemAction,
         {{"systemCommand", "sleep"}},
         {call(sysctl, {"suspend"})},
         ok("Executed sleep"),
         bad("Failed: boom")},
        {"lock",
         T::systemAction,
         {{"systemCommand", "lock"}},
         {call("loginctl", {"lock-session"})},
         ok("Locked screen"),
         bad("Failed to lock screen")},
        {"emptyTrash",
         T::systemAction,
         {{"systemCommand", "emptyTrash"}},
         {call("gio", {"trash", "--empty"})},
         ok("Executed emptyTrash"),
         bad("Failed: boom")},
        {"screensaver",
         T::systemAction,
         {{"systemCommand", "screensaver"}},
         {call("xdg-screensaver", {"activate"})},
         ok("Started screen saver"),
         bad("Failed to start screen saver")},
        {"restart",
         T::systemAction,
         {{"systemCommand", "restart"}},
         {call(sysctl, {"reboot"})},
         ok("Executed restart"),
         bad("Failed: boom")},
        {"shutdown",
         T::systemAction,
         {{"systemCommand", "shutdown"}},
         {call(sysctl, {"poweroff"})},
         ok("Executed shutdown"),
         bad("Failed: boom")},
        {"hotkey",
         T::hotkey,
         {{"hotkeyKey", ","}, {"hotkeyCmd", true}, {"hotkeyShift", true}, {"hotkeyOpt", true}, {"hotkeyCtrl", true}},
         {call(xdo, {"key", "--clearmodifiers", "--", "super+shift+alt+ctrl+comma"})},
         ok("Triggered hotkey"),
         bad("Failed to run hotkey: boom")},
        {"spotifyPlay",
         T::spotify,
         {{"spotifyCommand", "play"}},
         {call(pc, {"-p", "spotify", "play"})},
         ok("Spotify command executed"),
         bad("Spotify error: boom")},
        {"spotifyPause",
         T::spotify,
         {{"spotifyCommand", "pause"}},
         {call(pc, {"-p", "spotify", "pause"})},
         ok("Spotify command executed"),
         bad("Spotify error: boom")},
        {"spotifyDefault",
         T::spotify,
         Json::object(),
         {call(pc, {"-p", "spotify", "play-pause"})},
         ok("Spotify command executed"),
         bad("Spotify error: boom")},
        {"spotifyNext",
         T::spotify,
         {{"spotifyCommand", "next"}},
         {call(pc, {"-p", "spotify", "next"})},
         ok("Spotify command executed"),
         bad("Spotify error: boom")},
        {"spotifyPrevious",
         T::spotify,
         {{"spotifyCommand", "previous"}},
         {call(pc, {"-p", "spotify", "previous"})},
         ok("Spotify command executed"),
         bad("Spotify error: boom")},
        {"spotifyVolumeUp",
         T::spotify,
         {{"spotifyCommand", "volumeUp"}},
         {call(pc, {"-p", "spotify", "volume", "0.1+"})},
         ok("Spotify command executed"),
         bad("Spotify error: boom")},
        {"spotifyVolumeDown",
         T::spotify,
         {{"spotifyCommand", "volumeDown"}},
         {call(pc, {"-p", "spotify", "volume", "0.1-"})},
         ok("Spotify command executed"),
         bad("Spotify error: boom")},
        {"spotifyUri",
         T::spotify,
         {{"spotifyCommand", "playUri"}, {"spotifyUri", "spotify:track:1"}},
         {call(pc, {"-p", "spotify", "open", "--", "spotify:track:1"})},
         ok("Spotify command executed"),
         bad("Spotify error: boom")},
        {"discordMute",
         T::discord,
         Json::object(),
         {call(
             xdo,
             {"search", "--class", "discord", "windowactivate", "--sync", "key", "--clearmodifiers", "shift+ctrl+m"})},
         ok("Discord: executed action"),
         bad("boom")},
        {"discordDeafen",
         T::discord,
         {{"discordCommand", "deafen"}},
         {call(
             xdo,
             {"search", "--class", "discord", "windowactivate", "--sync", "key", "--clearmodifiers", "shift+ctrl+d"})},
         ok("Discord: executed action"),
         bad("boom")},
        {"discordOverlay",
         T::discord,
         {{"discordCommand", "toggleOverlay"}},
         {call(xdo,
               {"search", "--class", "discord", "windowactivate", "--sync", "key", "--clearmodifiers", "shift+grave"})},
         ok("Discord: executed action"),
         bad("boom")},
        {"zoomMute",
         T::zoom,
         Json::object(),
         {call(xdo, {"search", "--class", "zoom", "windowactivate", "--sync", "key", "--clearmodifiers", "alt+a"})},
         ok("Zoom: executed action"),
         bad("boom")},
        {"zoomVideo",
         T::zoom,
         {{"zoomCommand", "toggleVideo"}},
         {call(xdo, {"search", "--class", "zoom", "windowactivate", "--sync", "key", "--clearmodifiers", "alt+v"})},
         ok("Zoom: executed action"),
         bad("boom")},
        {"zoomShare",
         T::zoom,
         {{"zoomCommand", "shareScreen"}},
         {call(xdo,
               {"search", "--class", "zoom", "windowactivate", "--sync", "key", "--clearmodifiers", "shift+alt+s"})},
         ok("Zoom: executed action"),
         bad("boom")},
        {"zoomLeave",
         T::zoom,
         {{"zoomCommand", "leaveMeeting"}},
         {call(xdo, {"search", "--class", "zoom", "windowactivate", "--sync", "key", "--clearmodifiers", "alt+q"})},
         ok("Zoom: executed action"),
         bad("boom")},
    };
}

namespace {

class LinuxKinds : public LinuxKindsTest {};

TEST_P(LinuxKinds, IssuesTheProgramsAndReadsTheirAnswers) { expectIssuedAndRead(); }

// The row name becomes the test name suffix, which GoogleTest requires to be unique and limited to
// letters, digits and underscores. A new row needs a name of that form.
INSTANTIATE_TEST_SUITE_P(EveryKind, LinuxKinds, ::testing::ValuesIn(linuxCases()),
                         [](const auto &row) { return std::string(row.param.name); });

// Each row pairs a tile's key text with the combination xdotool must receive. Names are matched
// without regard to case or surrounding blanks: " Escape " with hotkeyCmd gives "super+Escape",
// and "K" with hotkeyCtrl gives "ctrl+k". Note that "delete" means the backward key, BackSpace,
// while "forwarddelete" gives Delete, and that punctuation is spelled out, so "/" becomes "slash".
TEST_F(LinuxExecutorTest, HotkeyNamesKeysTheWayXdotoolDoes)
{
    struct Case {
        Json config;
        QString combo;
    };
    const QList<Case> cases = {
        {{{"hotkeyKey", "K"}, {"hotkeyCtrl", true}}, "ctrl+k"},
        {{{"hotkeyKey", " Escape "}, {"hotkeyCmd", true}}, "super+Escape"},
        {{{"hotkeyKey", "esc"}}, "Escape"},
        {{{"hotkeyKey", "enter"}, {"hotkeyShift", true}}, "shift+Return"},
        {{{"hotkeyKey", "return"}}, "Return"},
        {{{"hotkeyKey", "space"}, {"hotkeyOpt", true}}, "alt+space"},
        {{{"hotkeyKey", "tab"}}, "Tab"},
        {{{"hotkeyKey", "up"}}, "Up"},
        {{{"hotkeyKey", "down"}}, "Down"},
        {{{"hotkeyKey", "left"}}, "Left"},
        {{{"hotkeyKey", "right"}}, "Right"},
        {{{"hotkeyKey", "delete"}}, "BackSpace"},
        {{{"hotkeyKey", "backspace"}}, "BackSpace"},
        {{{"hotkeyKey", "forwarddelete"}}, "Delete"},
        {{{"hotkeyKey", "Home"}, {"hotkeyShift", true}}, "shift+Home"},
        {{{"hotkeyKey", "end"}}, "End"},
        {{{"hotkeyKey", "pageup"}}, "Prior"},
        {{{"hotkeyKey", "pagedown"}}, "Next"},
        {{{"hotkeyKey", "insert"}}, "Insert"},
        {{{"hotkeyKey", "F5"}}, "F5"},
        {{{"hotkeyKey", "/"}}, "slash"},
        {{{"hotkeyKey", "`"}}, "grave"},
        {{{"hotkeyKey", "7"}, {"hotkeyCmd", "true"}}, "7"}, // the text "true" is not set
    };
    for (const Case &c : cases) {
        // The whole call list is compared below, so each row must start from an empty one.
        runner->clearCalls();
        run(T::hotkey, c.config);
        // The dumped config identifies the failing row, since all rows share this one expectation
        // and a mismatch doesn't stop the loop.
        EXPECT_EQ(runner->calls(), QList<RecordedCall>({call("xdotool", {"key", "--clearmodifiers", "--", c.combo})}))
            << c.config.dump();
    }
}

TEST_F(LinuxExecutorTest, CallAppWithoutAWindowIsNotRunning)
{
    // xdotool search exits 1 without a word when no window matches.
    runner->answer(QStringLiteral("xdotool"), {1, {}, {}});
    // The table rows fail with "boom" on standard error and report that text. Here the same exit
    // code comes with no text at all, and this silence is what turns the message into "is not
    // running".
    EXPECT_EQ(run(T::discord), bad("Discord is not running"));
    EXPECT_EQ(run(T::zoom, {{"zoomCommand", "leaveMeeting"}}), bad("Zoom is not running"));
    // xdotool is still set to fail, yet the message concerns the command, so an unknown command
    // must be recognised ahead of the missing window result.
    EXPECT_EQ(run(T::zoom, {{"zoomCommand", "raiseHand"}}), bad("Unknown Zoom command"));
}

TEST_F(LinuxExecutorTest, MicrophoneFollowsTheSourceMuteState)
{
    runner->answer(QStringLiteral("pactl"), {"get-source-mute", "@DEFAULT_SOURCE@"}, {0, "Mute: yes\n", {}});
    EXPECT_EQ(run(T::muteMic), ok("Microphone muted"));
    EXPECT_TRUE(executor->env().micMuted);
    runner->answer(QStringLiteral("pactl"), {"get-source-mute", "@DEFAULT_SOURCE@"}, {0, "Mute: no\n", {}});
    EXPECT_EQ(run(T::muteMic), ok("Microphone unmuted"));
    EXPECT_FALSE(executor->env().micMuted);

    // Without a sound server nothing changed: the state stays as it was.
    runner->answer(QStringLiteral("pactl"), {"get-source-mute", "@DEFAULT_SOURCE@"}, {0, "Mute: yes\n", {}});
    EXPECT_EQ(run(T::muteMic), ok("Microphone muted"));
    runner->answer(QStringLiteral("pactl"), {"set-source-mute", "@DEFAULT_SOURCE@", "toggle"},
                   {1, {}, "Connection failure: Connection refused\n"});
    EXPECT_EQ(run(T::muteMic), bad("Failed: Connection failure: Connection refused"));
    EXPECT_TRUE(executor->env().micMuted);
}

// Three ways to start an application, in order of preference: an explicit desktop file path, a
// desktop file found by application name, and finally the name itself as a program.
TEST_F(LinuxExecutorTest, OpenAppTriesDesktopFileThenInstalledNameThenProgram)
{
    // The key is lower case while the tile below asks for "Text Editor", so the lookup has to work
    // on the lowered name.
    installedApps.insert(QStringLiteral("text editor"),
                         QStringLiteral("/usr/share/applications/org.gnome.TextEditor.desktop"));

    EXPECT_EQ(run(T::openApp, {{"appName", "Files"}, {"appPath", "/usr/share/applications/nautilus.desktop"}}),
              ok("Launched Files"));
    EXPECT_EQ(run(T::openApp, {{"appName", "Text Editor"}}), ok("Launched Text Editor"));
    EXPECT_EQ(run(T::openApp, {{"appName", "xterm"}}), ok("Launched xterm"));
    // The first two starts go through gio with a desktop file. "xterm" has neither a path nor an
    // installed entry, so it's started directly without arguments.
    EXPECT_EQ(runner->calls(),
              QList<RecordedCall>({call("gio", {"launch", "/usr/share/applications/nautilus.desktop"}),
                                   call("gio", {"launch", "/usr/share/applications/org.gnome.TextEditor.desktop"}),
                                   RecordedCall{"xterm", {}, std::nullopt, true, false}}));

    // From here on nothing can be started: one name is neither installed nor a program, the other
    // is empty. Clearing the list first lets the isEmpty check prove that neither attempt was
    // recorded as a call.
    runner->clearCalls();
    runner->setMissing(QStringLiteral("Final Cut Pro"));
    EXPECT_EQ(run(T::openApp, {{"appName", "Final Cut Pro"}}), bad("Couldn’t open Final Cut Pro"));
    EXPECT_EQ(run(T::openApp), bad("Couldn’t open "));
    EXPECT_TRUE(runner->calls().isEmpty());

    // The installed entry is still found, but gio itself now fails. The outcome names the
    // application and leaves out the text from standard error.
    runner->answer(QStringLiteral("gio"), {2, {}, QStringLiteral("gio: no such file")});
    EXPECT_EQ(run(T::openApp, {{"appName", "Text Editor"}}), bad("Couldn’t open Text Editor"));
}

// Uses real files, because whether a shortcut exists and is executable is decided from the disk,
// while the runner only records the start and doesn't execute the script.
TEST_F(LinuxExecutorTest, ShortcutRunsTheUsersScriptByName)
{
    const QString folder = LinuxAppLauncher::shortcutsFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile script(folder + QStringLiteral("/Standup"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho ok\n");
    script.close();
    // A newly written file has no execute bit, and without it "Standup" would be treated like
    // "NotExecutable" below.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    QFile plain(folder + QStringLiteral("/NotExecutable"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    EXPECT_EQ(run(T::shortcut, {{"shortcutName", "Standup"}}), ok("Ran Shortcut “Standup”"));
    EXPECT_EQ(runner->calls(), QList<RecordedCall>({call(script.fileName(), {})}));

    runner->clearCalls();
    // A script that starts but exits 1 gives the same "not found" message as a name without a
    // script.
    runner->answer(script.fileName(), {1, {}, {}});
    EXPECT_EQ(run(T::shortcut, {{"shortcutName", "Standup"}}), bad("Shortcut “Standup” not found"));
    // The name must be a plain entry of the shortcuts folder. Besides the absent, the
    // non-executable and the empty name, this covers a parent reference, a path that climbs out
    // and comes back, and an absolute path to a program outside the folder.
    for (const char *name : {"Missing", "NotExecutable", "", "..", "../shortcuts/Standup", "/bin/true"})
        EXPECT_EQ(run(T::shortcut, {{"shortcutName", name}}),
                  bad(QStringLiteral("Shortcut “%1” not found").arg(QString::fromUtf8(name))))
            << name;
    // The single call is the failing Standup run above, so none of the rejected names reached the
    // runner.
    EXPECT_EQ(runner->calls().size(), 1);

    // Scripts left behind would still be found by later tests that use the same folder.
    QDir(folder).removeRecursively();
}

TEST_F(LinuxExecutorTest, CameraStartsTheFirstInstalledApplication)
{
    runner->setMissing(QStringLiteral("cheese"));
    EXPECT_EQ(run(T::toggleCamera), ok("Launched Camera (guvcview)"));
    EXPECT_EQ(runner->calls(), QList<RecordedCall>({RecordedCall{"guvcview", {}, std::nullopt, true, false}}));
    EXPECT_FALSE(executor->env().cameraOn);

    runner->setMissing(QStringLiteral("guvcview"));
    runner->setMissing(QStringLiteral("kamoso"));
    EXPECT_EQ(run(T::toggleCamera), bad("No camera application found"));
    EXPECT_FALSE(executor->env().cameraOn) << "a run that failed leaves the camera's state as it was";
}

TEST_F(LinuxExecutorTest, TimerStartsTheClockWhenInstalled)
{
    EXPECT_EQ(run(T::timer), ok("Opened Clock app for Timer"));
    EXPECT_EQ(runner->calls(), QList<RecordedCall>({RecordedCall{"gnome-clocks", {}, std::nullopt, true, false}}));
    runner->setMissing(QStringLiteral("gnome-clocks"));
    // With the program missing the step fails under its own message, not the general one that
    // names a package to install.
    EXPECT_EQ(run(T::timer), bad("No clock application found"));
}

// The step reads the current scheme and writes the other one. gsettings prints the value in single
// quotes with a newline, so the reply "'prefer-dark'\n" must lead to setting default, and
// "'default'\n" to setting prefer-dark.
TEST_F(LinuxExecutorTest, DarkModeFlipsTheColourScheme)
{
    const QString gs = QStringLiteral("gsettings");
    const QStringList get = {"get", "org.gnome.desktop.interface", "color-scheme"};
    runner->answer(gs, get, {0, "'prefer-dark'\n", {}});
    EXPECT_EQ(run(T::systemAction, {{"systemCommand", "toggleDarkMode"}}), ok("Executed toggleDarkMode"));
    // The same query now gets the other reply. The recorded calls aren't cleared in between, so
    // the list below holds two pairs of get and set.
    runner->answer(gs, get, {0, "'default'\n", {}});
    run(T::systemAction, {{"systemCommand", "toggleDarkMode"}});
    EXPECT_EQ(runner->calls(),
              QList<RecordedCall>(
                  {call(gs, get), call(gs, {"set", "org.gnome.desktop.interface", "color-scheme", "default"}),
                   call(gs, get), call(gs, {"set", "org.gnome.desktop.interface", "color-scheme", "prefer-dark"})}));

    runner->clearCalls();
    runner->answer(gs, get, {1, {}, "No such schema"});
    EXPECT_EQ(run(T::systemAction, {{"systemCommand", "toggleDarkMode"}}), bad("Failed: No such schema"));
    // One call means that a failed read ends the step: without a known current value nothing is
    // written.
    EXPECT_EQ(runner->calls().size(), 1);
}

// The session to end is taken from XDG_SESSION_ID. The test uses the made-up id c7 so that the
// expected argument doesn't depend on the session running the tests.
TEST_F(LinuxExecutorTest, LogoutEndsThisSession)
{
    const QByteArray old = qgetenv("XDG_SESSION_ID");
    qputenv("XDG_SESSION_ID", "c7");
    EXPECT_EQ(run(T::systemAction, {{"systemCommand", "logout"}}), ok("Executed logout"));
    // Restored before the comparison, as the step has already read the variable and other tests in
    // this process share the environment.
    qputenv("XDG_SESSION_ID", old);
    EXPECT_EQ(runner->calls(), QList<RecordedCall>({call("loginctl", {"terminate-session", "--", "c7"})}));
}

TEST_F(LinuxExecutorTest, CapturesGoToTheXdgDesktopFolder)
{
    QTemporaryDir desktop;
    // The real program ends its output with a newline. The step has to strip it, or the newline
    // would end up inside the file paths checked below.
    runner->answer(QStringLiteral("xdg-user-dir"), {0, desktop.path() + "\n", {}});

    EXPECT_EQ(run(T::screenshot), ok("Screenshot saved to Desktop"));
    // An assertion that stops the test, because the lines below index into the list and would read
    // past its end if a call were missing.
    ASSERT_EQ(runner->calls().size(), 2);
    EXPECT_EQ(runner->calls()[0], call("xdg-user-dir", {"DESKTOP"}));
    EXPECT_EQ(runner->calls()[1].program, "scrot");
    ASSERT_EQ(runner->calls()[1].args.size(), 2);
    EXPECT_EQ(runner->calls()[1].args[0], "-o");
    // The folder is escaped since a temporary path may hold characters with a meaning in a regular
    // expression. The time part is written with dashes in place of colons, and the anchors make
    // sure nothing precedes the folder or follows the extension.
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(desktop.path())
                                   + R"(/Screenshot_\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d\.png$)")
                    .match(runner->calls()[1].args[1])
                    .hasMatch());

    runner->clearCalls();
    const QByteArray display = qgetenv("DISPLAY");
    // A display number chosen to be recognisable in the ffmpeg arguments, which shows that the
    // input is taken from the environment and not fixed at :0.
    qputenv("DISPLAY", ":42");
    EXPECT_EQ(run(T::toggleRecording), ok("Recording started"));
    qputenv("DISPLAY", display);
    // Three calls are expected in this order: the desktop folder query, ffmpeg, and the bell.
    ASSERT_EQ(runner->calls().size(), 3);
    const RecordedCall &ffmpeg = runner->calls()[1];
    // Recording spans two runs of the step, so ffmpeg must be started as a process that outlives
    // the first run and can be stopped by the second.
    EXPECT_TRUE(ffmpeg.longRunning);
    ASSERT_EQ(ffmpeg.args.size(), 12);
    // The first eleven arguments are fixed. The twelfth is the output path, which holds a time and
    // is therefore checked by its beginning and end.
    EXPECT_EQ(ffmpeg.args.mid(0, 11),
              QStringList({"-y", "-f", "x11grab", "-framerate", "30", "-i", ":42", "-f", "pulse", "-i", "default"}));
    EXPECT_TRUE(ffmpeg.args[11].startsWith(desktop.path() + "/Recording_"));
    EXPECT_TRUE(ffmpeg.args[11].endsWith(".mp4"));
    EXPECT_EQ(runner->calls()[2], call("canberra-gtk-play", {"--id=bell"}));

    runner->setMissing(QStringLiteral("canberra-gtk-play")); // the beep is only a courtesy
    // The same kind now finds a recording in progress, so it interrupts the running process once
    // instead of starting another.
    EXPECT_EQ(run(T::toggleRecording), ok("Recording stopped"));
    EXPECT_EQ(runner->interrupts(), 1);
}

// Without xdg-user-dir the step uses the Desktop folder below HOME. The temporary home starts out
// empty, so the last check also proves that the step creates that folder itself.
TEST_F(LinuxExecutorTest, DesktopFolderFallsBackToHome)
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    runner->setMissing(QStringLiteral("xdg-user-dir"));
    EXPECT_EQ(run(T::screenshot), ok("Screenshot saved to Desktop"));
    qputenv("HOME", oldHome);
    EXPECT_TRUE(runner->calls().last().args.last().startsWith(home.path() + "/Desktop/Screenshot_"));
    EXPECT_TRUE(QFileInfo(home.path() + "/Desktop").isDir());
}

TEST_F(LinuxExecutorTest, MissingProgramsNameTheirPackage)
{
    expectMissingProgramsNamed(*this,
                               {
                                   {"xdotool", T::hotkey, {{"hotkeyKey", "a"}}, "xdotool"},
                                   {"xclip", T::snippet, {{"text", "x"}}, "xclip"},
                                   {"pactl", T::volumeUp, Json::object(), "pulseaudio-utils"},
                                   {"brightnessctl", T::brightnessUp, Json::object(), "brightnessctl"},
                                   {"scrot", T::screenshot, Json::object(), "scrot"},
                                   {"xdg-open", T::openUrl, {{"url", "https://example.com"}}, "xdg-utils"},
                                   {"gio", T::systemAction, {{"systemCommand", "emptyTrash"}}, "libglib2.0-bin"},
                                   {"systemctl", T::systemAction, Json::object(), "systemd"},
                               });

    runner->setMissing(QStringLiteral("ffmpeg"));
    EXPECT_EQ(run(T::toggleRecording), bad("Missing program: ffmpeg (install the ffmpeg package)"));
    EXPECT_FALSE(executor->env().recording);
}

// Every value a tile, the system or another program hands to a linux step, starting
// with "-": it must reach the program as data (after "--", or as "./-…" for a path,
// or attached to its option), never as an option.
struct DashCase {
    const char *name;
    ActionType kind;
    Json config;
    QString program;
    QStringList args; // an argument ending in "*" matches by its start
    // Left empty the row demands that the step passes no standard input. The snippet row sets it,
    // because its text goes to xclip that way.
    std::optional<QByteArray> input = std::nullopt;
};

void PrintTo(const DashCase &c, std::ostream *os) { *os << c.name; }

// Some values don't come from the tile but from what LinuxDashValues::SetUp prepares: the player
// name "-x", the desktop folder "-desk", the installed entry "-dash.desktop" and the session id
// "-x". The lone "*" in the recording row stands for the display, which depends on the machine.
QList<DashCase> dashCases()
{
    return {
        {"openUrl", T::openUrl, {{"url", "--help"}}, "xdg-open", {"./--help"}},
        {"meeting", T::meeting, {{"url", "-x"}}, "xdg-open", {"./-x"}},
        {"openFolder", T::openFolder, {{"folderPath", "-folder"}}, "xdg-open", {"./-folder"}},
        {"openAppDesktopFile",
         T::openApp,
         {{"appName", "X"}, {"appPath", "--help.desktop"}},
         "gio",
         {"launch", "./--help.desktop"}},
        {"openAppInstalled", T::openApp, {{"appName", "dash app"}}, "gio", {"launch", "./-dash.desktop"}},
        {"shell", T::shell, {{"command", "--help"}}, "/bin/sh", {"-c", "--", "--help"}},
        {"hotkey", T::hotkey, {{"hotkeyKey", "--help"}}, "xdotool", {"key", "--clearmodifiers", "--", "--help"}},
        {"hotkeyDashKey", T::hotkey, {{"hotkeyKey", "-"}}, "xdotool", {"key", "--clearmodifiers", "--", "minus"}},
        {"spotifyUri",
         T::spotify,
         {{"spotifyCommand", "playUri"}, {"spotifyUri", "--player=x"}},
         "playerctl",
         {"-p", "spotify", "open", "--", "--player=x"}},
        {"mediaPlayerName", T::media, Json::object(), "playerctl", {"--player=-x", "play-pause"}},
        {"snippet", T::snippet, {{"text", "--help"}}, "xclip", {"-selection", "clipboard"}, QByteArray("--help")},
        {"screenshot", T::screenshot, Json::object(), "scrot", {"-o", "./-desk/Screenshot_*"}},
        {"recording",
         T::toggleRecording,
         Json::object(),
         "ffmpeg",
         {"-y", "-f", "x11grab", "-framerate", "30", "-i", "*", "-f", "pulse", "-i", "default", "./-desk/Recording_*"}},
        {"logout", T::systemAction, {{"systemCommand", "logout"}}, "loginctl", {"terminate-session", "--", "-x"}},
    };
}

// Compares argument by argument. An expected "./-desk/Screenshot_*" accepts an actual argument
// beginning with "./-desk/Screenshot_", and a lone "*" accepts anything, as its prefix is empty. A
// literal trailing asterisk therefore can't be demanded.
bool argsMatch(const QStringList &actual, const QStringList &expected)
{
    // Rejects extra or missing arguments, and keeps the index below valid for both lists.
    if (actual.size() != expected.size())
        return false;
    for (qsizetype i = 0; i < actual.size(); ++i) {
        const QString &e = expected[i];
        if (e.endsWith(u'*') ? !actual[i].startsWith(e.chopped(1)) : actual[i] != e)
            return false;
    }
    return true;
}

// Adds surroundings in which every outside source yields a value with a leading dash. The working
// directory and the environment belong to the whole process, so TearDown has to put both back.
class LinuxDashValues : public LinuxExecutorTest, public ::testing::WithParamInterface<DashCase> {
protected:
    void SetUp() override
    {
        LinuxExecutorTest::SetUp();
        // Relative paths ("-folder", the "-desk" desktop folder) live in a scratch folder.
        m_oldDir = QDir::currentPath();
        // The relative names below only resolve inside this folder, and files the steps create
        // there vanish with it.
        QDir::setCurrent(m_dir.path());
        // Gives the openFolder row a folder that really exists under its dashed name.
        QDir().mkdir(QStringLiteral("-folder"));
        installedApps.insert(QStringLiteral("dash app"), QStringLiteral("-dash.desktop"));
        // The media step asks playerctl for its players and then addresses one by name. This reply
        // makes that name "-x", which must arrive attached as --player=-x.
        runner->answer(QStringLiteral("playerctl"), {"-l"}, {0, "-x\n", {}});
        runner->answer(QStringLiteral("xdg-user-dir"), {0, "-desk\n", {}});
        m_oldSession = qgetenv("XDG_SESSION_ID");
        qputenv("XDG_SESSION_ID", "-x");
    }
    void TearDown() override
    {
        qputenv("XDG_SESSION_ID", m_oldSession);
        // Leaves the scratch folder before the fixture object is destroyed, since m_dir removes
        // the folder at that point.
        QDir::setCurrent(m_oldDir);
        LinuxExecutorTest::TearDown();
    }

private:
    QTemporaryDir m_dir;
    QString m_oldDir;
    QByteArray m_oldSession;
};

TEST_P(LinuxDashValues, ReachTheProgramAsData)
{
    const DashCase &c = GetParam();
    run(c.kind, c.config);
    // A step may call the same program more than once, as media does with playerctl, so one
    // matching call among them is enough. The step's outcome isn't checked here.
    const QList<RecordedCall> calls = runner->callsOf(c.program);
    const auto made = std::find_if(calls.begin(), calls.end(),
                                   [&](const RecordedCall &call) { return argsMatch(call.args, c.args); });
    // Stops the test before the iterator is dereferenced, and prints all recorded calls to show
    // what was sent instead.
    ASSERT_NE(made, calls.end()) << ::testing::PrintToString(runner->calls());
    EXPECT_EQ(made->input, c.input);
}

INSTANTIATE_TEST_SUITE_P(EveryValueTakingStep, LinuxDashValues, ::testing::ValuesIn(dashCases()),
                         [](const auto &row) { return std::string(row.param.name); });

// The same through real processes: programs of these names on the search path write
// out the arguments they were given, one a line.
class FakeTools : public ::testing::Test {
protected:
    ActionOutcome run(ActionType kind, Json config)
    {
        return test::waitFor(executor.run(tileOf(kind, std::move(config))));
    }
    QStringList argsOf(const char *program) const { return tools.argsOf(QString::fromLatin1(program)); }

    FakeToolsOnPath tools{{"xdg-open", "gio", "xdotool", "playerctl"}};
    ActionExecutor executor{makeLinuxCommandSet(std::make_shared<SystemProcessRunner>(), {}, {}, DesktopKind::x11), {}};
};

TEST_F(FakeTools, LeadingDashValuesArriveAfterTheirMarker)
{
    EXPECT_EQ(run(T::hotkey, {{"hotkeyKey", "--help"}}), ok("Triggered hotkey"));
    EXPECT_EQ(argsOf("xdotool"), QStringList({"key", "--clearmodifiers", "--", "--help"}));

    EXPECT_EQ(run(T::spotify, {{"spotifyCommand", "playUri"}, {"spotifyUri", "--player=x"}}),
              ok("Spotify command executed"));
    EXPECT_EQ(argsOf("playerctl"), QStringList({"-p", "spotify", "open", "--", "--player=x"}));

    // Compares just the status, since the point here is the argument list checked next.
    EXPECT_EQ(run(T::openUrl, {{"url", "--help"}}).status, kSuccess);
    EXPECT_EQ(argsOf("xdg-open"), QStringList({"./--help"}));

    EXPECT_EQ(run(T::openApp, {{"appName", "X"}, {"appPath", "-x.desktop"}}), ok("Launched X"));
    EXPECT_EQ(argsOf("gio"), QStringList({"launch", "./-x.desktop"}));
}

// The real programs read such values as data: an unknown key sequence, a URI for
// no player. Read as options they would print their usage and succeed. (The shell
// is checked in shell_test.cpp.)
TEST(RealTools, LeadingDashValuesAreNotReadAsOptions)
{
    ActionExecutor executor{makeLinuxCommandSet(std::make_shared<SystemProcessRunner>()), {}};
    auto run = [&](ActionType kind, Json config) {
        return test::waitFor(executor.run(tileOf(kind, std::move(config))));
    };
    // Used just to find out which tools are installed; the executor has its own runner.
    SystemProcessRunner probe;

    // On a machine without playerctl this part is passed over without a failure or a skip notice.
    if (probe.has("playerctl")) {
        // As a URI "--help" can't be played, so failure is the proof: an option would have printed
        // the usage text and exited with 0.
        const ActionOutcome spotify = run(T::spotify, {{"spotifyCommand", "playUri"}, {"spotifyUri", "--help"}});
        EXPECT_EQ(spotify.status, kFailed) << spotify.message.toStdString();
        EXPECT_FALSE(spotify.message.contains("Usage")) << spotify.message.toStdString();
    }

    // xdotool needs an X display to connect to, so having the program installed isn't enough.
    if (probe.has("xdotool") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        const ActionOutcome hotkey = run(T::hotkey, {{"hotkeyKey", "--help"}});
        EXPECT_EQ(hotkey.status, kFailed) << hotkey.message.toStdString();
        // The quoted text shows that xdotool received the value whole and tried to parse it as a
        // key name.
        EXPECT_TRUE(hotkey.message.contains("Invalid key sequence '--help'")) << hotkey.message.toStdString();
    }
}

} // namespace
} // namespace orvane
