// The linux command set on Wayland sessions: every kind with recorded processes (the
// X11 table with the display-dependent rows in their Wayland form), the steps that go
// through the host (a fake "orvane/desktop_session" handler stands in for it), the
// missing-program rule for the Wayland tools, and the real processes with fake tools
// on PATH.
#include "linux_cases.h"

#include "channels/channel_names.h"
#include "services/actions/system_process_runner.h"

#include <QDir>

namespace orvane {
namespace {

using T = ActionType;
namespace session = channels::names::desktopSession;

QList<RecordedCall> wtype(QStringList args) { return {call("wtype", std::move(args))}; }

// The X11 table with the rows that depend on the display server replaced: a wlroots
// desktop without the host (no virtual keyboard of its own), so keys go to wtype.
QList<LinuxCase> waylandCases()
{
    const QHash<QString, LinuxCase> wayland = {
        {"snippet",
         {"snippet",
          T::snippet,
          {{"text", "hi ✓"}},
          {call("wl-copy", {}, QByteArray("hi ✓")), call("wtype", {"-M", "ctrl", "-k", "v", "-m", "ctrl"})},
          ok("Pasted 4 characters"),
          ok("Pasted 4 characters")}},
        {"hotkey",
         {"hotkey",
          T::hotkey,
          {{"hotkeyKey", ","}, {"hotkeyCmd", true}, {"hotkeyShift", true}, {"hotkeyOpt", true}, {"hotkeyCtrl", true}},
          wtype({"-M", "logo", "-M", "shift", "-M", "alt", "-M", "ctrl", "-k", "comma", "-m", "ctrl", "-m", "alt", "-m",
                 "shift", "-m", "logo"}),
          ok("Triggered hotkey"),
          bad("Failed to run hotkey: boom")}},
        {"discordMute",
         {"discordMute", T::discord, Json::object(),
          wtype({"-M", "shift", "-M", "ctrl", "-k", "m", "-m", "ctrl", "-m", "shift"}), ok("Discord: executed action"),
          bad("boom")}},
        {"discordDeafen",
         {"discordDeafen", T::discord, Json{{"discordCommand", "deafen"}},
          wtype({"-M", "shift", "-M", "ctrl", "-k", "d", "-m", "ctrl", "-m", "shift"}), ok("Discord: executed action"),
          bad("boom")}},
        {"discordOverlay",
         {"discordOverlay", T::discord, Json{{"discordCommand", "toggleOverlay"}},
          wtype({"-M", "shift", "-k", "grave", "-m", "shift"}), ok("Discord: executed action"), bad("boom")}},
        {"zoomMute",
         {"zoomMute", T::zoom, Json::object(), wtype({"-M", "alt", "-k", "a", "-m", "alt"}),
          ok("Zoom: executed action"), bad("boom")}},
        {"zoomVideo",
         {"zoomVideo", T::zoom, Json{{"zoomCommand", "toggleVideo"}}, wtype({"-M", "alt", "-k", "v", "-m", "alt"}),
          ok("Zoom: executed action"), bad("boom")}},
        {"zoomShare",
         {"zoomShare", T::zoom, Json{{"zoomCommand", "shareScreen"}},
          wtype({"-M", "shift", "-M", "alt", "-k", "s", "-m", "alt", "-m", "shift"}), ok("Zoom: executed action"),
          bad("boom")}},
        {"zoomLeave",
         {"zoomLeave", T::zoom, Json{{"zoomCommand", "leaveMeeting"}}, wtype({"-M", "alt", "-k", "q", "-m", "alt"}),
          ok("Zoom: executed action"), bad("boom")}},
    };
    QList<LinuxCase> cases;
    for (const LinuxCase &row : linuxCases())
        cases.append(wayland.value(QString::fromLatin1(row.name), row));
    return cases;
}

class WaylandKinds : public LinuxKindsTest {
protected:
    WaylandKinds() : LinuxKindsTest(DesktopKind::wlroots) {}
};

TEST_P(WaylandKinds, IssuesTheProgramsAndReadsTheirAnswers) { expectIssuedAndRead(); }

INSTANTIATE_TEST_SUITE_P(EveryKind, WaylandKinds, ::testing::ValuesIn(waylandCases()),
                         [](const auto &row) { return std::string(row.param.name); });

// The host's end of "orvane/desktop_session", answering as told and noting each call.
class FakeDesktopSession {
public:
    FakeDesktopSession()
    {
        channels::ChannelMessenger::instance().setHandler(
            QString(session::channel),
            [this](const QString &method, const QVariant &argument, channels::MethodResult r) {
                calls.append({method, argument});
                if (method == session::getFrontApp) {
                    r.success(QVariantMap{{session::available, frontApp.has_value()},
                                          {session::appId, frontApp.value_or(QString())}});
                } else if (!refusal.isEmpty()) {
                    r.error("PERMISSION_DENIED", refusal);
                } else {
                    if (method == session::takeScreenshot) {
                        QFile png(argument.toMap().value(session::path).toString());
                        EXPECT_TRUE(png.open(QIODevice::WriteOnly));
                    }
                    r.success(true);
                }
            });
    }
    ~FakeDesktopSession() { channels::ChannelMessenger::instance().setHandler(QString(session::channel), {}); }

    QList<QPair<QString, QVariant>> calls;
    std::optional<QString> frontApp;
    QString refusal;
};

QVariantList keysyms(std::initializer_list<qlonglong> values)
{
    QVariantList list;
    for (qlonglong v : values)
        list.append(v);
    return list;
}

class GnomeExecutorTest : public LinuxExecutorTest {
protected:
    GnomeExecutorTest() : LinuxExecutorTest(DesktopKind::gnome) {}
    FakeDesktopSession host;
};

TEST_F(GnomeExecutorTest, KeysGoThroughTheHostsPortalSession)
{
    EXPECT_EQ(run(T::hotkey, {{"hotkeyKey", "F5"}, {"hotkeyCmd", true}, {"hotkeyCtrl", true}}), ok("Triggered hotkey"));
    EXPECT_EQ(run(T::snippet, {{"text", "é"}}), ok("Pasted 1 characters"));
    EXPECT_EQ(runner->calls(), QList<RecordedCall>({call("wl-copy", {}, QByteArray("é"))}));
    ASSERT_EQ(host.calls.size(), 2);
    // Super_L, Control_L, F5; then Control_L, v.
    EXPECT_EQ(host.calls[0].second.toMap().value(session::keysyms), keysyms({0xffeb, 0xffe3, 0xffc2}));
    EXPECT_EQ(host.calls[1].second.toMap().value(session::keysyms), keysyms({0xffe3, 0x76}));

    host.refusal = "allow the keyboard";
    EXPECT_EQ(run(T::hotkey, {{"hotkeyKey", "a"}}), bad("Failed to run hotkey: allow the keyboard"));
    // Nothing reached the window: a paste says so rather than "Pasted".
    EXPECT_EQ(run(T::snippet, {{"text", "x"}}), bad("Nothing pasted: allow the keyboard"));
    EXPECT_EQ(run(T::hotkey, {{"hotkeyKey", "nosuchkey"}}), bad("Failed to run hotkey: no key is called nosuchkey"));
    EXPECT_EQ(host.calls.size(), 4);
}

TEST_F(GnomeExecutorTest, ScreenshotThroughThePortalAndNoRecording)
{
    QTemporaryDir desktop;
    runner->answer(QStringLiteral("xdg-user-dir"), {0, desktop.path() + "\n", {}});
    EXPECT_EQ(run(T::screenshot), ok("Screenshot saved to Desktop"));
    ASSERT_EQ(host.calls.size(), 1);
    const QString path = host.calls[0].second.toMap().value(session::path).toString();
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(desktop.path())
                                   + R"(/Screenshot_\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d\.png$)")
                    .match(path)
                    .hasMatch())
        << path.toStdString();
    host.refusal = "the portal answered 2";
    EXPECT_EQ(run(T::screenshot), bad("Screenshot failed"));

    EXPECT_EQ(run(T::toggleRecording), bad("Screen recording is not available on this desktop"));
    EXPECT_FALSE(executor->env().recording);
}

TEST_F(GnomeExecutorTest, TheFrontApplicationIsNotAskedFor)
{
    EXPECT_FALSE(executor->tools().canTellFrontApp());
    EXPECT_EQ(test::waitFor(executor->tools().frontmostApp()), "");
    EXPECT_TRUE(host.calls.isEmpty());
}

class WlrootsExecutorTest : public LinuxExecutorTest {
protected:
    WlrootsExecutorTest() : LinuxExecutorTest(DesktopKind::wlroots) {}
    FakeDesktopSession host;
};

TEST_F(WlrootsExecutorTest, CallAppKeysNeedingTheirWindowWaitForItInFront)
{
    struct Case {
        const char *name;
        ActionType kind;
        Json config;
        std::optional<QString> front;
        ActionOutcome outcome;
        bool sent;
    };
    const QString discordFirst = "Bring Discord to the front first: on Wayland its shortcuts reach only its own window";
    const QList<Case> cases = {
        {"discord behind another window", T::discord, Json::object(), "firefox", bad(discordFirst), false},
        {"discord in front", T::discord, Json::object(), "discord", ok("Discord: executed action"), true},
        {"discord's flatpak in front", T::discord, Json::object(), "com.discordapp.Discord",
         ok("Discord: executed action"), true},
        {"nothing tells the front", T::discord, Json::object(), std::nullopt, ok("Discord: executed action"), true},
        {"zoom's global mute", T::zoom, Json::object(), "firefox", ok("Zoom: executed action"), true},
        {"zoom's leave needs its window",
         T::zoom,
         {{"zoomCommand", "leaveMeeting"}},
         "firefox",
         bad("Bring Zoom to the front first: on Wayland its shortcuts reach only its own window"),
         false},
    };
    for (const Case &c : cases) {
        host.calls.clear();
        host.frontApp = c.front;
        EXPECT_EQ(run(c.kind, c.config), c.outcome) << c.name;
        const bool pressed = std::any_of(host.calls.cbegin(), host.calls.cend(),
                                         [](const auto &call) { return call.first == session::pressKeys; });
        EXPECT_EQ(pressed, c.sent) << c.name;
    }
    EXPECT_TRUE(runner->calls().isEmpty());
}

TEST_F(WlrootsExecutorTest, KeysGoToTheHostsVirtualKeyboardAndElseToWtype)
{
    EXPECT_EQ(run(T::hotkey, {{"hotkeyKey", "return"}, {"hotkeyShift", true}}), ok("Triggered hotkey"));
    ASSERT_EQ(host.calls.size(), 1);
    EXPECT_EQ(host.calls[0].second.toMap().value(session::keysyms), keysyms({0xffe1, 0xff0d}));
    EXPECT_TRUE(runner->calls().isEmpty());

    // A key xkb has no name for goes to wtype, which says so itself.
    run(T::hotkey, {{"hotkeyKey", "nosuchkey"}});
    EXPECT_EQ(runner->calls(), wtype({"-k", "nosuchkey"}));
    EXPECT_EQ(host.calls.size(), 1);
}

TEST_F(WlrootsExecutorTest, CapturesUseGrimAndWfRecorder)
{
    QTemporaryDir desktop;
    runner->answer(QStringLiteral("xdg-user-dir"), {0, desktop.path() + "\n", {}});
    EXPECT_EQ(run(T::screenshot), ok("Screenshot saved to Desktop"));
    const QList<RecordedCall> grim = runner->callsOf("grim");
    ASSERT_EQ(grim.size(), 1);
    ASSERT_EQ(grim[0].args.size(), 1);
    EXPECT_TRUE(grim[0].args[0].startsWith(desktop.path() + "/Screenshot_"));
    runner->answer(QStringLiteral("grim"), {1, {}, "compositor doesn't support wlr-screencopy-unstable-v1"});
    EXPECT_EQ(run(T::screenshot), bad("Screenshot failed"));

    EXPECT_EQ(run(T::toggleRecording), ok("Recording started"));
    const QList<RecordedCall> recorder = runner->callsOf("wf-recorder");
    ASSERT_EQ(recorder.size(), 1);
    EXPECT_TRUE(recorder[0].longRunning);
    ASSERT_EQ(recorder[0].args.size(), 3);
    EXPECT_EQ(recorder[0].args.mid(0, 2), QStringList({"-a", "-f"}));
    EXPECT_TRUE(recorder[0].args[2].startsWith(desktop.path() + "/Recording_"));
    EXPECT_TRUE(recorder[0].args[2].endsWith(".mp4"));
    EXPECT_EQ(run(T::toggleRecording), ok("Recording stopped"));
    EXPECT_EQ(runner->interrupts(), 1);
    EXPECT_TRUE(host.calls.isEmpty()); // wlroots needs no portal for these
}

TEST_F(WlrootsExecutorTest, TheFrontApplicationComesFromTheHost)
{
    EXPECT_TRUE(executor->tools().canTellFrontApp());
    host.frontApp = "org.gnome.TextEditor";
    EXPECT_EQ(test::waitFor(executor->tools().frontmostApp()), "org.gnome.TextEditor");
    host.frontApp = std::nullopt; // a compositor without the toplevel list: then decks cannot follow
    EXPECT_EQ(test::waitFor(executor->tools().frontmostApp()), "");
    EXPECT_FALSE(executor->tools().canTellFrontApp());
    EXPECT_TRUE(runner->calls().isEmpty()); // no xdotool
}

// Without the host, as in the table: every tool is a program.
class WlrootsWithoutHostTest : public LinuxExecutorTest {
protected:
    WlrootsWithoutHostTest() : LinuxExecutorTest(DesktopKind::wlroots) {}
};

TEST_F(WlrootsWithoutHostTest, MissingWaylandToolsNameTheirPackage)
{
    expectMissingProgramsNamed(*this,
                               {
                                   {"wtype", T::hotkey, {{"hotkeyKey", "a"}}, "wtype"},
                                   {"wl-copy", T::snippet, {{"text", "x"}}, "wl-clipboard"},
                                   {"grim", T::screenshot, Json::object(), "grim"},
                                   {"wf-recorder", T::toggleRecording, Json::object(), "wf-recorder"},
                               });
    EXPECT_FALSE(executor->env().recording);
}

// The installed application a front window's app id or class belongs to gives the
// names a deck may use for it.
TEST(FrontAppNames, ComeFromTheDesktopFileIdAndStartupWMClass)
{
    QTemporaryDir apps;
    auto write = [&](const char *file, const char *text) {
        QFile f(apps.filePath(QString::fromLatin1(file)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    };
    const QStringList files = {
        write("org.gnome.TextEditor.desktop", "[Desktop Entry]\nType=Application\nName=Text Editor\n"),
        write("org.mozilla.firefox.desktop",
              "[Desktop Entry]\nType=Application\nName=Firefox ESR\nStartupWMClass=firefox-esr\n"),
        write("broken.desktop", "no group here\n"),
    };
    LinuxDesktopProbes probes(linuxPrograms(std::make_shared<RecordingProcessRunner>()), {}, DesktopKind::wlroots, {},
                              [&] { return files; });
    EXPECT_EQ(probes.namesOfApp("org.gnome.TextEditor"), QStringList({"org.gnome.TextEditor", "Text Editor"}));
    EXPECT_EQ(probes.namesOfApp("Firefox-ESR"), QStringList({"Firefox-ESR", "Firefox ESR", "org.mozilla.firefox"}));
    EXPECT_EQ(probes.namesOfApp("org.mozilla.firefox"),
              QStringList({"org.mozilla.firefox", "Firefox ESR", "firefox-esr"}));
    EXPECT_EQ(probes.namesOfApp("kitty"), QStringList({"kitty"}));
}

// The real command set and processes, with fake tools on the search path.
class WaylandFakeTools : public ::testing::Test {
protected:
    ActionOutcome run(ActionType kind, Json config = Json::object())
    {
        return test::waitFor(executor.run(tileOf(kind, std::move(config))));
    }

    QTemporaryDir m_desktop;
    FakeToolsOnPath tools{
        {"wtype", "wl-copy", "grim", "xdg-user-dir"}, {"wl-copy"}, {{"xdg-user-dir", m_desktop.path().toUtf8()}}};
    ActionExecutor executor{makeLinuxCommandSet(std::make_shared<SystemProcessRunner>(), {}, {}, DesktopKind::wlroots),
                            {}};
};

TEST_F(WaylandFakeTools, StepsRunTheWaylandTools)
{
    EXPECT_EQ(run(T::snippet, {{"text", "snippet ✓ text\n-x"}}), ok("Pasted 17 characters"));
    EXPECT_EQ(tools.inputOf("wl-copy"), "snippet ✓ text\n-x");
    EXPECT_EQ(run(T::hotkey, {{"hotkeyKey", "--help"}, {"hotkeyShift", true}}), ok("Triggered hotkey"));
    EXPECT_EQ(tools.argsOf("wtype"),
              QStringList({"-M", "ctrl", "-k", "v", "-m", "ctrl", "-M", "shift", "-k", "--help", "-m", "shift"}));
    EXPECT_EQ(run(T::screenshot), ok("Screenshot saved to Desktop"));
    ASSERT_EQ(tools.argsOf("grim").size(), 1);
    EXPECT_TRUE(tools.argsOf("grim").first().startsWith(m_desktop.path() + "/Screenshot_"));
}

} // namespace
} // namespace orvane
