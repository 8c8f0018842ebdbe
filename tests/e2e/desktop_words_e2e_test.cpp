// The windowed desktop with the Linux command set, read as a screen reader reads
// it: no text of its views (the first start's screens, the designer, the pairing
// dialog, the inspector, the screen-share card) calls the computer a Mac or names
// another product.
#include "orvane_process.h"
#include "phone_program.h"
#include "support/accessibility_bus.h"
#include "support/private_xvfb.h"
#include "support/test_support.h"
#include "support/window_manager.h"
#include "screen_grab.h"
#include "support/ws_peer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

// The texts that must not appear, and every node that shows one.
std::string wrongWords(const AccessibilityBus &bus)
{
    std::string found;
    for (const AccessibleNode &node : bus.nodes("orvane"))
        if (node.name.contains("Mac") || node.name.contains("Lumiq"))
            found += "\n  " + node.role.toStdString() + " \"" + node.name.toStdString() + "\"";
    return found;
}

std::string everything(const AccessibilityBus &bus)
{
    std::string text;
    for (const AccessibleNode &node : bus.nodes("orvane"))
        text += "\n  " + node.role.toStdString() + " \"" + node.name.toStdString() + "\"";
    return text;
}

} // namespace

TEST(DesktopWords, NoViewOfTheLinuxDesktopSaysMac)
{
    PrivateXvfb display;
    ASSERT_TRUE(display.isRunning());
    WindowManager manager;
    ASSERT_TRUE(manager.running()) << "openbox is installed by scripts/install-deps";
    AccessibilityBus bus;
    ASSERT_TRUE(bus.isRunning()) << "dbus and at-spi2-core are installed by scripts/install-deps";

    OrvaneProcess desktop; // a first start
    desktop.environment = bus.environment();
    desktop.environment.insert("ORVANE_TOOLS", "linux");
    desktop.environment.insert("QT_QPA_PLATFORM", "xcb");
    ASSERT_TRUE(desktop.start({})) << desktop.errors().toStdString();

    // The first start's slides.
    ASSERT_TRUE(bus.find("orvane", "push button", "Next", 20000)) << everything(bus);
    EXPECT_EQ(wrongWords(bus), "");
    for (const char *button : {"Next", "Next", "Get Started"})
        ASSERT_TRUE(pressControl(bus, "push button", button)) << button << everything(bus);

    // The welcome screen, until a phone pairs with the code it shows.
    std::optional<AccessibleNode> code;
    ASSERT_TRUE(waitUntil([&] {
        for (const AccessibleNode &node : bus.nodes("orvane"))
            if (node.role == "label" && node.name.size() == 6 && node.name.toInt() > 0)
                code = node;
        return code.has_value();
    })) << everything(bus);
    EXPECT_EQ(wrongWords(bus), "");
    EXPECT_TRUE(saveScreenshot("linux-desktop-welcome"));
    auto phone = std::make_unique<WsPeer>();
    ASSERT_TRUE(phone->open(desktop.url()) && phone->next("hello"));
    ASSERT_EQ(pairWithCode(*phone, code->name, "Pixel")["ok"], true);

    // The designer with its side bar and screen-share card.
    ASSERT_TRUE(bus.find("orvane", "push button", "Slot 1, Previous", 20000)) << everything(bus);
    spin(500ms);
    EXPECT_EQ(wrongWords(bus), "");
    EXPECT_TRUE(saveScreenshot("linux-desktop-designer"));

    // The inspector of the tile.
    ASSERT_TRUE(pressControl(bus, "push button", "Slot 1, Previous")) << everything(bus);
    spin(800ms);
    EXPECT_EQ(wrongWords(bus), "");
    EXPECT_TRUE(saveScreenshot("linux-desktop-inspector"));
    ASSERT_TRUE(pressControl(bus, "push button", "Close")) << everything(bus);

    // The pairing dialog, from the devices card (while no phone is linked: it closes
    // itself once one is).
    phone.reset();
    std::optional<AccessibleNode> card;
    ASSERT_TRUE(waitUntil([&] {
        for (const AccessibleNode &node : bus.nodes("orvane"))
            if (node.role == "push button" && node.name.startsWith("Pixel"))
                card = node;
        return card.has_value();
    })) << everything(bus);
    clickCentreOf(card->box);
    ASSERT_TRUE(bus.find("orvane", "push button", "New Code", 15000)) << everything(bus);
    spin(500ms);
    EXPECT_EQ(wrongWords(bus), "") << everything(bus);
    EXPECT_TRUE(saveScreenshot("linux-desktop-pairing-dialog"));
}
