// The phone's pairing screen on a real X11 window, driven by the X server's own
// pointer and keyboard: the introduction, the keypad, the scanner without a
// camera and back, then a code typed on the keypad pairs with the desktop.
#include "../ui/module_view.h"
#include "../ui/phone_entry_fixture.h"
#include "pointer_designer.h"

#include <QQuickItem>
#include <QSignalSpy>

using namespace orvane;
using namespace orvane::test;

TEST(PhoneWelcomeWithPointer, IntroductionKeypadScannerAndPairing)
{
    PhoneEntryFixture f;
    QTemporaryDir qmlDir;
    auto view = showModuleQml(f.phone.get(), "import Orvane\nPhoneWelcome {}\n", qmlDir, {390, 844});
    ASSERT_TRUE(view);
    view->setPosition(0, 0);
    QQuickWindow *window = view.get();
    QSignalSpy paired(view->rootObject(), SIGNAL(paired()));
    QSignalSpy toasts(view->rootObject(), SIGNAL(toastRequested(QString, QColor, QString)));
    auto centre = [&](QAccessible::Role role, const QString &name) { return centreOfAccessible(window, role, name); };
    auto shows = [&](QAccessible::Role role, const QString &name) {
        return waitUntil([&] { return findAccessible(window, role, name).has_value(); });
    };

    // The introduction, once its entrance has played.
    // Nothing has said what the desktop is yet: "computer".
    ASSERT_TRUE(shows(QAccessible::Button, "Pair with computer"));
    EXPECT_TRUE(findAccessible(window, QAccessible::StaticText, "Open Orvane on your computer"));
    EXPECT_FALSE(findAccessibleStartingWith(window, QAccessible::Button, "Wake")) << "this phone never paired";
    spin(std::chrono::milliseconds(1400));
    EXPECT_TRUE(window->grabWindow().save(screenshotPath("phone-welcome")));

    // The code entry: searching, then the desktop is heard.
    clickWithPointer(centre(QAccessible::Button, "Pair with computer"));
    ASSERT_TRUE(shows(QAccessible::Heading, "Enter Code"));
    EXPECT_TRUE(findAccessible(window, QAccessible::StaticText, "Searching for a computer on Wi-Fi..."));
    for (const QString key : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "Backspace", "Cancel"})
        EXPECT_TRUE(findAccessible(window, QAccessible::Button, key)) << key.toStdString();
    EXPECT_TRUE(findAccessible(window, QAccessible::Button, "Connect via IP Address"));
    f.discoverDesktop("Studio");
    ASSERT_TRUE(shows(QAccessible::StaticText, "Enter code shown on Studio"));

    // The scanner: no camera here; its back button returns to the code entry.
    clickWithPointer(centre(QAccessible::Button, "Scan QR Code"));
    ASSERT_TRUE(shows(QAccessible::StaticText, "No camera found"));
    EXPECT_TRUE(findAccessible(window, QAccessible::Heading, "Scan QR Code"));
    spin(std::chrono::milliseconds(300));
    EXPECT_TRUE(window->grabWindow().save(screenshotPath("phone-scanner")));
    clickWithPointer(centre(QAccessible::Button, "Back"));
    ASSERT_TRUE(shows(QAccessible::Heading, "Enter Code"));

    // The code: a digit and Backspace from the keyboard, the rest on the keypad.
    const QString code = f.desktopCode();
    clickWithPointer(centre(QAccessible::Button, code.left(1)));
    xdotool({"key", "9"});
    ASSERT_TRUE(shows(QAccessible::StaticText, "Code, 2 of 6 digits: " + code.left(1) + " 9"));
    xdotool({"key", "BackSpace"});
    ASSERT_TRUE(shows(QAccessible::StaticText, "Code, 1 of 6 digits: " + code.left(1)));
    for (int i = 1; i < 3; ++i)
        clickWithPointer(centre(QAccessible::Button, code.mid(i, 1)));
    spin(std::chrono::milliseconds(200));
    EXPECT_TRUE(window->grabWindow().save(screenshotPath("phone-keypad")));
    for (int i = 3; i < 6; ++i)
        clickWithPointer(centre(QAccessible::Button, code.mid(i, 1)));
    ASSERT_TRUE(paired.wait(10000) || paired.count() == 1);
    EXPECT_EQ(toasts.count(), 0);
    ASSERT_EQ(f.desktop->devices.size(), 1);
    EXPECT_EQ(f.phone->connectionStatus, ConnectionStatus::connected);
}
