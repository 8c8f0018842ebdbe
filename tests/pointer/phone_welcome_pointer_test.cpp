// The phone's pairing screen on a real X11 window, driven by the X server's own
// pointer and keyboard: the introduction, the keypad, the scanner without a
// camera and back, then a code typed on the keypad pairs with the desktop.
#include "../ui/module_view.h"
#include "../ui/phone_entry_fixture.h"
#include "../ui/pixel_contrast.h"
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
    const QImage welcome = window->grabWindow();
    EXPECT_TRUE(welcome.save(screenshotPath("phone-welcome")));
    // Its words read on the button's teal (WCAG 2.1 AA text).
    const auto pairButton = findAccessible(window, QAccessible::Button, "Pair with computer");
    ASSERT_TRUE(pairButton);
    const PixelContrast onTeal = pixelContrast(welcome, pairButton->rect.translated(-window->position()));
    EXPECT_GE(onTeal.ratio, ui::kTextContrast)
        << onTeal.drawn.name().toStdString() << " on " << onTeal.behind.name().toStdString();

    // The code entry: searching, then the desktop is heard.
    clickWithPointer(centre(QAccessible::Button, "Pair with computer"));
    ASSERT_TRUE(shows(QAccessible::Heading, "Enter Code"));
    EXPECT_TRUE(findAccessible(window, QAccessible::StaticText, "Searching for a computer on Wi-Fi..."));
    for (const QString key : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "Backspace", "Cancel"})
        EXPECT_TRUE(findAccessible(window, QAccessible::Button, key)) << key.toStdString();
    EXPECT_TRUE(findAccessible(window, QAccessible::Button, "Connect via IP Address"));
    f.discoverDesktop("Studio");
    ASSERT_TRUE(shows(QAccessible::StaticText, "Enter code shown on Studio"));

    // The scanner: no camera here, so no viewfinder and no "Align…" hint, only that and
    // the other ways in; its back button returns to the code entry.
    clickWithPointer(centre(QAccessible::Button, "Scan QR Code"));
    ASSERT_TRUE(shows(QAccessible::StaticText, "No camera found"));
    EXPECT_TRUE(findAccessible(window, QAccessible::Heading, "Scan QR Code"));
    EXPECT_FALSE(findAccessibleStartingWith(window, QAccessible::StaticText, "Align the QR code"));
    EXPECT_TRUE(findAccessible(window, QAccessible::Button, "Type the code"));
    EXPECT_TRUE(findAccessible(window, QAccessible::Button, "Connect via IP Address"));
    spin(std::chrono::milliseconds(300));
    EXPECT_TRUE(window->grabWindow().save(screenshotPath("phone-scanner")));
    view->resize(844, 390);
    spin(std::chrono::milliseconds(300));
    EXPECT_TRUE(window->grabWindow().save(screenshotPath("phone-scanner-landscape")));
    view->resize(390, 844);
    spin(std::chrono::milliseconds(400)); // the window has its size back before the pointer comes
    // "Connect via IP Address" there: the keypad with the address dialog open.
    clickWithPointer(centre(QAccessible::Button, "Connect via IP Address"));
    ASSERT_TRUE(shows(QAccessible::EditableText, "IP address"));
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitUntil([&] { return !findAccessible(window, QAccessible::EditableText, "IP address"); }));
    clickWithPointer(centre(QAccessible::Button, "Scan QR Code"));
    ASSERT_TRUE(shows(QAccessible::Button, "Type the code"));
    clickWithPointer(centre(QAccessible::Button, "Type the code"));
    ASSERT_TRUE(shows(QAccessible::Heading, "Enter Code"));
    clickWithPointer(centre(QAccessible::Button, "Scan QR Code"));
    ASSERT_TRUE(shows(QAccessible::StaticText, "No camera found"));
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

// The introduction and the keypad fit the window upright and on its side, from a small
// phone up: every control lies inside it, none needs scrolling to (on a wide window
// the keypad stands beside the code boxes). Each one is kept as a picture.
TEST(PhoneWelcomeWithPointer, IntroductionAndKeypadFitEveryWayUp)
{
    const QSize sizes[] = {{320, 480}, {480, 320}, {390, 844}, {844, 390}, {369, 800}, {800, 369}};
    PhoneEntryFixture f;
    f.phone->macAddress = "AA:BB:CC:DD:EE:FF"; // "Wake" is shown too: the tallest introduction
    f.phone->announce();
    for (const QSize size : sizes) {
        const std::string what = std::to_string(size.width()) + "x" + std::to_string(size.height());
        const QString suffix = QString("-%1x%2").arg(size.width()).arg(size.height());
        QTemporaryDir qmlDir;
        auto view = showModuleQml(f.phone.get(), "import Orvane\nPhoneWelcome {}\n", qmlDir, size);
        ASSERT_TRUE(view) << what;
        view->setPosition(0, 0);
        QQuickWindow *window = view.get();
        const QRect inside(window->position(), window->size());
        auto fits = [&](QAccessible::Role role, const QString &name) {
            std::optional<AccessibleNode> node;
            waitUntil([&] { return (node = findAccessibleStartingWith(window, role, name)).has_value(); });
            if (!node)
                return testing::AssertionFailure() << name.toStdString() << " is not shown";
            if (!inside.contains(node->rect))
                return testing::AssertionFailure()
                    << name.toStdString() << " at " << node->rect.x() << "," << node->rect.y() << " "
                    << node->rect.width() << "x" << node->rect.height() << " is not inside the window";
            return testing::AssertionSuccess();
        };

        spin(std::chrono::milliseconds(1400)); // the entrance has played
        for (const char *name :
             {"Pair with computer", "Wake ", "Open Orvane on your computer", "Tap Pair with computer below"})
            EXPECT_TRUE(fits(name[0] == 'P' || name[0] == 'W' ? QAccessible::Button : QAccessible::StaticText, name))
                << what;
        EXPECT_TRUE(window->grabWindow().save(screenshotPath("phone-welcome" + suffix)));

        clickWithPointer(centreOfAccessible(window, QAccessible::Button, "Pair with computer"));
        ASSERT_TRUE(waitUntil([&] { return findAccessible(window, QAccessible::Heading, "Enter Code").has_value(); }))
            << what;
        spin(std::chrono::milliseconds(200));
        for (const QString key : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "Backspace", "Cancel"})
            EXPECT_TRUE(fits(QAccessible::Button, key)) << what;
        EXPECT_TRUE(fits(QAccessible::Button, "Connect via IP Address")) << what;
        EXPECT_TRUE(fits(QAccessible::Button, "Scan QR Code")) << what;
        EXPECT_TRUE(fits(QAccessible::StaticText, "Code, 0 of 6 digits")) << what;
        EXPECT_TRUE(fits(QAccessible::Heading, "Enter Code")) << what;
        // The keys are still ones a finger can hit.
        const auto five = findAccessible(window, QAccessible::Button, "5");
        ASSERT_TRUE(five);
        EXPECT_GE(five->rect.width(), 40) << what;
        // A wide window has the keypad beside the boxes, not under them.
        const auto boxes = findAccessibleStartingWith(window, QAccessible::StaticText, "Code, ");
        if (size.width() > size.height())
            EXPECT_GT(five->rect.left(), boxes->rect.right()) << what;
        else
            EXPECT_GT(five->rect.top(), boxes->rect.bottom()) << what;
        EXPECT_TRUE(window->grabWindow().save(screenshotPath("phone-keypad" + suffix)));
    }
}

// "Connect via IP Address" with the real keyboard: a text it cannot use stays in the
// dialog with what is wrong with it; a host with its port is taken, and typing goes
// back to the code boxes once the dialog has closed.
TEST(PhoneWelcomeWithPointer, TheAddressDialogSaysWhatIsWrongAndTakesAPort)
{
    for (const QSize size : {QSize(390, 844), QSize(844, 390)}) {
        const QString suffix = size.width() > size.height() ? "-landscape" : "";
        PhoneEntryFixture f;
        QTemporaryDir qmlDir;
        auto view = showModuleQml(f.phone.get(), "import Orvane\nPhoneWelcome { keypadFirst: true }\n", qmlDir, size);
        ASSERT_TRUE(view);
        view->setPosition(0, 0);
        QQuickWindow *window = view.get();
        ASSERT_TRUE(waitUntil([&] { return findAccessible(window, QAccessible::Heading, "Enter Code").has_value(); }));
        clickWithPointer(centreOfAccessible(window, QAccessible::Button, "Connect via IP Address"));
        ASSERT_TRUE(
            waitUntil([&] { return findAccessible(window, QAccessible::EditableText, "IP address").has_value(); }));
        spin(std::chrono::milliseconds(200));
        xdotool({"type", "127.0.0.1:54600:53117"});
        xdotool({"key", "Return"});
        const QString problem = QString::fromUtf8("Type one port after the address, as in 127.0.0.1:54600.");
        ASSERT_TRUE(waitUntil([&] { return findAccessible(window, QAccessible::AlertMessage, problem).has_value(); }));
        spin(std::chrono::milliseconds(200));
        EXPECT_TRUE(window->grabWindow().save(screenshotPath("phone-address-problem" + suffix)));

        xdotool({"key", "ctrl+a"});
        const QString address = "127.0.0.1:" + QString::number(f.desktop->serverPort);
        xdotool({"type", address});
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitUntil([&] {
            return findAccessible(window, QAccessible::StaticText, "Connecting manually to " + address).has_value();
        }));
        spin(std::chrono::milliseconds(300));
        xdotool({"key", "4"});
        EXPECT_TRUE(waitUntil([&] {
            return findAccessible(window, QAccessible::StaticText, "Code, 1 of 6 digits: 4").has_value();
        })) << "typing goes to the code boxes again";
    }
}
