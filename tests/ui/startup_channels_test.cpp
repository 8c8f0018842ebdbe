// The desktop's start-up calls: launch at login and the accessibility check,
// against fake host handlers; failures only write a console line.
#include "channels/method_channel.h"
#include "support/test_support.h"
#include "ui/desktop/shell/startup_channels.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::channels;

namespace {

// A host channel answering each method from a table; records what was called.
struct FakeChannel {
    FakeChannel(ChannelMessenger &messenger, const QString &name)
    {
        // The handler keeps a pointer to this object, so the fake must stay at its address for as
        // long as the messenger may call it. The tests declare it after the messenger in the same
        // scope and never move it.
        messenger.setHandler(name, [this](const QString &method, const QVariant &argument, MethodResult result) {
            calls << method;
            arguments << argument;
            // The table is read at call time, so a test may fill it after construction. A method
            // without an entry is answered as not implemented, while an entry holding a null
            // QVariant still goes out as a success.
            const auto it = answers.constFind(method);
            if (it == answers.cend())
                return result.notImplemented();
            if (it->isError)
                return result.error("PERMISSION_DENIED", it->message);
            result.success(it->value);
        });
    }
    // The member order matters because the tests fill this by position: {value} alone is a
    // success, and {{}, true, "text"} is an error with that message.
    struct Answer {
        QVariant value;
        bool isError = false;
        QString message;
    };
    QHash<QString, Answer> answers;
    QStringList calls;
    QVariantList arguments;
};

} // namespace

TEST(LaunchAtLogin, EnablesUnlessAlreadyEnabled)
{
    struct Case {
        const char *name;
        QVariant isEnabled;
        bool expectSet;
    };
    const Case cases[] = {{"disabled", false, true}, {"enabled", true, false}};
    for (const Case &c : cases) {
        ChannelMessenger messenger;
        FakeChannel host(messenger, "launch_at_startup");
        host.answers["launchAtStartupIsEnabled"] = {c.isEnabled};
        host.answers["launchAtStartupSetEnabled"] = {QVariant()};
        test::ConsoleCapture console;

        test::waitFor(ui::enableLaunchAtLogin(&messenger));

        EXPECT_EQ(host.calls.contains("launchAtStartupSetEnabled"), c.expectSet) << c.name;
        if (c.expectSet) {
            // calls and arguments grow together, so last() is the set call's argument as long as
            // nothing is called after it.
            EXPECT_EQ(host.arguments.last().toMap().value("setEnabledValue"), QVariant(true)) << c.name;
        }
        EXPECT_TRUE(console.lines().isEmpty()) << c.name;
    }
}

TEST(LaunchAtLogin, FailuresOnlyWarn)
{
    struct Case {
        const char *name;
        std::function<void(FakeChannel &)> setUp;
        const char *expected;
    };
    // The first case passes the query and fails at the set call. The second gets a successful but
    // null reply to the query. The third has a channel with an empty table, so the query itself is
    // answered as not implemented.
    const Case cases[] = {
        {"set fails",
         [](FakeChannel &h) {
             h.answers["launchAtStartupIsEnabled"] = {false};
             h.answers["launchAtStartupSetEnabled"] = {{}, true, "cannot write the entry"};
         },
         "cannot write the entry"},
        {"null answer", [](FakeChannel &h) { h.answers["launchAtStartupIsEnabled"] = {QVariant()}; },
         "no answer to launchAtStartupIsEnabled"},
        {"no handler", [](FakeChannel &) {}, "launchAtStartupIsEnabled"},
    };
    for (const Case &c : cases) {
        ChannelMessenger messenger;
        FakeChannel host(messenger, "launch_at_startup");
        c.setUp(host);
        test::ConsoleCapture console;

        test::waitFor(ui::enableLaunchAtLogin(&messenger));

        // This has to stop the test, since the next lines read lines()[0], which does not exist
        // when nothing was written.
        ASSERT_EQ(console.lines().size(), 1) << c.name;
        EXPECT_TRUE(console.lines()[0].startsWith("Launch at login is not fully configured: ")) << c.name;
        EXPECT_TRUE(console.contains(c.expected)) << c.name << ": " << console.lines()[0].toStdString();
    }
}

TEST(Accessibility, RequestsThePromptUnlessTrusted)
{
    struct Case {
        const char *name;
        QVariant trusted;
        bool expectRequest;
    };
    // A null reply counts as untrusted, so it leads to the request just as false does.
    const Case cases[] = {{"trusted", true, false}, {"untrusted", false, true}, {"null", QVariant(), true}};
    for (const Case &c : cases) {
        ChannelMessenger messenger;
        FakeChannel host(messenger, "orvane/permissions");
        host.answers["checkAccessibility"] = {c.trusted};
        host.answers["requestAccessibility"] = {false};

        test::waitFor(ui::checkAccessibility(&messenger));

        EXPECT_EQ(host.calls.contains("requestAccessibility"), c.expectRequest) << c.name;
    }
}

TEST(Accessibility, PlatformErrorIsLoggedAndStartupGoesOn)
{
    ChannelMessenger messenger;
    FakeChannel host(messenger, "orvane/permissions");
    // The query must answer false here, or the request that is set to fail would not be made.
    host.answers["checkAccessibility"] = {false};
    host.answers["requestAccessibility"] = {{}, true, "no prompt here"};
    test::ConsoleCapture console;

    test::waitFor(ui::checkAccessibility(&messenger));

    // Comparing the whole list proves that exactly one line was written, with the host's message
    // quoted in it.
    EXPECT_EQ(console.lines(), QStringList{"Failed to check accessibility: 'no prompt here'."});
}
