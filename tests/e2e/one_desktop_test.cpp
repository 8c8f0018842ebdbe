// One configuration, one desktop: a second desktop started on the same folder (the
// user service and the windowed one, say) ends with a clear message instead of
// serving phones beside the first on another port.
#include "orvane_process.h"
#include "services/protocol.h"
#include "support/test_support.h"
#include "support/ws_peer.h"

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

constexpr int kExitAnotherDesktop = 3;

QString refusalFor(const OrvaneProcess &holder)
{
    return QString("Another Orvane desktop (process %1) already uses the configuration in %2.")
        .arg(holder.processId())
        .arg(QDir::toNativeSeparators(holder.configDir));
}

bool answersHello(const OrvaneProcess &app)
{
    WsPeer peer;
    return peer.open(app.url()) && peer.next("hello").has_value();
}

} // namespace

TEST(OneDesktop, SecondDesktopOnTheSameConfigurationEndsAndSaysWhy)
{
    QTemporaryDir autostart; // the windowed desktop would write its autostart entry here
    OrvaneProcess first;
    ASSERT_TRUE(first.start({"--headless"})) << first.errors().toStdString();

    // Headless on the default ports: before, it served on 53117 beside the first one.
    OrvaneProcess headless(first.configDir);
    EXPECT_FALSE(headless.start({"--headless", "--port", "0"}));
    EXPECT_EQ(headless.exitCode(), kExitAnotherDesktop);
    EXPECT_TRUE(headless.errors().contains(refusalFor(first))) << headless.errors().toStdString();
    EXPECT_TRUE(headless.errors().contains("systemctl --user stop orvane-headless"));
    EXPECT_FALSE(headless.errors().contains("Link server listening")) << headless.errors().toStdString();

    OrvaneProcess windowed(first.configDir);
    windowed.environment.insert("XDG_CONFIG_HOME", autostart.path());
    EXPECT_FALSE(windowed.start({}));
    EXPECT_EQ(windowed.exitCode(), kExitAnotherDesktop);
    EXPECT_TRUE(windowed.errors().contains(refusalFor(first))) << windowed.errors().toStdString();
    EXPECT_FALSE(QFileInfo::exists(autostart.path() + "/autostart/orvane.desktop"));

    EXPECT_TRUE(answersHello(first));

    // Once the first one has ended, the folder is free again.
    ASSERT_TRUE(first.stop());
    OrvaneProcess after(first.configDir);
    ASSERT_TRUE(after.start({"--headless"})) << after.errors().toStdString();
    EXPECT_TRUE(answersHello(after));
}

TEST(OneDesktop, DesktopsOnTwoConfigurationsServeSideBySide)
{
    OrvaneProcess a;
    OrvaneProcess b;
    ASSERT_TRUE(a.start({"--headless"})) << a.errors().toStdString();
    ASSERT_TRUE(b.start({"--headless"})) << b.errors().toStdString();
    EXPECT_TRUE(answersHello(a));
    EXPECT_TRUE(answersHello(b));
}

TEST(OneDesktop, ProgramsATileStartedDoNotHoldTheConfigurationAfterACrash)
{
    const Json tile = {{"id", "tile_bg"},       {"label", "Background"},
                       {"icon", "zap"},         {"color", "ink"},
                       {"actionType", "shell"}, {"actionConfig", {{"command", "sleep 120 >&- 2>&- & echo $!"}}}};
    OrvaneProcess app;
    WsPeer phone;
    ASSERT_TRUE(startPairedOnDeck(
        app, phone, {{"id", "deck_a"}, {"name", "Work"}, {"icon", "grid"}, {"tiles", Json::array({tile})}}));
    phone.send(Msg::run("req-bg", tile));
    const auto result = phone.next("result", 20s);
    ASSERT_TRUE(result);
    ASSERT_EQ((*result)["status"], "success") << result->dump();
    const pid_t sleeper = pid_t(QString::fromStdString((*result)["message"].get<std::string>()).toLongLong());
    ASSERT_GT(sleeper, 0);
    ASSERT_EQ(::kill(sleeper, 0), 0); // still running after the desktop's answer

    // Killed outright: nothing is tidied up, yet the lock goes with the process, not
    // with the sleeper that inherited its open files.
    ASSERT_TRUE(app.kill());
    OrvaneProcess next(app.configDir);
    const bool started = next.start({"--headless"});
    ::kill(sleeper, SIGTERM);
    EXPECT_TRUE(started) << next.errors().toStdString();
}
