// The two real programs as two people meet them: `orvane --headless --pair` on the
// desktop and `orvane --phone` in its window. The phone's controls are found as a
// screen reader finds them and pressed with the real pointer: the onboarding, "Pair
// with Mac", the code on the keypad, a tile of the deck that appears, then the
// desktop's screen from the bottom sheet.
#include "orvane_process.h"
#include "phone_program.h"
#include "support/accessibility_bus.h"
#include "support/private_xvfb.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace orvane::test;
using namespace std::chrono_literals;

TEST(PhoneApp, PairsWithTheKeypadAndRunsATileOfTheDesktop)
{
    PrivateXvfb display; // the pointer is ours alone
    ASSERT_TRUE(display.isRunning());
    AccessibilityBus bus;
    ASSERT_TRUE(bus.isRunning()) << "dbus and at-spi2-core are installed by scripts/install-deps";
    const QString discoveryPort = QString::number(freeUdpPort());

    OrvaneProcess desktop;
    desktop.writeDocument(kOneTileDocument);
    desktop.environment.insert("ORVANE_DISCOVERY_PORT", discoveryPort);
    ASSERT_TRUE(desktop.start({"--headless", "--pair"})) << desktop.errors().toStdString();
    const QString code = desktop.nextPairingCode();
    ASSERT_EQ(code.size(), 6);

    QProcessEnvironment env = bus.environment();
    env.insert("ORVANE_DISCOVERY_PORT", discoveryPort);
    PhoneProgram phone(env);
    ASSERT_TRUE(phone.started());

    auto press = [&](const QString &role, const QString &name) {
        const auto node = bus.find("orvane", role, name);
        if (node)
            clickCentreOf(node->box);
        return node.has_value();
    };
    // What the phone shows when a control is missing.
    auto shown = [&] {
        std::string text = phone.output().toStdString();
        for (const auto &node : bus.nodes("orvane"))
            text += "\n  " + node.role.toStdString() + " \"" + node.name.toStdString() + "\"";
        return text;
    };

    // A first start: the three slides.
    ASSERT_TRUE(press("push button", "Next")) << shown();
    ASSERT_TRUE(bus.find("orvane", "heading", "Powerful Automation"));
    ASSERT_TRUE(press("push button", "Next"));
    ASSERT_TRUE(press("push button", "Get Started"));

    ASSERT_TRUE(press("push button", "Pair with Mac"));
    // Discovery found the desktop (its own port, so only this one).
    ASSERT_TRUE(bus.find("orvane", "label", "Enter code shown on Desk", 20000)) << phone.output().toStdString();
    for (const QChar digit : code)
        ASSERT_TRUE(press("push button", QString(digit))) << "keypad key " << digit.toLatin1();

    // Paired: the desktop keeps the phone, and the phone shows the deck's tile.
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto saved = desktop.savedDocument();
            return saved.contains("devices") && saved["devices"].size() == 1;
        },
        20s));
    // Paired by the typed code over TLS: the verification text first, then the deck.
    ASSERT_TRUE(press("push button", "They match")) << shown();
    ASSERT_TRUE(press("push button", "Wait")) << phone.output().toStdString();

    // The run is in the desktop's activity, and its message is the phone's toast.
    OrvaneProcess::Json entry;
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto saved = desktop.savedDocument();
            if (!saved.contains("activity") || saved["activity"].empty())
                return false;
            entry = saved["activity"][0];
            return true;
        },
        20s));
    EXPECT_EQ(entry["tileId"], "tile_wait");
    EXPECT_EQ(entry["status"], "success");
    const QString message = QString::fromStdString(entry["message"].get<std::string>());
    EXPECT_TRUE(bus.find("orvane", "alert", message, 5000) || bus.find("orvane", "label", message, 1000))
        << "toast " << message.toStdString();

    // The bottom sheet's "Screen Share": the desktop's screen, live, until "Back".
    ASSERT_TRUE(press("push button", "Connection: Connected")) << shown();
    ASSERT_TRUE(press("list item", "Screen Share, Request screen sharing from Mac")) << shown();
    ASSERT_TRUE(screenIsLive(bus, 20s)) << shown();
    ASSERT_TRUE(press("push button", "Back")) << shown();
    EXPECT_TRUE(bus.find("orvane", "push button", "Wait")) << shown();
}
